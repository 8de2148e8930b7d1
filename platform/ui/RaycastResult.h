// One UI graphic found under a screen point.
#pragma once

#include "platform/core/Math.h"

namespace platform {

class Canvas;
class Graphic;
class Node;

struct RaycastResult {
    Node* node = nullptr;
    Graphic* graphic = nullptr;
    /// Root canvas the graphic is drawn with.
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    /// Drawing position among all graphics of the scene; higher is drawn later (on top).
    int depth = 0;
    vec2 screenPosition{0};
};

}  // namespace platform
