/*
 * Holds a body's settings and forwards changes, velocities and forces to the physics world that
 * simulates it. Setters store their value first, so it outlives any time without a world;
 * velocities and forces set without one are dropped, and reads then fall back to zero or the
 * node's position. Enabling joins the scene's world, disabling leaves the body kept there, and
 * destruction removes it.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {
constexpr float kDegreesPerRadian = 57.29578f;
}

Rigidbody::~Rigidbody() {
    // The world's record points back at this component, so it has to go before the memory does.
    if (world) world->RemoveBody(*this);
}

void Rigidbody::SetKinematic(bool value) {
    // Repeating the current mode must not reach the world, since a real change stops the body.
    if (isKinematic == value) return;
    isKinematic = value;
    if (world) world->BodyModeChanged(*this);
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    if (world) world->BodySettingsChanged(*this);
}

void Rigidbody::SetMass(float value) {
    // The floor keeps the mass above zero: SetMass(0) stores 1e-7.
    mass = std::max(value, 1e-7f);
    if (world) world->BodySettingsChanged(*this);
}

void Rigidbody::SetDrag(float value) {
    drag = std::max(value, 0.0f);
    if (world) world->BodySettingsChanged(*this);
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag = std::max(value, 0.0f);
    if (world) world->BodySettingsChanged(*this);
}

void Rigidbody::SetLinearFactor(vec3 value) {
    linearFactor = value;
    if (world) world->BodySettingsChanged(*this);
}

void Rigidbody::SetAngularFactor(vec3 value) {
    angularFactor = value;
    if (world) world->BodySettingsChanged(*this);
}

vec3 Rigidbody::Velocity() const {
    return world ? world->BodyVelocity(*this) : vec3(0);
}

void Rigidbody::SetVelocity(vec3 value) {
    if (world) world->SetBodyVelocity(*this, value);
}

vec3 Rigidbody::AngularVelocity() const {
    return world ? world->BodyAngularVelocity(*this) * kDegreesPerRadian : vec3(0);
}

void Rigidbody::SetAngularVelocity(vec3 degreesPerSecond) {
    // Callers use degrees, the world radians: 180 degrees per second is passed on as about 3.14.
    if (world) world->SetBodyAngularVelocity(*this, degreesPerSecond / kDegreesPerRadian);
}

vec3 Rigidbody::WorldCenterOfMass() const {
    return world ? world->BodyCenterOfMass(*this) : GetNode().Position();
}

void Rigidbody::AddForce(vec3 force, ForceMode mode) {
    if (world) world->AddBodyForce(*this, force, nullptr, mode);
}

void Rigidbody::AddForceAtPosition(vec3 force, vec3 position, ForceMode mode) {
    if (world) world->AddBodyForce(*this, force, &position, mode);
}

void Rigidbody::AddExplosionForce(float force, vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!world || isKinematic) return;
    vec3 nearest;
    // Without a collider point to push on, the centre of mass stands in.
    if (!world->ClosestPointOnBody(*this, position, nearest)) nearest = WorldCenterOfMass();
    float distance = glm::length(nearest - position);
    if (radius > 0 && distance > radius) return;
    // With force 100, radius 4 and the nearest point 1 away, falloff is 0.75 and the push 75. At
    // exactly the radius it is 0.
    float falloff = radius > 0 ? 1 - distance / radius : 1;
    // Lowering the origin tilts the push upwards, but distance and falloff still use the real
    // position.
    vec3 from = position - vec3(0, upwardsModifier, 0);
    vec3 direction = Normalize(nearest - from);
    // An explosion inside the body pushes it from its centre.
    if (direction == vec3(0)) direction = Normalize(WorldCenterOfMass() - from);
    // Still no direction, so there is nothing to push along.
    if (direction == vec3(0)) return;
    AddForceAtPosition(direction * (force * falloff), nearest, mode);
}

bool Rigidbody::IsSleeping() const {
    return world && world->BodySleeping(*this);
}

void Rigidbody::WakeUp() {
    if (world) world->WakeBody(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld& into = PhysicsWorld::Of(GetScene());
    // Leaving the old world first keeps the body from being registered in two at once.
    if (world && world != &into) world->RemoveBody(*this);  // kept by another scene's world
    into.AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world) world->KeepBody(*this);
}

void Rigidbody::OnDestroy() {
    if (world) world->RemoveBody(*this);
}

void Rigidbody::OnValidate() {
    if (world) world->BodySettingsChanged(*this);
}

}  // namespace platform

REGISTER_COMPONENT(platform::Rigidbody, Component)
