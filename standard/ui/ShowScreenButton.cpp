#include "standard/ui/ShowScreenButton.h"

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "standard/ui/BaseUI.h"

namespace standard {

void ShowScreenButton::OnCreate() {
    auto* button = GetComponent<platform::Button>();
    if (!button) {
        platform::LogError(GetNode().Path() + ": ShowScreenButton: no Button on the node");
        return;
    }
    button->onClick += [this] { Open(); };
}

void ShowScreenButton::Open() {
    // The registry is looked up at the click: the button is built before the registry files its screens.
    auto* registry = GetNode().GetComponentInParent<BaseUI>(true);
    if (!registry) {
        platform::LogError(GetNode().Path() + ": ShowScreenButton: no screen registry above the button");
        return;
    }
    if (BaseScreen* screen = registry->GetScreen(screenName)) screen->Show();
}

}  // namespace standard

REGISTER_COMPONENT(standard::ShowScreenButton, Behaviour)
