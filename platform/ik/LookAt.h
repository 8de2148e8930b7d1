#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace platform {

class Node;

/// Turns its node so that its forward (+z) points at `target`, with world up (+y) as up, after every
/// frame's updates while enabled (unless the node and the target are where the last turn left them and
/// the node still has that turn).
class LookAt : public Behaviour {
public:
    /// With the chain solvers, after the components that move its target.
    static constexpr int executionOrder = 100;

    template <class V>
    void Fields(V& v) {
        v("target", target);
    }
    template <class M>
    void Methods(M& m) {
        m("Apply", &LookAt::Apply);
    }

    /// The node to face; none: the node keeps its rotation.
    Node* target = nullptr;

    /// Turns now, whether or not enabled. A target on the node itself keeps the current rotation; a
    /// target straight above or below turns with another up.
    void Apply();

    void LateUpdate() override;

private:
    // run-time state, not read from content: what the last turn was worked out from, and the node's
    // world rotation it left
    bool aimed = false;
    const Node* aimedTarget = nullptr;
    vec3 aimedFrom{0};
    vec3 aimedAt{0};
    quat aimedRotation = kQuatIdentity;
};

}  // namespace platform
