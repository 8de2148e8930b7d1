// What MainCamera and SupermanCamera share: a camera node eased toward a target position plus a fixed
// offset, turned toward a fixed rotation, at physics-step rate. With `target` set, it chases that node
// at every physics step by itself.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class Node;
}

namespace game {

class FollowCamera : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("cachedTransform", cachedTransform);
        v("offsetPosition", offsetPosition);
        v("offsetRotation", offsetRotation);
        v("time", time);
        v("target", target);
    }

    void OnCreate() override;
    /// Chases `target` when one is set.
    void FixedUpdate() override;
    /// Moves the camera toward `targetPosition` (world) + offsetPosition; see the derived classes.
    virtual void ChasePlayer(platform::vec3 targetPosition) = 0;

    /// Camera position relative to the target.
    platform::vec3 offsetPosition{0};
    /// Camera rotation, world Euler degrees.
    platform::vec3 offsetRotation{0};
    /// Seconds spent easing.
    float time = 0;
    /// Node chased at every physics step; none: only explicit ChasePlayer calls move the camera.
    platform::Node* target = nullptr;

protected:
    /// Interpolates position and rotation toward the offset placement by `t` (clamped to 0..1).
    void EaseToward(platform::vec3 targetPosition, float t);
    /// Puts the camera at the offset placement at once.
    void Snap(platform::vec3 targetPosition);

    platform::Node* cachedTransform = nullptr;
};

}  // namespace game
