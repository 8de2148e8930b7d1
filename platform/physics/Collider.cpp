/*
 * Connects a collider to the physics world of its scene and forwards shape changes and lookups to
 * it. Without a world, changes are only stored and lookups return null or an empty box.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace platform {

Collider::~Collider() {
    if (world) world->RemoveCollider(*this);
}

void Collider::SetCenter(vec3 value) {
    center = value;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    return world ? world->ColliderOwner(*this) : nullptr;
}

void Collider::WorldBounds(vec3& min, vec3& max) const {
    if (world) {
        // Synced first, so that the bounds are read after pending node moves.
        world->SyncTransforms();
        world->ColliderBounds(*this, min, max);
    } else {
        min = max = vec3(0);
    }
}

void Collider::OnEnable() {
    PhysicsWorld& into = PhysicsWorld::Of(GetScene());
    if (world && world != &into) world->RemoveCollider(*this);  // kept by another scene's world
    into.AddCollider(*this);
}

// Unlike OnDestroy, this leaves the collider with its world, so `world` may still be set at the
// next OnEnable.
void Collider::OnDisable() {
    if (world) world->KeepCollider(*this);
}

void Collider::OnDestroy() {
    if (world) world->RemoveCollider(*this);
}

void Collider::OnValidate() {
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world) world->ColliderChanged(*this);
}

}  // namespace platform

REGISTER_COMPONENT(platform::Collider, Behaviour)
