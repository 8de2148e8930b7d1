// What a pointer handler learns about the press or release it receives.
#pragma once

#include "platform/core/Math.h"

namespace platform {

class Node;

struct PointerEventData {
    /// Pointer position now, pixels with y up from the bottom-left.
    vec2 position{0};
    /// Where the press began.
    vec2 pressPosition{0};
    /// Pointer button, 0 = primary.
    int button = 0;
    /// Topmost UI node under the pointer now; null over nothing.
    Node* hitNode = nullptr;
    /// Node that received the press (the handler's own node for press and release events).
    Node* pressNode = nullptr;
};

}  // namespace platform
