#include <array>
#include <cmath>
#include <limits>

#include "tests/platform/physics/PhysicsFixture.h"

namespace limber::testing {
namespace {

using namespace platform;

class QueryTest : public PhysicsFixture {};

TEST_F(QueryTest, OverlapHonoursMaskAndBufferLengthWithoutDuplicates) {
    Sphere("A", {0, 0, 0}, 0.3f, 3);
    Sphere("B", {0.5f, 0, 0}, 0.3f, 3);
    Sphere("C", {-0.5f, 0, 0}, 0.3f, 4);
    std::array<Collider*, 8> buffer{};
    EXPECT_EQ(Physics::OverlapBox(scene, {0, 0, 0}, vec3(1), buffer, kQuatIdentity, 0), 0);
    EXPECT_EQ(Physics::OverlapSphere(scene, {0, 0, 0}, 1, buffer, 0), 0);
    EXPECT_EQ(Physics::OverlapBox(scene, {0, 0, 0}, vec3(1), buffer, kQuatIdentity, 1u << 3), 2);
    EXPECT_EQ(Physics::OverlapBox(scene, {0, 0, 0}, vec3(1), buffer), 3);
    EXPECT_NE(buffer[0], buffer[1]);
    EXPECT_NE(buffer[1], buffer[2]);
    std::array<Collider*, 2> small{};
    EXPECT_EQ(Physics::OverlapSphere(scene, {0, 0, 0}, 1, small), 2);
    EXPECT_EQ(Physics::OverlapSphere(scene, {0, 0, 0}, 1, std::span<Collider*>()), 0);
}

TEST_F(QueryTest, OnlyRealContactsCount) {
    Box("Wall", {0, 0, 0}, {1, 1, 1});  // faces at ±0.5
    std::array<Collider*, 2> buffer{};
    EXPECT_EQ(Physics::OverlapSphere(scene, {0.99f, 0, 0}, 0.5f, buffer), 1) << "0.01 deep";
    EXPECT_EQ(Physics::OverlapSphere(scene, {0.99f, 0, 0}, 0.48f, buffer), 0) << "0.01 apart";
    EXPECT_EQ(Physics::OverlapBox(scene, {0.99f, 0, 0}, vec3(0.5f), buffer), 1) << "0.01 deep";
    EXPECT_EQ(Physics::OverlapBox(scene, {0.99f, 0, 0}, vec3(0.48f), buffer), 0) << "0.01 apart";
}

TEST_F(QueryTest, BoxQueriesAreExactAgainstTurnedBoxesAndCapsules) {
    Box("Wall", {0, 0, 0}, {1, 1, 1});
    Node& pole = scene.CreateNode("Pole");
    pole.SetPosition({0, 0, 5});
    pole.AddComponent<CapsuleCollider>().radius = 0.5f;  // height 2: the straight part spans y ±0.5
    struct Case {
        vec3 centre;
        vec3 half;
        float turnDegrees;  // about z
        int expected;
    };
    const float corner = 0.5f + 0.25f * std::sqrt(2.0f);  // a 45° turned box's corner reaches this far
    const Case cases[] = {
        {{corner - 0.01f, 0, 0}, vec3(0.25f), 45, 1},
        {{corner + 0.01f, 0, 0}, vec3(0.25f), 45, 0},
        {{0.69f, 0, 5}, vec3(0.2f), 0, 1},
        {{0.71f, 0, 5}, vec3(0.2f), 0, 0},
        {{0, 1.19f, 5}, vec3(0.2f), 0, 1},
        {{0, 1.21f, 5}, vec3(0.2f), 0, 0},
        {{0.75f, 0.9f, 5}, vec3(0.2f), 45, 0},  // beside the cap's shoulder (0.1 off): only the bounds meet
        {{0.6f, 0.8f, 5}, vec3(0.2f), 45, 1},
    };
    std::array<Collider*, 2> buffer{};
    for (const Case& c : cases)
        EXPECT_EQ(Physics::OverlapBox(scene, c.centre, c.half, buffer, Euler(0, 0, c.turnDegrees)),
                  c.expected)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z;
}

TEST_F(QueryTest, CompoundReportsTheChildColliderThatOverlaps) {
    Node& actor = scene.CreateNode("Actor");
    Body(actor, true);
    Box("Torso", {0, 1, 0}, {0.5f, 1, 0.3f}, 0, &actor);
    Node& hand = Sphere("Hand", {1, 1.5f, 0}, 0.1f, 6, &actor);
    std::array<Collider*, 4> buffer{};
    ASSERT_EQ(Physics::OverlapSphere(scene, {1, 1.5f, 0}, 0.05f, buffer), 1);
    EXPECT_EQ(buffer[0], hand.GetComponent<Collider>());
    // Layers are the child's: only the hand is on layer 6.
    EXPECT_EQ(Physics::OverlapBox(scene, {0.5f, 1, 0}, vec3(1), buffer, kQuatIdentity, 1u << 6), 1);
    EXPECT_EQ(buffer[0], hand.GetComponent<Collider>());
}

TEST_F(QueryTest, BoxOrientationAndWorldScaleShapeTheQueryAndTheColliders) {
    Sphere("Target", {0, 2, 0}, 0.1f);
    std::array<Collider*, 2> buffer{};
    vec3 thin{2.5f, 0.1f, 0.1f};
    EXPECT_EQ(Physics::OverlapBox(scene, {0, 0, 0}, thin, buffer), 0);
    EXPECT_EQ(Physics::OverlapBox(scene, {0, 0, 0}, thin, buffer, Euler(0, 0, 90)), 1);

    // A collider under a scaled node grows with it.
    Node& parent = scene.CreateNode("Scaled");
    parent.SetLocalScale({3, 1, 1});
    Node& wall = Box("Wall", {0, 5, 0}, {1, 1, 1}, 0, &parent);
    EXPECT_EQ(Physics::OverlapSphere(scene, {1.4f, 5, 0}, 0.05f, buffer), 1);
    EXPECT_EQ(buffer[0], wall.GetComponent<Collider>());
    EXPECT_EQ(Physics::OverlapSphere(scene, {0, 5.6f, 0}, 0.05f, buffer), 0);
    // Later scale changes of a static collider are picked up too.
    parent.SetLocalScale({1, 1, 1});
    EXPECT_EQ(Physics::OverlapSphere(scene, {1.4f, 5, 0}, 0.05f, buffer), 0);
}

TEST_F(QueryTest, FloorSphereCastLiftsPointsInReachToJustAboveTheFloor) {
    // The IK controls' floor test: from the point + (0, 1, 0), a 0.05 sphere cast 1.1 straight down.
    Node& floor = Floor(7);
    const LayerMask ground = 1u << 7;
    struct Case {
        float height;  // of the tested point above the floor's top
        bool caught;
    };
    const Case cases[] = {{-0.95f, true}, {-0.5f, true}, {-0.1f, true}, {0.0f, true},
                          {0.15f, true},  {0.3f, false}, {-1.0f, false}};
    for (const Case& c : cases) {
        vec3 point{1.5f, c.height, 0.5f};
        RaycastHit hit;
        bool got = Physics::SphereCast(scene, point + vec3(0, 1, 0), 0.05f, {0, -1, 0}, hit, 1.1f, ground);
        EXPECT_EQ(got, c.caught) << "height " << c.height;
        if (!got) continue;
        EXPECT_EQ(hit.collider, floor.GetComponent<Collider>());
        ExpectNear(hit.point + vec3(0, 0.15f, 0), {1.5f, 0.15f, 0.5f}, 1e-5f);
        ExpectNear(hit.normal, {0, 1, 0}, 1e-5f);
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::SphereCast(scene, {0, 1, 0}, 0.05f, {0, -1, 0}, hit, 1.1f, 1u << 2))
        << "other layers";
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(QueryTest, SphereCastMeetsSpheresCapsulesAndRoundedBoxEdges) {
    Node& ball = Sphere("Ball", {5, 0, 0}, 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(scene, {0, 0, 0}, 0.5f, {1, 0, 0}, hit, 10));
    EXPECT_EQ(hit.collider, ball.GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
    ExpectNear(hit.point, {4, 0, 0}, 1e-5f);
    ExpectNear(hit.normal, {-1, 0, 0}, 1e-5f);
    EXPECT_FALSE(Physics::SphereCast(scene, {0, 0, 0}, 0.5f, {1, 0, 0}, hit, 3.4f)) << "out of reach";
    EXPECT_FALSE(Physics::SphereCast(scene, {5, 0, 0}, 0.5f, {1, 0, 0}, hit, 10)) << "starting inside";
    EXPECT_TRUE(
        Physics::SphereCast(scene, {0, 0, 0}, 0.5f, {1, 0, 0}, hit, std::numeric_limits<float>::infinity()));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);

    Node& pole = scene.CreateNode("Pole");
    pole.SetPosition({0, 0, 10});
    auto& capsule = pole.AddComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 4;
    ASSERT_TRUE(Physics::SphereCast(scene, {0, 1.2f, 5}, 0.25f, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.collider, &capsule);
    EXPECT_NEAR(hit.distance, 4.25f, 1e-5f);
    ASSERT_TRUE(Physics::SphereCast(scene, {0, 5, 10}, 0.25f, {0, -1, 0}, hit, 10));
    EXPECT_NEAR(hit.distance, 5 - 2 - 0.25f, 1e-5f) << "onto the cap";

    // A sphere passing 0.3 beside a box's top edge meets the rounded edge, not the grown face.
    Node& block = Box("Block", {0, -0.5f, -10}, {2, 1, 2});
    ASSERT_TRUE(Physics::SphereCast(scene, {1.3f, 2, -10}, 0.5f, {0, -1, 0}, hit, 5));
    EXPECT_EQ(hit.collider, block.GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 2 - 0.4f, 1e-4f);
    ExpectNear(hit.point, {1, 0, -10}, 1e-4f);
}

TEST_F(QueryTest, QueriesSeeNodesMovedSinceTheLastStep) {
    Node& wall = Box("Wall", {0, 0, 0}, {1, 1, 1});
    StepPhysics(1);
    wall.SetPosition({10, 0, 0});
    std::array<Collider*, 1> buffer{};
    EXPECT_EQ(Physics::OverlapSphere(scene, {0, 0, 0}, 0.1f, buffer), 0);
    EXPECT_EQ(Physics::OverlapSphere(scene, {10, 0, 0}, 0.1f, buffer), 1);
}

}  // namespace
}  // namespace limber::testing
