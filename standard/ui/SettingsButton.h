// A row of a settings list: an icon, a name and a button.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace platform {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace platform

namespace standard {

class SettingsButton : public platform::Component {
public:
    template <class V>
    void Fields(V& v) {
        v("iconImage", iconImage);
        v("nameText", nameText);
        v("button", button);
    }

    bool HasFrameHooks() const override { return false; }

    /// Sets the icon and its colour, the name and its colour, and adds `clickAction` to the button.
    void Init(const std::string& name, std::shared_ptr<platform::Sprite> icon,
              std::function<void()> clickAction, platform::Color iconColor = platform::Color::White(),
              platform::Color textColor = platform::Color::White());
    /// Replaces the icon picture only.
    void SetIcon(std::shared_ptr<platform::Sprite> icon);

    platform::Image* iconImage = nullptr;
    platform::Text* nameText = nullptr;
    platform::Button* button = nullptr;
};

}  // namespace standard
