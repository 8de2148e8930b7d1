// Re-parenting hands colliders to the body now nearest above them (or to none), as a rig transplant does.
#include <array>

#include "tests/platform/physics/PhysicsFixture.h"

namespace limber::testing {
namespace {

using namespace platform;

class ReparentTest : public PhysicsFixture {
protected:
    /// The colliders overlapping a small sphere at `point`.
    int FoundAt(vec3 point, Collider** first = nullptr) {
        std::array<Collider*, 4> found{};
        int n = Physics::OverlapSphere(scene, point, 0.05f, found);
        if (first) *first = found[0];
        return n;
    }
    PhysicsWorld& World() { return *scene.GetSystem<PhysicsWorld>(); }
};

TEST_F(ReparentTest, ColliderMovedToAnotherBodyMovesWithItAndLeavesTheFirst) {
    Node& a = Box("A", {0, 0, 0}, {1, 1, 1});
    Rigidbody& bodyA = Body(a);
    Node& hand = Sphere("Hand", {1, 0, 0}, 0.2f, 0, &a);
    Node& b = Box("B", {10, 0, 0}, {1, 1, 1});
    Rigidbody& bodyB = Body(b);
    bodyA.SetUseGravity(false);
    bodyB.SetUseGravity(false);
    StepPhysics(1);
    auto* collider = hand.GetComponent<Collider>();
    ASSERT_EQ(collider->AttachedRigidbody(), &bodyA);

    hand.SetParent(&b);
    EXPECT_EQ(collider->AttachedRigidbody(), &bodyB);
    ExpectNear(bodyA.WorldCenterOfMass(), {0, 0, 0}, 1e-5f);
    bodyB.SetVelocity({0, 5, 0});
    StepPhysics(10);
    ExpectNear(hand.Position(), {1, 1, 0}, 1e-4f);
    Collider* found = nullptr;
    EXPECT_EQ(FoundAt(hand.Position(), &found), 1) << "the shape went with its node";
    EXPECT_EQ(found, collider);
    EXPECT_EQ(FoundAt({1, 0, 0}), 0) << "nothing left behind in the first body";

    // Taken out of every body, it stands where it is.
    EXPECT_EQ(World().ObjectCount(), 2);
    hand.SetParent(nullptr);
    EXPECT_EQ(collider->AttachedRigidbody(), nullptr);
    StepPhysics(10);
    EXPECT_EQ(World().ObjectCount(), 3);
    ExpectNear(hand.Position(), {1, 1, 0}, 1e-4f);
    EXPECT_EQ(FoundAt({1, 1, 0}), 1);
}

TEST_F(ReparentTest, StaticColliderPutUnderABodyBecomesPartOfItsShape) {
    Floor();
    Node& plank = Box("Plank", {0, 2, 0}, {2, 0.2f, 2});  // static
    Node& crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
    Rigidbody& body = Body(crate, true);
    StepPhysics(1);
    ASSERT_EQ(World().ObjectCount(), 3);

    plank.SetParent(&crate);
    EXPECT_EQ(plank.GetComponent<Collider>()->AttachedRigidbody(), &body);
    World().SyncTransforms();
    EXPECT_EQ(World().ObjectCount(), 2) << "the plank's static object is gone";
    body.SetKinematic(false);
    StepPhysics(150);
    // The crate rests on the plank, the plank on the floor: the plank was not a static passenger that
    // sinks through the floor while the crate lands on it.
    EXPECT_NEAR(plank.Position().y, 0.1f, 0.02f);
    EXPECT_NEAR(crate.Position().y, 1.1f, 0.02f);
}

TEST_F(ReparentTest, BodyMovedUnderAnotherBodyKeepsItsOwnColliders) {
    Node& actor = scene.CreateNode("Actor");
    Rigidbody& outer = Body(actor, true);
    Node& torso = Box("Torso", {0, 0, 0}, {1, 1, 1}, 0, &actor);
    Node& ball = Sphere("Ball", {5, 0, 0}, 0.5f);
    Rigidbody& inner = Body(ball);
    inner.SetUseGravity(false);
    StepPhysics(1);

    ball.SetParent(&actor);
    StepPhysics(1);
    EXPECT_EQ(ball.GetComponent<Collider>()->AttachedRigidbody(), &inner) << "the nearest body wins";
    EXPECT_EQ(torso.GetComponent<Collider>()->AttachedRigidbody(), &outer);
    ExpectNear(outer.WorldCenterOfMass(), {0, 0, 0}, 1e-5f);
    EXPECT_EQ(World().ObjectCount(), 2);
    Collider* found = nullptr;
    EXPECT_EQ(FoundAt({5, 0, 0}, &found), 1);
    EXPECT_EQ(found, ball.GetComponent<Collider>());
}

}  // namespace
}  // namespace limber::testing
