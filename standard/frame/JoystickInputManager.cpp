#include "standard/frame/JoystickInputManager.h"

#include <algorithm>

#include "platform/app/Input.h"
#include "platform/render/Screen.h"
#include "platform/scene/ComponentRegistry.h"

namespace standard {

using platform::Input;
using platform::vec3;

void JoystickInputManager::OnCreate() {
    fixedRadius = radius * float(platform::Screen::width) * 0.001f;
}

void JoystickInputManager::ResetTouchCenter() {
    touchCenter = vec3(Input::MousePosition(), 0);
}

void JoystickInputManager::Update() {
    if (Input::GetMouseButton(0)) {
        if (Input::GetMouseButtonDown(0)) ResetTouchCenter();
        toVector = vec3(Input::MousePosition(), 0) - touchCenter;
        direction = platform::Normalize(toVector);
        // A stick of no size (radius 0, or a screen of no width) gives no force rather than a division by 0.
        force = fixedRadius > 0 ? std::clamp(glm::length(toVector) / fixedRadius, 0.0f, 1.0f) : 0.0f;
        ChangeDirectionAction(direction);
    } else {
        direction = vec3(0);
        force = 0;
        ChangeDirectionAction(vec3(0));
    }
    ChangeForceAction(force);
    ChangeValueAction(direction * force);
}

REGISTER_COMPONENT(JoystickInputManager, Behaviour)

}  // namespace standard
