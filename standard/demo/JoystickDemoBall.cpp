/*
 * Keeps the latest stick value from a subscription held while enabled and applies it as a force at
 * each physics step.
 */
#include "standard/demo/JoystickDemoBall.h"

#include "platform/scene/ComponentRegistry.h"

namespace standard {

void JoystickDemoBall::OnEnable() {
    if (joystick) subscription = joystick->ChangeValueAction += [this](platform::vec3 v) { value = v; };
}

void JoystickDemoBall::OnDisable() {
    if (joystick) joystick->ChangeValueAction -= subscription;
    // A value left here would push again after re-enabling.
    value = platform::vec3(0);
}

void JoystickDemoBall::FixedUpdate() {
    if (ball) ball->AddForce(platform::vec3(value.x, 0, value.y) * push);
}

}  // namespace standard

REGISTER_COMPONENT(standard::JoystickDemoBall, Behaviour)
