// A per-scene service that the frame loop drives at fixed points (physics world, UI event system, …).
#pragma once

namespace platform {

class Node;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// One physics step of `seconds`, after every FixedUpdate of the step.
    virtual void FixedStep(float seconds) { (void)seconds; }
    /// UI pointer events, before the frame's Updates.
    virtual void PointerEvents() {}
    /// After every LateUpdate, before deferred destroys.
    virtual void EndOfFrame() {}
    /// `node` was just put under another parent (its subtree moved with it), before activation hooks
    /// of the move run.
    virtual void ParentChanged(Node& node) { (void)node; }
};

}  // namespace platform
