/*
 * Tests overlap queries and sphere casts on a live scene: which colliders they report, how they
 * fill the caller's buffer, and how they see nodes that moved. Most tests build a few colliders,
 * sometimes step the physics, then place probes a hundredth inside or outside a surface. Others
 * count how many bodies a query brings up to date, or how often a warning is logged. The last test
 * compares the queries on a randomly built moving stage with a plain loop over its colliders,
 * using the geometry functions directly.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/core/Log.h"
#include "platform/physics/QueryGeometry.h"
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
    // An empty layer mask matches no layer, so nothing is found although all three balls lie in
    // the box.
    EXPECT_EQ(Physics::OverlapBox(scene, {0, 0, 0}, vec3(1), buffer, kQuatIdentity, 0), 0);
    EXPECT_EQ(Physics::OverlapSphere(scene, {0, 0, 0}, 1, buffer, 0), 0);
    // Bit n of the mask stands for layer n: 1u << 3 takes in A and B and leaves out C on layer 4.
    EXPECT_EQ(Physics::OverlapBox(scene, {0, 0, 0}, vec3(1), buffer, kQuatIdentity, 1u << 3), 2);
    EXPECT_EQ(Physics::OverlapBox(scene, {0, 0, 0}, vec3(1), buffer), 3);
    EXPECT_NE(buffer[0], buffer[1]);
    EXPECT_NE(buffer[1], buffer[2]);
    // Three balls overlap but two fit, so the result is the number written to the buffer, not the
    // number of overlaps. An empty buffer gives 0.
    std::array<Collider*, 2> small{};
    EXPECT_EQ(Physics::OverlapSphere(scene, {0, 0, 0}, 1, small), 2);
    EXPECT_EQ(Physics::OverlapSphere(scene, {0, 0, 0}, 1, std::span<Collider*>()), 0);
}

TEST_F(QueryTest, OnlyRealContactsCount) {
    Box("Wall", {0, 0, 0}, {1, 1, 1});  // faces at ±0.5
    std::array<Collider*, 2> buffer{};
    // The probe's near side is at 0.99 - 0.5 = 0.49, inside the face at 0.5. With 0.48 below it is
    // at 0.51, outside.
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
    // Beside the pole, 0.69 - 0.2 = 0.49 lies within its radius of 0.5 and 0.71 - 0.2 = 0.51 does
    // not. Above it, the cap ends at y = 1, between 1.19 - 0.2 = 0.99 and 1.21 - 0.2 = 1.01. The
    // last two turn the box by the rounded shoulder, where comparing bounds alone would report
    // both.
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
    // The torso reaches 0.25 in x, far from the hand at x = 1, so the first query below can find
    // the hand alone.
    Box("Torso", {0, 1, 0}, {0.5f, 1, 0.3f}, 0, &actor);
    Node& hand = Sphere("Hand", {1, 1.5f, 0}, 0.1f, 6, &actor);
    std::array<Collider*, 4> buffer{};
    ASSERT_EQ(Physics::OverlapSphere(scene, {1, 1.5f, 0}, 0.05f, buffer), 1);
    EXPECT_EQ(buffer[0], hand.GetComponent<Collider>());
    // Layers are the child's: only the hand is on layer 6.
    EXPECT_EQ(Physics::OverlapBox(scene, {0.5f, 1, 0}, vec3(1), buffer, kQuatIdentity, 1u << 6), 1);
    // The box of that query covers torso and hand alike, and the mask alone removes the torso:
    // layers are taken from the collider's own node, not from the body's.
    EXPECT_EQ(buffer[0], hand.GetComponent<Collider>());
}

TEST_F(QueryTest, BoxOrientationAndWorldScaleShapeTheQueryAndTheColliders) {
    Sphere("Target", {0, 2, 0}, 0.1f);
    std::array<Collider*, 2> buffer{};
    // These are half extents. Unturned, the box reaches y = 0.1 and misses the ball, whose lowest
    // point is at 1.9; a quarter turn about z stands the long side up to y = 2.5.
    vec3 thin{2.5f, 0.1f, 0.1f};
    EXPECT_EQ(Physics::OverlapBox(scene, {0, 0, 0}, thin, buffer), 0);
    EXPECT_EQ(Physics::OverlapBox(scene, {0, 0, 0}, thin, buffer, Euler(0, 0, 90)), 1);

    // A collider under a scaled node grows with it.
    Node& parent = scene.CreateNode("Scaled");
    parent.SetLocalScale({3, 1, 1});
    Node& wall = Box("Wall", {0, 5, 0}, {1, 1, 1}, 0, &parent);
    // Three times as wide, the wall now reaches x = 1.5, so 1.4 is inside it.
    EXPECT_EQ(Physics::OverlapSphere(scene, {1.4f, 5, 0}, 0.05f, buffer), 1);
    EXPECT_EQ(buffer[0], wall.GetComponent<Collider>());
    // Height is not scaled: the top stays at 5.5 and the probe's lowest point is 5.55.
    EXPECT_EQ(Physics::OverlapSphere(scene, {0, 5.6f, 0}, 0.05f, buffer), 0);
    // Later scale changes of a static collider are picked up too.
    parent.SetLocalScale({1, 1, 1});
    // No step runs after the scale change, so the query itself has to pick it up. The face is back
    // at x = 0.5.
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
    // The cast starts at height + 1 and ends at height - 0.1, and the sphere touches the floor
    // with its centre at 0.05. So 0.15 is caught at the very end of the reach and 0.3 stops short
    // at 0.2. From -0.95 it starts out touching, which counts; from -1 it starts inside the floor,
    // which does not.
    const Case cases[] = {{-0.95f, true}, {-0.5f, true}, {-0.1f, true}, {0.0f, true},
                          {0.15f, true},  {0.3f, false}, {-1.0f, false}};
    for (const Case& c : cases) {
        vec3 point{1.5f, c.height, 0.5f};
        RaycastHit hit;
        bool got = Physics::SphereCast(scene, point + vec3(0, 1, 0), 0.05f, {0, -1, 0}, hit, 1.1f, ground);
        EXPECT_EQ(got, c.caught) << "height " << c.height;
        if (!got) continue;
        EXPECT_EQ(hit.collider, floor.GetComponent<Collider>());
        // The contact point lies on the floor's top whatever the tested depth, so adding 0.15
        // gives the same lifted point in each caught case.
        ExpectNear(hit.point + vec3(0, 0.15f, 0), {1.5f, 0.15f, 0.5f}, 1e-5f);
        ExpectNear(hit.normal, {0, 1, 0}, 1e-5f);
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::SphereCast(scene, {0, 1, 0}, 0.05f, {0, -1, 0}, hit, 1.1f, 1u << 2))
        << "other layers";
    // A miss leaves a fresh hit record without a collider.
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(QueryTest, SphereCastMeetsSpheresCapsulesAndRoundedBoxEdges) {
    Node& ball = Sphere("Ball", {5, 0, 0}, 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(scene, {0, 0, 0}, 0.5f, {1, 0, 0}, hit, 10));
    EXPECT_EQ(hit.collider, ball.GetComponent<Collider>());
    // The ball's near side is at 4 and the cast sphere's radius is 0.5, so its centre travels 3.5.
    // The contact point lies on the ball, and the normal points back at the caster.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
    ExpectNear(hit.point, {4, 0, 0}, 1e-5f);
    ExpectNear(hit.normal, {-1, 0, 0}, 1e-5f);
    EXPECT_FALSE(Physics::SphereCast(scene, {0, 0, 0}, 0.5f, {1, 0, 0}, hit, 3.4f)) << "out of reach";
    EXPECT_FALSE(Physics::SphereCast(scene, {5, 0, 0}, 0.5f, {1, 0, 0}, hit, 10)) << "starting inside";
    // An infinite reach is valid and must still give the finite nearest distance.
    EXPECT_TRUE(
        Physics::SphereCast(scene, {0, 0, 0}, 0.5f, {1, 0, 0}, hit, std::numeric_limits<float>::infinity()));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);

    Node& pole = scene.CreateNode("Pole");
    pole.SetPosition({0, 0, 10});
    auto& capsule = pole.AddComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 4;
    // With height 4 and radius 0.5 the straight part spans y from -1.5 to 1.5, so at 1.2 the
    // sphere meets the side: 10 - 5 - 0.5 - 0.25 = 4.25.
    ASSERT_TRUE(Physics::SphereCast(scene, {0, 1.2f, 5}, 0.25f, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.collider, &capsule);
    EXPECT_NEAR(hit.distance, 4.25f, 1e-5f);
    ASSERT_TRUE(Physics::SphereCast(scene, {0, 5, 10}, 0.25f, {0, -1, 0}, hit, 10));
    EXPECT_NEAR(hit.distance, 5 - 2 - 0.25f, 1e-5f) << "onto the cap";

    // A sphere passing 0.3 beside a box's top edge meets the rounded edge, not the grown face.
    Node& block = Box("Block", {0, -0.5f, -10}, {2, 1, 2});
    // The sphere passes 0.3 outside the edge at x = 1, so it stops 0.4 above the top (0.3, 0.4,
    // 0.5 form a right triangle). Growing the box by the radius without rounding would stop it at
    // 0.5 and give 1.5 instead of 1.6.
    ASSERT_TRUE(Physics::SphereCast(scene, {1.3f, 2, -10}, 0.5f, {0, -1, 0}, hit, 5));
    EXPECT_EQ(hit.collider, block.GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 2 - 0.4f, 1e-4f);
    ExpectNear(hit.point, {1, 0, -10}, 1e-4f);
}

// Statics are placed again only when told: by their node moving (itself or a parent) or by a setter.
TEST_F(QueryTest, StaticsFollowTheirNodesAndTheirSetters) {
    Node& holder = scene.CreateNode("Holder");
    Node& ball = Sphere("Ball", {0, 0, 0}, 0.5f, 0, &holder);
    auto& collider = *ball.GetComponent<SphereCollider>();
    std::array<Collider*, 1> buffer{};
    // Probes with a small sphere, so a hit means that the collider's surface or inside lies within
    // 0.05 of the point.
    auto foundAt = [&](vec3 point) { return Physics::OverlapSphere(scene, point, 0.05f, buffer); };
    StepPhysics(2);
    EXPECT_EQ(foundAt({0, 0, 0}), 1);
    holder.SetPosition({5, 0, 0});
    StepPhysics(1);
    EXPECT_EQ(foundAt({5, 0, 0}), 1) << "a parent moved";
    EXPECT_EQ(foundAt({0, 0, 0}), 0);
    // No step runs between these setters and their queries: a setter's change has to be seen at
    // once.
    collider.SetCenter({0, 2, 0});
    EXPECT_EQ(foundAt({5, 2, 0}), 1) << "a new centre";
    collider.SetRadius(1.5f);
    // The centre is at (5, 2, 0), so a radius of 1.5 reaches y = 3.5, while the old 0.5 ended at
    // 2.5.
    EXPECT_EQ(foundAt({5, 3.4f, 0}), 1) << "a new radius";
    StepPhysics(1);
    ball.SetLocalScale({2, 2, 2});
    // The doubled scale puts the centre at y = 4 and makes the radius 3. The top is then at 7 and
    // the probe at 6.9 lies just inside.
    EXPECT_EQ(foundAt({5, 4 + 2.9f, 0}), 1) << "a new scale moves the centre and grows the radius";
}

TEST_F(QueryTest, AStaticBeyondTheFloatRangeStaysOutUntilItIsBackInRange) {
    // Every value is finite, but the floor's world height is 1e43: beyond a float.
    LogCapture log;
    // A local height of 1e38 times the stage's scale of 1e5 gives 1e43, while the largest float is
    // about 3.4e38.
    Node& stage = scene.CreateNode("Stage");
    stage.SetLocalScale(vec3(1e5f));
    Node& floor = Box("FarFloor", {0, 0, 0}, {20, 1, 4}, 0, &stage);
    floor.SetLocalPosition({0, 1e38f, 0});
    Node& ball = Sphere("Ball", {0, 3, 0}, 0.5f);
    Body(ball);
    StepPhysics(3);
    // A second place, also out of range, must not bring a second warning: the count below expects
    // one for the whole five steps.
    floor.SetLocalPosition({0, 2e38f, 0});
    StepPhysics(2);
    EXPECT_EQ(
        log.Count("Physics: the collider on Stage/FarFloor is placed or scaled beyond the float range; it "
                  "is left out of physics"),
        1);
    std::array<Collider*, 2> buffer{};
    // The probe would reach a floor at the stage's origin, so this also shows that the floor was
    // not put there instead. The ball has its own body and keeps being simulated.
    EXPECT_EQ(Physics::OverlapSphere(scene, {0, 3, 0}, 5, buffer), 1) << "only the ball";
    stage.SetLocalScale(vec3(1));
    // The scale has to come down as well: at 1e5 this position would be a million units below.
    floor.SetLocalPosition({0, -10, 0});
    StepPhysics(1);
    EXPECT_EQ(Physics::OverlapSphere(scene, {0, -10, 0}, 0.1f, buffer), 1)
        << "back in range, back in the world";
}

TEST_F(QueryTest, QueriesSeeNodesMovedSinceTheLastStep) {
    // A static collider, and a kinematic body's, moved after the last physics step.
    for (bool kinematic : {false, true}) {
        Node& wall = Box("Wall", {0, 0, 0}, {1, 1, 1});
        if (kinematic) Body(wall, true);
        StepPhysics(1);
        // No step follows this move, so the queries themselves have to bring the wall up to date,
        // whether it is a static or belongs to a kinematic body.
        wall.SetPosition({10, 0, 0});
        std::array<Collider*, 1> buffer{};
        EXPECT_EQ(Physics::OverlapSphere(scene, {0, 0, 0}, 0.1f, buffer), 0) << kinematic;
        EXPECT_EQ(Physics::OverlapSphere(scene, {10, 0, 0}, 0.1f, buffer), 1) << kinematic;
        // Destroyed at once, so the second round's probes cannot meet the first round's wall.
        scene.DestroyImmediate(wall);
    }
}

// A step works out the broadphase bounds of a body from its pose and its motion before the contacts are
// solved; a ball at rest knocked away by another must still be found where the step left it.
TEST_F(QueryTest, QueriesSeeWhereTheLastStepMovedABody) {
    Node& target = Sphere("Target", {0, 0, 0}, 0.5f);
    // The centres are 1 apart with radii of 0.5, so the balls touch from the start. At 20 units a
    // second the striker would cover 0.4 in the single step, which pushes the target on within
    // that step.
    Node& striker = Sphere("Striker", {-1, 0, 0}, 0.5f);
    for (Node* n : {&target, &striker}) Body(*n).SetUseGravity(false);
    striker.GetComponent<Rigidbody>()->SetVelocity({20, 0, 0});
    StepPhysics(1);
    // This point lies 0.05 inside the target's leading side. The target reached x = 0.5 before the
    // step, so a search by its old bounds would miss a probe beyond 0.6.
    vec3 front = target.Position() + vec3(0.45f, 0, 0);
    ASSERT_GT(front.x, 0.6f) << "the probe must lie well beyond where the target was";
    std::array<Collider*, 2> buffer{};
    ASSERT_EQ(Physics::OverlapSphere(scene, front, 0.01f, buffer), 1);
    EXPECT_EQ(&buffer[0]->GetNode(), &target);
    RaycastHit hit;
    // Cast from the far side back toward the balls, so the target is met first and the contact
    // lies on its leading side.
    ASSERT_TRUE(Physics::SphereCast(scene, {5, 0, 0}, 0.1f, {-1, 0, 0}, hit, 10));
    EXPECT_EQ(&hit.collider->GetNode(), &target);
    EXPECT_NEAR(hit.point.x, target.Position().x + 0.5f, 1e-4f);
}

// A query brings up to their nodes only the bodies it can hit; a compound none of whose colliders is on
// the query's layers is neither posed nor searched, and a collider moved to another layer is seen at once.
TEST_F(QueryTest, AQuerySyncsOnlyTheBodiesItsMaskCanHit) {
    Node& lone = Box("Lone", {0, 0, 0}, {1, 1, 1}, 3);
    Body(lone, true);
    Node& actor = scene.CreateNode("Actor");  // on layer 0, its colliders on 5 and 6
    Body(actor, true);
    Node& arm = Box("Arm", {5, 0, 0}, {1, 1, 1}, 5, &actor);
    Sphere("Head", {5, 2, 0}, 0.5f, 6, &actor);
    StepPhysics(1);
    PhysicsWorld& world = *PhysicsWorld::Find(scene);
    std::array<Collider*, 4> buffer{};
    RaycastHit hit;
    // Returns how many body syncs the given query caused, as the difference of the world's running
    // counter before and after it.
    auto synced = [&](auto query) {
        long long before = world.BodySyncCount();
        query();
        return world.BodySyncCount() - before;
    };
    struct Case {
        LayerMask mask;
        int bodies;
    };
    // Layer 0 gives 0: the actor's node is on it but none of its colliders are. All layers give 2
    // and not 3, because the actor counts as one body however many of its colliders match.
    const Case cases[] = {
        {1u << 3, 1}, {1u << 6, 1}, {1u << 0, 0}, {(1u << 3) | (1u << 5), 2}, {kAllLayers, 2}};
    // The probes lie far from the actor, yet its body is counted whenever the mask fits: the
    // layers decide what is synced, not the distance.
    for (const Case& c : cases) {
        EXPECT_EQ(synced([&] {
                      Physics::OverlapSphere(scene, {0, 0, 0}, 0.1f, buffer, c.mask);
                  }),
                  c.bodies)
            << c.mask;
        EXPECT_EQ(synced([&] {
                      Physics::OverlapBox(scene, {0, 0, 0}, vec3(0.1f), buffer, kQuatIdentity, c.mask);
                  }),
                  c.bodies)
            << c.mask;
        EXPECT_EQ(synced([&] {
                      Physics::SphereCast(scene, {0, 3, 0}, 0.1f, {0, -1, 0}, hit, 5, c.mask);
                  }),
                  c.bodies)
            << c.mask;
    }

    // Moved after the step: a query that cannot hit the body leaves it; one that can finds it there.
    lone.SetPosition({10, 0, 0});
    // One sync, and it is the actor's, since its arm is on layer 5. The moved box on layer 3 is
    // left as it was until the next two queries ask for its layer.
    EXPECT_EQ(synced([&] { Physics::OverlapSphere(scene, {10, 0, 0}, 0.1f, buffer, 1u << 5); }), 1);
    EXPECT_EQ(Physics::OverlapSphere(scene, {0, 0, 0}, 0.1f, buffer, 1u << 3), 0);
    EXPECT_EQ(Physics::OverlapSphere(scene, {10, 0, 0}, 0.1f, buffer, 1u << 3), 1);

    // Layer and position both change without a step in between, so the queries below have to
    // notice the two by themselves. The arm is now at (5, 0, 5).
    arm.SetLayer(4);
    actor.SetPosition({0, 0, 5});
    EXPECT_EQ(synced([&] { Physics::OverlapSphere(scene, {5, 0, 5}, 0.1f, buffer, 1u << 4); }), 1);
    EXPECT_EQ(Physics::OverlapSphere(scene, {5, 0, 5}, 0.1f, buffer, 1u << 4), 1);
    // The actor's head on layer 6 hangs at y = 2, right in the path of this cast from y = 3; the
    // mask lets the sphere through to the arm below.
    ASSERT_TRUE(Physics::SphereCast(scene, {5, 3, 5}, 0.1f, {0, -1, 0}, hit, 5, 1u << 4));
    EXPECT_EQ(hit.collider, arm.GetComponent<Collider>());
    EXPECT_EQ(synced([&] {
                  Physics::OverlapSphere(scene, {5, 0, 5}, 0.1f, buffer, 1u << 5);
              }),
              0)
        << "no collider of the compound is on layer 5 any more";
}

// Both tops are at y = 0, so either box gives a distance of 3 - 0.5 = 2.5. Swapping the sizes
// between the rounds shows that order of entry settles the tie, and not size.
TEST_F(QueryTest, ASphereCastTieGoesToTheColliderThatEnteredTheWorldFirst) {
    // Two boxes of different sizes, their flat tops level under the cast: the sphere meets both at once.
    for (bool smallFirst : {true, false}) {
        Node& first = Box("First", {0, -0.5f, 0}, smallFirst ? vec3(1, 1, 1) : vec3(2, 1, 2));
        Node& second = Box("Second", {0, -0.5f, 0}, smallFirst ? vec3(2, 1, 2) : vec3(1, 1, 1));
        StepPhysics(1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::SphereCast(scene, {0, 3, 0}, 0.5f, {0, -1, 0}, hit, 10));
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(&hit.collider->GetNode(), &first) << smallFirst;
        // Both boxes go before the next round, or the older pair would win its tie.
        scene.DestroyImmediate(first);
        scene.DestroyImmediate(second);
    }
}

// The broadphase only narrows the search: on a stage whose statics are moved, whose bodies fall and whose
// kinematic compound sways, every query must find what testing each collider's solid in turn finds.
TEST_F(QueryTest, QueriesFindWhatTestingEveryColliderFinds) {
    // A fixed seed gives the same stage and queries on each run of one build, so a failure can be
    // repeated.
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto somewhere = [&] { return vec3(uniform(-8, 8), uniform(0, 6), uniform(-2, 2)); };
    auto turn = [&] { return Euler(uniform(0, 360), uniform(0, 360), uniform(0, 360)); };
    std::vector<Collider*> colliders;
    // Gives a node a random turn and a collider of the chosen kind, and lists it for the plain
    // loop below. A collider left out of this list would show up as a false extra hit.
    auto add = [&](Node& node, int kind) {
        node.SetRotation(turn());
        if (kind == 0) {
            node.AddComponent<BoxCollider>().size = {uniform(0.2f, 2), uniform(0.2f, 2), uniform(0.2f, 2)};
        } else if (kind == 1) {
            node.AddComponent<SphereCollider>().radius = uniform(0.1f, 1);
        } else {
            auto& capsule = node.AddComponent<CapsuleCollider>();
            capsule.radius = uniform(0.1f, 0.5f);
            // The height is at least 1 and the radius at most 0.5, so the straight part cannot
            // become negative.
            capsule.height = uniform(1, 3);
            capsule.direction = int(random() % 3);
        }
        colliders.push_back(node.GetComponent<Collider>());
    };
    colliders.push_back(Floor().GetComponent<Collider>());
    std::vector<Node*> statics;
    for (int i = 0; i < 30; ++i) {
        statics.push_back(&scene.CreateNode("Static"));
        statics.back()->SetPosition(somewhere());
        add(*statics.back(), i % 3);
    }
    for (int i = 0; i < 12; ++i) {
        Node& node = scene.CreateNode("Falling");
        node.SetPosition(somewhere() + vec3(0, 4, 0));
        add(node, i % 3);
        Body(node);
    }
    Node& actor = scene.CreateNode("Actor");
    Body(actor, true);
    std::vector<Node*> bones;
    for (int i = 0; i < 5; ++i) {
        bones.push_back(&scene.CreateNode("Bone", &actor));
        bones.back()->SetLocalPosition(vec3(float(i) * 0.6f, 1, 0));
        add(*bones.back(), i % 3);
    }

    // Rebuilds a collider's solid from its node's present pose and its own fields, without asking
    // the physics world, which keeps the expected results independent. No scale is applied, as no
    // node here is scaled. A capsule of height 3 and radius 0.5 gets a straight half of 1.
    auto shapeOf = [](const Collider& c) {
        const Node& n = c.GetNode();
        QueryShape s{c.Shape(), glm::mat3_cast(n.Rotation()), n.TransformPoint(c.Center()), vec3(0)};
        if (auto* box = dynamic_cast<const BoxCollider*>(&c)) s.dims = box->size * 0.5f;
        if (auto* ball = dynamic_cast<const SphereCollider*>(&c)) s.dims = {ball->radius, 0, 0};
        if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c))
            s.dims = {cap->radius, std::max(cap->height * 0.5f - cap->radius, 0.0f), float(cap->direction)};
        return s;
    };
    constexpr float kAmbiguous = 1e-3f;  // queries this close to a boundary are left out
    // Larger than the 48 colliders on the stage (1 floor, 30 statics, 12 falling, 5 bones), so no
    // result can be cut short.
    std::array<Collider*, 64> buffer{};
    // Orders by address so that the same set compares equal whatever order the query reported it
    // in.
    auto sorted = [](std::vector<Collider*> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    int compared = 0;
    for (int step = 0; step < 30; ++step) {
        // Thirty steps over thirty statics move each of them once.
        statics[step % statics.size()]->SetPosition(somewhere());
        for (int i = 0; i < int(bones.size()); ++i)
            bones[i]->SetLocalPosition(vec3(float(i) * 0.6f, 1 + 0.5f * std::sin(float(step + i)), 0));
        actor.SetPosition({uniform(-6, 6), uniform(0, 4), 0});
        // Nodes are moved before the step and stay put during the queries, so the loop and the
        // queries look at the same poses.
        StepPhysics(1);
        for (int q = 0; q < 10; ++q) {
            vec3 center = somewhere();
            float radius = uniform(0.2f, 2);
            vec3 half{uniform(0.2f, 2), uniform(0.2f, 2), uniform(0.2f, 2)};
            quat rotation = turn();
            QueryShape box{ColliderShape::Box, glm::mat3_cast(rotation), center, half};
            std::vector<Collider*> sphereHits, boxHits;
            bool ambiguous = false;
            for (Collider* c : colliders) {
                QueryShape s = shapeOf(*c);
                // If the answer changes between a radius 0.001 smaller and 0.001 larger, the
                // collider lies on the boundary, where rounding may decide either way.
                ambiguous |= QueryGeometry::OverlapsSphere(s, center, radius - kAmbiguous) !=
                             QueryGeometry::OverlapsSphere(s, center, radius + kAmbiguous);
                QueryShape smaller = box, larger = box;
                smaller.dims -= kAmbiguous;
                larger.dims += kAmbiguous;
                ambiguous |= QueryGeometry::OverlapsBox(s, smaller) != QueryGeometry::OverlapsBox(s, larger);
                if (QueryGeometry::OverlapsSphere(s, center, radius)) sphereHits.push_back(c);
                if (QueryGeometry::OverlapsBox(s, box)) boxHits.push_back(c);
            }
            // One doubtful collider drops the whole round, its cast included, since the result
            // lists are compared as complete sets.
            if (ambiguous) continue;
            int n = Physics::OverlapSphere(scene, center, radius, buffer);
            EXPECT_EQ(sorted({buffer.begin(), buffer.begin() + n}), sorted(sphereHits)) << "step " << step;
            n = Physics::OverlapBox(scene, center, half, buffer, rotation);
            EXPECT_EQ(sorted({buffer.begin(), buffer.begin() + n}), sorted(boxHits)) << "step " << step;

            // Slanted casts and casts along an axis (searched in different ways).
            vec3 direction = Normalize(vec3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)));
            // Rounds 0, 3, 6 and 9 cast along x, y, z and x again, forward on odd steps and
            // backward on even ones.
            if (q % 3 == 0) {
                direction = vec3(0);
                direction[(q / 3) % 3] = step % 2 ? 1.0f : -1.0f;
            }
            float castRadius = uniform(0, 0.5f), reach = uniform(0, 12);
            float nearest = std::numeric_limits<float>::infinity();
            for (Collider* c : colliders) {
                QueryShape s = shapeOf(*c);
                // A start that barely touches a solid is doubtful too: touching counts as a
                // possible hit at 0, overlapping as none.
                ambiguous |= std::fabs(QueryGeometry::Distance(s, center) - castRadius) < kAmbiguous;
                float t;
                if (QueryGeometry::SweepSphere(s, center, direction, castRadius, reach, t))
                    nearest = std::min(nearest, t);
            }
            // A hit in the last 0.001 of the reach is left out as well. With no hit, `nearest` is
            // still infinite, and the difference is too, so clear misses are compared.
            if (ambiguous || std::fabs(nearest - reach) < kAmbiguous) continue;
            RaycastHit hit;
            bool got = Physics::SphereCast(scene, center, castRadius, direction, hit, reach);
            // Distances are compared but not the collider, as two solids may be met at nearly the
            // same distance.
            EXPECT_EQ(got, nearest != std::numeric_limits<float>::infinity()) << "step " << step;
            if (got) {
                EXPECT_NEAR(hit.distance, nearest, kAmbiguous) << "step " << step;
            }
            ++compared;
        }
    }
    // Of 300 rounds more than 200 must reach the end, so that the skips above cannot quietly empty
    // the test.
    EXPECT_GT(compared, 200) << "most queries are far from any boundary";
}

}  // namespace
}  // namespace limber::testing
