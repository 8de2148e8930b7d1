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
    /// A watched node (Node::WatchMoves) or an ancestor of it moved since its world placement was last
    /// read. Raised inside the move, so a system notes the node and looks at it later.
    virtual void NodeMoved(Node& node) { (void)node; }
};

}  // namespace platform
