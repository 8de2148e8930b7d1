// One collider's solid in world space, as the scene queries test it.
#pragma once

#include "platform/core/Math.h"
#include "platform/physics/Collider.h"

namespace platform {

struct QueryShape {
    ColliderShape kind = ColliderShape::Box;
    /// World directions of the shape's local x, y and z axes (orthonormal columns).
    mat3 axes{1};
    /// World position of the shape's centre.
    vec3 center{0};
    /// World units. Box: half extents; sphere: (radius, 0, 0); capsule: (radius, half length of the
    /// straight part, axis 0-2).
    vec3 dims{0};

    vec3 ToLocal(vec3 worldPoint) const { return glm::transpose(axes) * (worldPoint - center); }
    vec3 ToWorld(vec3 localPoint) const { return axes * localPoint + center; }
    vec3 DirectionToLocal(vec3 worldDirection) const { return glm::transpose(axes) * worldDirection; }
};

}  // namespace platform
