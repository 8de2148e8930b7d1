/*
 * Sets rectangle edges as inward distances on top of the two corner offsets. Each offset vector
 * carries two edges, so the four edge setters read it back and change one axis, leaving the other
 * edge alone.
 */
#include "standard/ui/RectTransformExtensions.h"

#include "platform/scene/Node.h"

namespace standard::RectTransformExtensions {

using platform::RectTransform;
using platform::vec2;

RectTransform& Left(RectTransform& rt, float x) {
    rt.SetOffsetMin(vec2(x, rt.OffsetMin().y));
    return rt;
}

RectTransform& Right(RectTransform& rt, float x) {
    // An inset of 20 is stored as -20, as the upper-right offset grows outward.
    rt.SetOffsetMax(vec2(-x, rt.OffsetMax().y));
    return rt;
}

RectTransform& Top(RectTransform& rt, float y) {
    rt.SetOffsetMax(vec2(rt.OffsetMax().x, -y));
    return rt;
}

RectTransform& Bottom(RectTransform& rt, float y) {
    rt.SetOffsetMin(vec2(rt.OffsetMin().x, y));
    return rt;
}

void SetFullScreen(RectTransform& rt) {
    // Anchors go first, because the offsets are measured from them.
    rt.SetAnchorMin(vec2(0, 0));
    rt.SetAnchorMax(vec2(1, 1));
    Left(rt, 0);
    Top(rt, 0);
    Right(rt, 0);
    Bottom(rt, 0);
    rt.SetAnchoredPosition(vec2(0, 0));
    rt.GetNode().SetLocalScale(platform::vec3(1, 1, 1));
}

}  // namespace standard::RectTransformExtensions
