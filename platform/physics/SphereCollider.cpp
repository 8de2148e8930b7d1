/*
 * Stores the sphere's radius and reports each change through ShapeChanged, after the new value is
 * set.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/scene/ComponentRegistry.h"

namespace platform {

void SphereCollider::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

}  // namespace platform

REGISTER_COMPONENT(platform::SphereCollider, Collider)
