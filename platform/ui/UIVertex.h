// One vertex of a UI mesh, in the element's local space.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace platform {

struct UIVertex {
    vec3 position{0};
    Color32 color{255, 255, 255, 255};
    /// Texture coordinate into the graphic's texture (0..1, origin lower-left).
    vec2 uv0{0};
    vec2 uv1{0};
};

}  // namespace platform
