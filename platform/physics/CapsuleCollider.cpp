/*
 * Setters for a capsule's radius, length and axis, each storing its value before it tells the
 * physics world that the shape changed.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/scene/ComponentRegistry.h"

namespace platform {

void CapsuleCollider::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction = axis;
    ShapeChanged();
}

}  // namespace platform

REGISTER_COMPONENT(platform::CapsuleCollider, Collider)
