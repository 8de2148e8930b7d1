// Keeps its node at a fixed offset from a target node: the offset, in world space, is the one the two
// had when the follower was created. Used to carry a bone along with a drag handle (a character's hips
// follow its body handle). Placement happens after every frame's updates while enabled, ahead of the IK
// controls and chain solvers (executionOrder) that start from its node.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace platform {

class Node;

class TargetFollower : public Behaviour {
public:
    /// Before the IK controls and chain solvers that start from the node it places.
    static constexpr int executionOrder = -100;

    template <class V>
    void Fields(V& v) {
        v("target", target);
        v("offset", offset);
    }
    template <class M>
    void Methods(M& m) {
        m("Apply", &TargetFollower::Apply);
        m("CaptureOffset", &TargetFollower::CaptureOffset);
    }

    /// The node to follow; none: the node stays where it is.
    Node* target = nullptr;
    /// Own world position minus the target's, taken when created (and by CaptureOffset).
    vec3 offset{0};

    /// Moves the node to the target's world position plus `offset` now, enabled or not.
    void Apply();
    /// Takes the current world offset from the target as `offset`.
    void CaptureOffset();

    void OnCreate() override { CaptureOffset(); }
    /// Apply, unless the node and the target are where the last placement left them.
    void LateUpdate() override;

private:
    // run-time state, not read from content: what the last placement followed and where it left the node
    bool placed = false;
    const Node* placedTarget = nullptr;
    vec3 placedTargetAt{0};
    vec3 placedOffset{0};
    vec3 placedAt{0};
};

}  // namespace platform
