/*
 * Ties a cloth patch to its scene's physics world, which holds the simulated particles. Enabling
 * adds the patch, and disabling or destroying it removes it; particle reads are forwarded to the
 * world and give zero without one.
 */
#include "platform/physics/Cloth.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace platform {

Cloth::~Cloth() {
    if (world) world->RemoveCloth(*this);
}

int Cloth::VertexCount() const {
    return world ? world->ClothVertexCount(*this) : 0;
}

vec3 Cloth::Vertex(int index) const {
    return world ? world->ClothVertex(*this, index) : vec3(0);
}

vec3 Cloth::RestVertex(int index) const {
    return world ? world->ClothRestVertex(*this, index) : vec3(0);
}

int Cloth::GetVertices(std::span<vec3> out) const {
    int n = std::min(VertexCount(), int(out.size()));
    // Without a world the count is 0, so the loop does not reach the null pointer.
    for (int i = 0; i < n; ++i) out[i] = world->ClothVertex(*this, i);
    return n;
}

// The soft body lives only while enabled, so every enable starts from the rest shape.
void Cloth::OnEnable() {
    PhysicsWorld::Of(GetScene()).AddCloth(*this);
}

void Cloth::OnDisable() {
    if (world) world->RemoveCloth(*this);
}

void Cloth::OnValidate() {
    // A disabled patch needs no rebuild: its next enable adds it with the new settings.
    if (!world || !IsActiveAndEnabled()) return;
    world->RemoveCloth(*this);
    world->AddCloth(*this);
}

void Cloth::OnDestroy() {
    if (world) world->RemoveCloth(*this);
}

}  // namespace platform

REGISTER_COMPONENT(platform::Cloth, Behaviour)
