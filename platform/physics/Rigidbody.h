// A simulated body on a node. Its shape is every enabled collider on its node and below it that is not
// under another body. Kinematic bodies follow their node at every physics step (each move is a teleport:
// it gives no velocity, and dynamic bodies it overlaps are pushed out); dynamic bodies are moved by the
// simulation and write their pose back to the node, and moving their node teleports them.
#pragma once

#include "platform/core/Math.h"
#include "platform/physics/ForceMode.h"
#include "platform/scene/Component.h"

namespace platform {

class PhysicsWorld;
namespace detail {
struct BodyNative;
struct PhysicsAccess;
}  // namespace detail

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    template <class V>
    void Fields(V& v) {
        v("mass", mass);
        v("drag", drag);
        v("angularDrag", angularDrag);
        v("useGravity", useGravity);
        v("isKinematic", isKinematic);
        v("linearFactor", linearFactor);
        v("angularFactor", angularFactor);
    }

    /// Kinematic: follows its node, is not moved by forces or contacts.
    bool IsKinematic() const { return isKinematic; }
    /// Kinematic -> dynamic starts from rest at the current pose and wakes the body; dynamic ->
    /// kinematic stops it where it is.
    void SetKinematic(bool value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    /// Kilograms, > 0 (smaller values are raised to 1e-7).
    float Mass() const { return mass; }
    void SetMass(float value);
    /// Linear drag per second, >= 0: velocity is divided by (1 + drag × step) at every step.
    float Drag() const { return drag; }
    void SetDrag(float value);
    /// Angular drag per second, >= 0, applied like `Drag` to the angular velocity.
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);

    /// Per world axis, how much of the simulation's motion the body takes: (1, 1, 0) keeps it in its
    /// plane z = const, an angular factor (0, 0, 1) lets it turn only about z. Velocities set directly
    /// are scaled by them too. Default (1, 1, 1): free.
    vec3 LinearFactor() const { return linearFactor; }
    void SetLinearFactor(vec3 value);
    vec3 AngularFactor() const { return angularFactor; }
    void SetAngularFactor(vec3 value);

    /// World velocity of the centre of mass, metres per second (zero while kinematic).
    vec3 Velocity() const;
    /// Ignored while kinematic. Wakes the body.
    void SetVelocity(vec3 value);
    /// World angular velocity, degrees per second about each axis.
    vec3 AngularVelocity() const;
    /// Ignored while kinematic. Wakes the body.
    void SetAngularVelocity(vec3 degreesPerSecond);
    /// World position of the centre of mass of the body's colliders (the node's position without any).
    vec3 WorldCenterOfMass() const;

    /// Adds a world force at the centre of mass for the next step. Ignored while kinematic.
    void AddForce(vec3 force, ForceMode mode = ForceMode::Force);
    /// Adds a world force at a world point (also turns the body). Ignored while kinematic.
    void AddForceAtPosition(vec3 force, vec3 position, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from `position`: strength `force` × (1 - distance / radius), applied at the
    /// body's point nearest `position`, along the direction from `position` lowered by
    /// `upwardsModifier` to that point. Nothing beyond `radius`; `radius` <= 0 means no falloff.
    /// Ignored while kinematic.
    void AddExplosionForce(float force, vec3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    /// True while the simulation has put the body to sleep.
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnValidate() override;
    bool HasFrameHooks() const override { return false; }

private:
    friend struct detail::PhysicsAccess;
    PhysicsWorld* world = nullptr;
    detail::BodyNative* native = nullptr;  // owned by the world

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    vec3 linearFactor{1};
    vec3 angularFactor{1};
};

}  // namespace platform
