// An axis-aligned rectangle in a UI element's local space: its lower-left corner and its size.
#pragma once

#include "platform/core/Math.h"

namespace platform {

struct Rect {
    vec2 min{0};
    vec2 size{0};

    vec2 Max() const { return min + size; }
    vec2 Center() const { return min + size * 0.5f; }
    float Width() const { return size.x; }
    float Height() const { return size.y; }
    /// Edges included.
    bool Contains(vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
