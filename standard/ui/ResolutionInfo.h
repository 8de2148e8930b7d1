// One alternative layout of a UI element for one screen class. Every value 0 means "leave unchanged",
// so a layout can never set a coordinate, size or inset to exactly 0.
#pragma once

#include "platform/core/Math.h"

namespace platform {
class Node;
class RectTransform;
}  // namespace platform

namespace standard {

struct ResolutionInfo {
    template <class V>
    void Fields(V& v) {
        v("Pos", Pos);
        v("Scale", Scale);
        v("Size", Size);
        v("OffsetHorizontal", OffsetHorizontal);
        v("OffsetVertical", OffsetVertical);
    }

    /// Anchored position; each axis applied only when not 0.
    platform::vec2 Pos{0};
    /// Uniform local scale.
    float Scale = 0;
    /// Size delta; each axis applied only when not 0.
    platform::vec2 Size{0};
    /// x: left inset, y: right inset.
    platform::vec2 OffsetHorizontal{0};
    /// x: top inset, y: bottom inset.
    platform::vec2 OffsetVertical{0};

    /// Applies the non-zero values to `node` and its rectangle: position, scale, size, then the insets
    /// left, right, top, bottom.
    void ApplyTo(platform::Node& node, platform::RectTransform& rect) const;
    /// The record for the device's screen class, tested in the order standard, galaxy, galaxy tab,
    /// ipad; null while the screen has not been measured.
    static const ResolutionInfo* ForScreen(const ResolutionInfo& standard, const ResolutionInfo& galaxy,
                                           const ResolutionInfo& galaxyTab, const ResolutionInfo& ipad);
};

}  // namespace standard
