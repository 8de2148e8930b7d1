// The logic of the joystick demo (content/scenes/joystick-demo.json): the stick's value pushes a ball
// over a floor seen from above, screen right along world x and screen up along world z.
#pragma once

#include "platform/core/Action.h"
#include "platform/core/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Behaviour.h"
#include "standard/frame/JoystickInputManager.h"

namespace standard {

class JoystickDemoBall : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("joystick", joystick);
        v("ball", ball);
        v("push", push);
    }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    JoystickInputManager* joystick = nullptr;
    platform::Rigidbody* ball = nullptr;
    /// Force on the ball at full stick, newtons.
    float push = 12;

private:
    // run-time state, not read from content
    platform::vec3 value{0};
    platform::ActionToken subscription = 0;
};

}  // namespace standard
