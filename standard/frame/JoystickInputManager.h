// A virtual joystick anywhere on the screen: where the primary pointer goes down becomes the stick's
// centre, and the finger's offset from it gives a direction and a force from 0 to 1. Three callbacks
// get them every frame, in the order direction, force, value (direction × force), also when nothing
// changed and when nothing is pressed (zero then).
#pragma once

#include "platform/core/Action.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace standard {

class JoystickInputManager : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("radius", radius);
    }

    void OnCreate() override;
    void Update() override;

    /// Moves the stick's centre to where the pointer is now.
    void ResetTouchCenter();

    /// The stick's radius in pixels (radius thousandths of the screen width at creation).
    float FixedRadius() const { return fixedRadius; }

    platform::Action<platform::vec3> ChangeDirectionAction;
    platform::Action<float> ChangeForceAction;
    platform::Action<platform::vec3> ChangeValueAction;

    /// Stick radius in thousandths of the screen width.
    float radius = 200;

private:
    // run-time state, not read from content
    platform::vec3 touchCenter{0};
    platform::vec3 direction{0};
    float force = 0;
    float fixedRadius = 0;
    platform::vec3 toVector{0};
};

}  // namespace standard
