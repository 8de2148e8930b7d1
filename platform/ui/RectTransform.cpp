/*
 * Keeps a node's local position and its anchored position in agreement, whichever of them changed.
 * Sync reads a moved or reparented node back into the anchored position; Apply writes the other
 * way and records the result, so that the next Sync sees no movement. Changes to anchors, pivot or
 * size go through ChangeGeometry, which syncs the subtree, makes the change and applies the
 * subtree. Sizes are not stored but worked out up the chain of parents.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace platform {

namespace {

// Looks only at the direct parent, so a node without a rectangle in between breaks the chain.
RectTransform* ParentRect(const Node& node) {
    Node* parent = node.Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

template <class F>
void ForEachChildRect(const Node& node, F&& f) {
    for (Node* child : node.Children())
        if (RectTransform* rt = child->GetComponent<RectTransform>()) f(*rt);
}

}  // namespace

void RectTransform::Sync() const {
    Node& n = GetNode();
    if (!synced) {
        // The stored anchored position is the truth until the element has been placed once (fresh
        // from a file or a copy).
        const_cast<RectTransform*>(this)->Apply();
        return;
    }
    if (n.LocalPosition() == lastLocal && n.Parent() == lastParent) return;
    anchoredPosition = vec2(n.LocalPosition()) - AnchorReference();
    lastLocal = n.LocalPosition();
    lastParent = n.Parent();
}

void RectTransform::Apply() {
    Node& n = GetNode();
    vec2 xy = AnchorReference() + anchoredPosition;
    // Anchoring controls x and y only; the node's own z is kept.
    vec3 local{xy, n.LocalPosition().z};
    if (local != n.LocalPosition()) n.SetLocalPosition(local);
    lastLocal = n.LocalPosition();
    lastParent = n.Parent();
    synced = true;
}

vec2 RectTransform::AnchorReference() const {
    RectTransform* parent = ParentRect(GetNode());
    if (!parent) return vec2(0);
    Rect pr = parent->GetRect();
    // The pivot picks a point between the two anchors: with a parent from -100 to 100, anchors 0
    // and 1 and pivot 0.5, the reference is -100 + 200 * 0.5 = 0.
    return pr.min + pr.size * (anchorMin + (anchorMax - anchorMin) * pivot);
}

void RectTransform::SyncSubtree() const {
    Sync();
    ForEachChildRect(GetNode(), [](RectTransform& child) { child.SyncSubtree(); });
}

void RectTransform::ApplySubtree() {
    Apply();
    ForEachChildRect(GetNode(), [](RectTransform& child) { child.ApplySubtree(); });
}

template <class F>
void RectTransform::ChangeGeometry(F&& change) {
    // Children keep their anchored positions: read them under the old geometry, write them under the new.
    SyncSubtree();
    change();
    ApplySubtree();
}

void RectTransform::SetAnchorMin(vec2 value) {
    ChangeGeometry([&] { anchorMin = value; });
}
void RectTransform::SetAnchorMax(vec2 value) {
    ChangeGeometry([&] { anchorMax = value; });
}
void RectTransform::SetPivot(vec2 value) {
    ChangeGeometry([&] { pivot = value; });
}
void RectTransform::SetSizeDelta(vec2 value) {
    ChangeGeometry([&] { sizeDelta = value; });
}

vec2 RectTransform::AnchoredPosition() const {
    Sync();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(vec2 value) {
    Sync();
    anchoredPosition = value;
    // The subtree needs no update: moving leaves this rectangle's size and pivot alone, so the
    // children's anchor references hold.
    Apply();
}

vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - sizeDelta * pivot;
}
vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + sizeDelta * (vec2(1) - pivot);
}

void RectTransform::SetOffsetMin(vec2 value) {
    vec2 offset = value - OffsetMin();
    // Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, size 100 and an
    // offset of 10, the size becomes 90 and the position shifts by 5, so the far edge stays at 50.
    ChangeGeometry([&] {
        sizeDelta -= offset;
        anchoredPosition += offset * (vec2(1) - pivot);
    });
}

void RectTransform::SetOffsetMax(vec2 value) {
    vec2 offset = value - OffsetMax();
    ChangeGeometry([&] {
        sizeDelta += offset;
        anchoredPosition += offset * pivot;
    });
}

vec2 RectTransform::ParentSize() const {
    RectTransform* parent = ParentRect(GetNode());
    return parent ? parent->GetRect().size : vec2(0);
}

Rect RectTransform::GetRect() const {
    // Anchors set apart add a share of the parent: a parent width of 400, anchors 0 and 1 and a
    // delta of -20 give 380.
    vec2 size = ParentSize() * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot * size, size};
}

std::array<vec3, 4> RectTransform::GetWorldCorners() const {
    Rect r = GetRect();
    vec2 lo = r.min, hi = r.Max();
    const Node& n = GetNode();
    // The corners follow the border in order, which Graphic's hit test relies on to walk them as
    // edges.
    return {n.TransformPoint({lo.x, lo.y, 0}), n.TransformPoint({lo.x, hi.y, 0}),
            n.TransformPoint({hi.x, hi.y, 0}), n.TransformPoint({hi.x, lo.y, 0})};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    vec2 delta = sizeDelta;
    // Solves the size formula of GetRect for the delta: size 150 in a parent of 400 with anchors
    // 0.25 and 0.75 needs 150 - 200 = -50.
    delta[axis] = size - ParentSize()[axis] * (anchorMax[axis] - anchorMin[axis]);
    SetSizeDelta(delta);
}

void RectTransform::OnCreate() {
    // A copy placed elsewhere than its original reads its anchored position from where it is now.
    Sync();
    Apply();
}

void RectTransform::OnValidate() {
    // A tool wrote the fields directly: they are the truth.
    synced = false;
    // Children are placed again too, from their stored anchored positions, because their anchors
    // refer to this rectangle.
    ApplySubtree();
}

}  // namespace platform

REGISTER_COMPONENT(platform::RectTransform, Component)
