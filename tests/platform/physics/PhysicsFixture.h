// A headless engine stepped in frames of one physics step each, with helpers that build colliders.
#pragma once

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ExpectNear.h"

namespace limber::testing {

// Base for physics tests. The builders take world positions, even under a parent, and return the
// new node, so that a test can add a body, move it or destroy it. A node without a body of its own
// or above it is a static collider.
class PhysicsFixture : public EngineFixture {
protected:
    static constexpr float kStep = 0.02f;

    // The collision matrix is reset without naming a scene, so it is not part of this fixture's
    // scene and a test's changes could otherwise reach the next test.
    ~PhysicsFixture() override { platform::Physics::ResetCollisionMatrix(); }

    /// Frames of exactly one physics step.
    void StepPhysics(int steps = 1) { Step(steps, kStep); }

    // `size` holds full edge lengths: the floor, 1 high and centred at y = -0.5, has its top at 0.
    platform::Node& Box(const char* name, platform::vec3 position, platform::vec3 size, int layer = 0,
                        platform::Node* parent = nullptr) {
        platform::Node& node = scene.CreateNode(name, parent);
        node.SetLayer(layer);
        node.SetPosition(position);
        node.AddComponent<platform::BoxCollider>().size = size;
        return node;
    }
    platform::Node& Sphere(const char* name, platform::vec3 position, float radius, int layer = 0,
                           platform::Node* parent = nullptr) {
        platform::Node& node = scene.CreateNode(name, parent);
        node.SetLayer(layer);
        node.SetPosition(position);
        node.AddComponent<platform::SphereCollider>().radius = radius;
        return node;
    }
    /// The usual floor: top face at y = 0.
    platform::Node& Floor(int layer = 0) { return Box("Floor", {0, -0.5f, 0}, {20, 1, 4}, layer); }

    // The body may come before its colliders: a compound is built by adding it to the parent, then
    // creating child nodes with colliders.
    platform::Rigidbody& Body(platform::Node& node, bool kinematic = false) {
        auto& body = node.AddComponent<platform::Rigidbody>();
        body.SetKinematic(kinematic);
        return body;
    }
};

}  // namespace limber::testing
