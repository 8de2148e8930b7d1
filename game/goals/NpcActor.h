// The non-player character of kiss and stand stages: one rigid body that stands still while the player
// poses, falls under physics after start, and says whether it is upright.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class Node;
class Rigidbody;
}  // namespace platform

namespace game {

class NpcActor : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("isStanding", isStanding);
        v("head", head);
        v("physicsBody", physicsBody);
        v("startPosition", startPosition);
        v("startRotation", startRotation);
    }
    template <class M>
    void Methods(M& m) {
        m("Init", &NpcActor::Init);
        m("StartPlay", &NpcActor::StartPlay);
    }

    /// Finds the body and records the start placement.
    void OnCreate() override;
    /// isStanding = the head's world y > 0.5 (when there is a head), from where the head is now; every
    /// frame, and at each step the stand check judges.
    void UpdateStanding();
    void Update() override { UpdateStanding(); }
    /// Kinematic again, back at the start placement.
    void Init();
    /// Hands the body to physics.
    void StartPlay();

    /// Head height above which the character counts as upright, world units.
    static constexpr float kStandingHeadHeight = 0.5f;

    bool isStanding = false;
    platform::Node* head = nullptr;

private:
    platform::Rigidbody* physicsBody = nullptr;
    platform::vec3 startPosition{0};
    platform::quat startRotation = platform::kQuatIdentity;
};

}  // namespace game
