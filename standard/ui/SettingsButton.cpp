/*
 * Fills one settings row from the caller's values, skipping whichever of its three parts is not
 * assigned.
 */
#include "standard/ui/SettingsButton.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace standard {

void SettingsButton::Init(const std::string& name, std::shared_ptr<platform::Sprite> icon,
                          std::function<void()> clickAction, platform::Color iconColor,
                          platform::Color textColor) {
    if (iconImage) {
        iconImage->SetSprite(std::move(icon));
        iconImage->SetColor(iconColor);
    }
    if (nameText) {
        nameText->SetText(name);
        nameText->SetColor(textColor);
    }
    // Handlers add up: a second Init with another action makes one click run both. An empty
    // function is not added.
    if (button && clickAction) button->onClick += std::move(clickAction);
}

void SettingsButton::SetIcon(std::shared_ptr<platform::Sprite> icon) {
    if (iconImage) iconImage->SetSprite(std::move(icon));
}

}  // namespace standard

REGISTER_COMPONENT(standard::SettingsButton, Component)
