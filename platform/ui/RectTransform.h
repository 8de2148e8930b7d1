// The rectangle of a UI element, placed relative to its parent's rectangle. Anchors are fractions of the
// parent's rectangle; the element's pivot sits at the anchor reference point plus the anchored position;
// the size is the anchors' span plus the size delta. The node's local position is kept in step with the
// anchored position, so moving the node directly (or re-parenting it) is read back as a new anchored
// position, and resizing a parent keeps every child's anchored position.
#pragma once

#include <array>

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace platform {

class RectTransform : public Component {
public:
    template <class V>
    void Fields(V& v) {
        // A live element may have been moved directly since it last looked: read that back first (not
        // in copies still being made, whose nodes are not in place yet).
        if (synced && IsCreated()) Sync();
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
        v("pivot", pivot);
        // Where the node was when the anchored position was last read or written. Copies carry it so a
        // copy placed elsewhere (another parent, kept world placement) takes its anchored position from
        // where it now is; fresh elements from files have none and take the anchored position as given.
        v("placed", synced);
        v("placedLocal", lastLocal);
        v("placedParent", lastParent);
    }

    /// Lower-left anchor, fractions of the parent's rectangle.
    vec2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(vec2 value);
    /// Upper-right anchor, fractions of the parent's rectangle.
    vec2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(vec2 value);
    /// Pivot as a fraction of this rectangle (0,0 lower-left).
    vec2 Pivot() const { return pivot; }
    void SetPivot(vec2 value);
    /// Pivot's offset from the anchor reference point, in the parent's local units.
    vec2 AnchoredPosition() const;
    void SetAnchoredPosition(vec2 value);
    /// Size minus the anchors' span of the parent's size, in local units.
    vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(vec2 value);
    /// Lower-left corner relative to the lower-left anchor.
    vec2 OffsetMin() const;
    void SetOffsetMin(vec2 value);
    /// Upper-right corner relative to the upper-right anchor.
    vec2 OffsetMax() const;
    void SetOffsetMax(vec2 value);

    /// This rectangle in its own local space (the pivot at the origin).
    Rect GetRect() const;
    /// Corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<vec3, 4> GetWorldCorners() const;
    /// Size of the parent's rectangle; zero when the parent has none (a root canvas).
    vec2 ParentSize() const;
    /// Sets the size along the anchors' span so the rectangle becomes `size` (axis 0 = x, 1 = y).
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// Writes the anchored position into the node's local position, for this element and every
    /// rectangle below it (after a layout change above them).
    void ApplySubtree();
    /// Reads back external moves of the node (direct placement, re-parenting) into the anchored position,
    /// for this element and every rectangle below it, before a layout change above them.
    void SyncSubtree() const;

    void OnCreate() override;
    void OnValidate() override;

private:
    template <class F>
    void ChangeGeometry(F&& change);
    void Sync() const;
    void Apply();
    vec2 AnchorReference() const;

    vec2 anchorMin{0.5f};
    vec2 anchorMax{0.5f};
    mutable vec2 anchoredPosition{0};
    vec2 sizeDelta{100};
    vec2 pivot{0.5f};

    // The node placement this element last wrote or read; a difference means someone moved the node.
    mutable bool synced = false;
    mutable vec3 lastLocal{0};
    mutable Node* lastParent = nullptr;
};

}  // namespace platform
