/*
 * Changes a box's edge lengths and tells the physics world about it.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/scene/ComponentRegistry.h"

namespace platform {

void BoxCollider::SetSize(vec3 value) {
    size = value;
    ShapeChanged();
}

}  // namespace platform

REGISTER_COMPONENT(platform::BoxCollider, Collider)
