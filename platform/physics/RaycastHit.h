#pragma once

#include "platform/core/Math.h"

namespace platform {

class Collider;

/// What a cast hit: the first contact along the cast.
struct RaycastHit {
    /// World point of first contact on the hit collider's surface.
    vec3 point{0};
    /// Unit world normal of the hit surface at `point`, pointing back toward the cast.
    vec3 normal{0};
    /// Distance the cast travelled before touching, in world units (0 when touching at the start).
    float distance = 0;
    /// The collider that was hit (a compound's own child collider); null when nothing was hit.
    Collider* collider = nullptr;
};

}  // namespace platform
