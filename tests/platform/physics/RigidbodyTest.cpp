/*
 * Builds small physics scenes, advances them by fixed steps and compares node poses, body state
 * and overlap queries with values worked out by hand. A dynamic body writes its result to its
 * node, while a kinematic body takes its pose from the node, so many tests set up one side, step,
 * and read the other. Colliders on child nodes join the body above them as one compound, which is
 * checked by asking which node is found at a point. The repeat-run test builds its own engine
 * instead of using the fixture's scene, and the last test checks component registration and value
 * copying.
 */
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace limber::testing {
namespace {

using namespace platform;

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, BoxFallsAndComesToRestOnStaticFloor) {
    Floor();
    Node& box = Box("Crate", {0, 3, 0}, {1, 1, 1});
    Rigidbody& body = Body(box);
    // Ten steps are 0.2 s, a drop of only about 0.2, so the box is still in the air here. The full
    // fall of 2.5 takes about 36 steps, and the other 190 leave it time to settle.
    StepPhysics(10);
    EXPECT_LT(box.Position().y, 3.0f) << "a dynamic body falls under gravity";
    StepPhysics(190);
    // The floor's top is at y = 0, so a unit cube at rest has its centre half its height above it.
    EXPECT_NEAR(box.Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(body.Velocity()), 0.0f, 0.05f);
    EXPECT_LT(Angle(box.Rotation(), kQuatIdentity), 1.0f);
}

TEST_F(RigidbodyTest, KinematicFollowsItsNodeAndSwitchingModesStartsFromRestOrStops) {
    Floor();
    Node& box = Box("Crate", {0, 3, 0}, {1, 1, 1});
    Rigidbody& body = Body(box, true);
    StepPhysics(20);
    ExpectNear(box.Position(), {0, 3, 0});
    box.SetPosition({1, 2, 0});
    StepPhysics(1);
    // The body is asked here, not the node, which shows that the step carried the node's new
    // position into the physics world.
    ExpectNear(body.WorldCenterOfMass(), {1, 2, 0});
    ExpectNear(body.Velocity(), vec3(0), 1e-6f);  // a kinematic move is a teleport

    // The move from y = 3 to y = 2 must not turn into speed at the switch, so the velocity is
    // checked both before and after the first dynamic step.
    body.SetKinematic(false);
    ExpectNear(body.Velocity(), vec3(0), 1e-6f);
    StepPhysics(1);
    EXPECT_NEAR(body.Velocity().y, -9.81f * kStep, 1e-3f) << "starts from rest, one step of gravity";
    EXPECT_NEAR(box.Position().x, 1.0f, 1e-5f);

    // These steps build up a downward speed of about 2 units per second while the box is still
    // clear of the floor, so switching to kinematic has real motion to cancel.
    StepPhysics(10);
    body.SetKinematic(true);
    vec3 stopped = box.Position();
    ExpectNear(body.Velocity(), vec3(0), 1e-6f);
    StepPhysics(20);
    ExpectNear(box.Position(), stopped, 1e-6f);
}

TEST_F(RigidbodyTest, KinematicCompoundPosedByItsBonesFallsInThatShape) {
    Floor();
    Node& actor = scene.CreateNode("Actor");
    actor.SetPosition({0, 4, 0});
    Rigidbody& body = Body(actor, true);
    // The helpers take world positions even under a parent, so the torso lands on the actor's own
    // origin. That is why its distance to the foot later equals the length of the foot's local
    // position.
    Node& torso = Box("Torso", {0, 4, 0}, {0.5f, 1, 0.5f}, 0, &actor);
    Node& leg = Sphere("Foot", {0, 3, 0}, 0.25f, 0, &actor);
    StepPhysics(1);

    // Pose the foot far below and to the side: the compound's child must follow the bone.
    leg.SetLocalPosition({1.5f, -2.5f, 0});
    // The foot is now at world (1.5, 1.5, 0), clear of both the torso and the floor, so exactly
    // one hit can only be the foot's own shape.
    StepPhysics(1);
    Collider* found[4] = {};
    int n = Physics::OverlapSphere(scene, leg.Position(), 0.1f, found);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(&found[0]->GetNode(), &leg);

    // Nothing poses the bones from here on, so the distance between foot and torso, about 2.92,
    // has to survive five seconds of falling and tumbling unchanged.
    body.SetKinematic(false);
    StepPhysics(250);
    // Resting in the posed shape: the foot and the torso are still 1.5 apart along the actor's axes.
    EXPECT_NEAR(glm::length(leg.Position() - torso.Position()), glm::length(vec3(1.5f, -2.5f, 0)), 1e-4f);
    float lowest = std::min(leg.Position().y - 0.25f, torso.Position().y - 0.5f);
    EXPECT_GT(lowest, -0.05f) << "nothing sinks into the floor";
    EXPECT_LT(actor.Position().y, 3.5f) << "the body fell";
}

// Kinematic compounds re-pose only what changed: a bone moved alone, the body's own node moved, a centre
// edited in place and a new size must each reach the compound; the bones left alone stay where they were.
TEST_F(RigidbodyTest, KinematicCompoundFollowsEachKindOfChange) {
    // The actor stays at the origin for now, so the local positions of its children are also their
    // world positions until it is moved below.
    Node& actor = scene.CreateNode("Actor");
    Body(actor, true);
    Node& torso = Box("Torso", {0, 4, 0}, {0.5f, 1, 0.5f}, 0, &actor);
    Node& hand = Sphere("Hand", {1, 4, 0}, 0.2f, 0, &actor);
    StepPhysics(1);
    // Gives the node only when exactly one collider is hit; both no hit and several hits give
    // null. The probe is small, so a match also pins down where the shape is.
    auto foundAt = [&](vec3 point) -> Node* {
        Collider* found[4] = {};
        int n = Physics::OverlapSphere(scene, point, 0.05f, found);
        return n == 1 ? &found[0]->GetNode() : nullptr;
    };

    hand.SetLocalPosition({2, 4, 0});
    StepPhysics(1);
    EXPECT_EQ(foundAt({2, 4, 0}), &hand);
    EXPECT_EQ(foundAt({1, 4, 0}), nullptr);
    EXPECT_EQ(foundAt({0, 4, 0}), &torso) << "the bone left alone stays";

    // Only the parent moves, and the children keep their local poses. The hand's expected place is
    // (2, 4, 0) + (0, 1, 0) = (2, 5, 0).
    actor.SetPosition({0, 1, 0});
    StepPhysics(1);
    EXPECT_EQ(foundAt({2, 5, 0}), &hand);
    EXPECT_EQ(foundAt({0, 5, 0}), &torso);

    // The shape moves one unit in z while its node stays put. With radius 0.2 it no longer reaches
    // the probe at the node's position, which is why that query must now come back empty.
    hand.GetComponent<SphereCollider>()->center = {0, 0, 1};  // the field itself, no setter
    StepPhysics(1);
    EXPECT_EQ(foundAt({2, 5, 1}), &hand);
    EXPECT_EQ(foundAt({2, 5, 0}), nullptr);

    // The centre is still at z = 1, so radius 0.5 reaches down to z = 0.5 and covers the probe at
    // 0.6. The old radius of 0.2 stopped at 0.8, so a compound left as it was would fail here.
    hand.GetComponent<SphereCollider>()->SetRadius(0.5f);  // a new size rebuilds the compound
    StepPhysics(1);
    EXPECT_EQ(foundAt({2, 5, 0.6f}), &hand);
}

TEST_F(RigidbodyTest, BodyTurnsAboutTheRealCentreOfMass) {
    // One sphere far from the body's node: the centre of mass is the sphere's centre, so a push through
    // it must not spin the body, and free fall keeps it unturned.
    Node& holder = scene.CreateNode("Holder");
    holder.SetPosition({0, 10, 0});
    Rigidbody& body = Body(holder);
    body.SetUseGravity(false);
    Sphere("Ball", {3, 10, 0}, 0.5f, 0, &holder);
    StepPhysics(1);
    ExpectNear(body.WorldCenterOfMass(), {3, 10, 0});
    // The impulse goes through the centre of mass, which is 3 units from the holder. Were the body
    // to turn about its node instead, the same push would have a long lever and spin it.
    body.AddForce({0, 0, 5}, ForceMode::Impulse);
    StepPhysics(25);
    ExpectNear(body.AngularVelocity(), vec3(0), 1e-4f);
    EXPECT_LT(Angle(holder.Rotation(), kQuatIdentity), 0.01f);
    // An impulse of 5 on a mass of 1 gives 5 units per second, so 25 steps of 0.02 s cover 2.5.
    // The holder travels just as far as the ball only because the body does not turn.
    EXPECT_NEAR(holder.Position().z, 5.0f * 25 * kStep, 1e-3f);
}

// A body held to its plane (linear factor (1, 1, 0), angular (0, 0, 1)) keeps z and turns only about z,
// whatever shoves it: pushes and twists out of the plane, velocities set directly, a landing on a slope
// that falls away in depth, and a compound whose mass sits off the plane so its axes are tilted.
TEST_F(RigidbodyTest, APlanarBodyStaysInItsPlaneWhateverShovesIt) {
    Node& slope = Box("Slope", {0, -0.5f, 0}, {20, 1, 20});
    // The tilt about x makes contacts push in depth, and the tilt about z makes them push
    // sideways, so the landing shoves the body both out of its plane and along it.
    slope.SetRotation(glm::quat(glm::radians(vec3(25, 0, 10))));
    Node& actor = scene.CreateNode("Actor");
    actor.SetPosition({0, 2, 0});
    Rigidbody& body = Body(actor);
    body.SetLinearFactor({1, 1, 0});
    body.SetAngularFactor({0, 0, 1});
    Box("Torso", {0, 2, 0}, {0.3f, 0.8f, 0.3f}, 0, &actor);
    Sphere("HandFront", {0.3f, 2.2f, -0.3f}, 0.1f, 0, &actor);
    Box("FootBack", {-0.2f, 1.5f, 0.25f}, {0.2f, 0.1f, 0.1f}, 0, &actor);
    StepPhysics(1);
    // The limbs sit at different depths, so the centre of mass need not be at z = 0. Its starting
    // depth is recorded and used as the reference.
    float z = body.WorldCenterOfMass().z;

    body.AddForce({3, 0, 40}, ForceMode::Impulse);
    body.AddForceAtPosition({0, 0, 30}, {0.3f, 2.5f, 0}, ForceMode::Impulse);  // a twist about x and y
    // Velocities set directly must obey the factors as well as forces do: of this spin only the
    // part about z may remain.
    body.SetAngularVelocity({200, 300, 90});
    StepPhysics(10);
    body.SetVelocity({1, 0, 5});
    StepPhysics(200);  // falls, lands on the tilted slope, tumbles

    EXPECT_NEAR(body.WorldCenterOfMass().z, z, 1e-4f);
    EXPECT_NEAR(body.Velocity().z, 0, 1e-4f);
    vec3 forward = actor.Rotation() * vec3(0, 0, 1);  // stays +z while it turns only about z
    EXPECT_NEAR(forward.z, 1, 1e-4f);
    // A body frozen in place would satisfy the checks above, so this one asks for some sideways
    // speed or turn.
    EXPECT_GT(std::abs(body.Velocity().x) + Angle(actor.Rotation(), kQuatIdentity), 0.01f)
        << "it still moves and turns in its plane";
}

TEST_F(RigidbodyTest, GravityFlagVelocityAndDrag) {
    Node& node = Sphere("Ball", {0, 0, 0}, 0.5f);
    Rigidbody& body = Body(node);
    body.SetUseGravity(false);
    body.SetVelocity({0, 10, 0});
    // 50 steps of 0.02 s make one second, so with gravity off and no drag the ball covers its full
    // 10 units.
    StepPhysics(50);
    EXPECT_NEAR(node.Position().y, 10.0f, 1e-3f) << "10 units per second of physics time";
    EXPECT_NEAR(node.Position().x, 0.0f, 1e-6f);

    body.SetDrag(2);
    body.SetVelocity({1, 0, 0});
    StepPhysics(1);
    // Drag divides the speed by 1 + drag * step: 1 / 1.04 = 0.9615. Multiplying by 1 - drag * step
    // would give 0.96, and the tolerance is tight enough to tell the two apart.
    EXPECT_NEAR(body.Velocity().x, 1.0f / (1 + 2 * kStep), 1e-4f);
    EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-6f);

    body.SetUseGravity(true);
    body.SetDrag(0);
    body.SetVelocity({0, 0, 0});
    StepPhysics(1);
    EXPECT_NEAR(body.Velocity().y, -9.81f * kStep, 1e-4f);
}

TEST_F(RigidbodyTest, ExplosionPushesAwayWithLinearFalloffAndNothingBeyondItsRadius) {
    struct Case {
        vec3 position;
        ForceMode mode;
        // The falloff is measured to the ball's surface, not its centre: at 2.5 with radius 0.5
        // the distance is 2, so the speed is 10 * (1 - 0.2) = 8. Force mode also multiplies by the
        // step, giving 2 * 0.02 = 0.04. At 11 the nearest point is 10.5 away, outside the radius,
        // so nothing happens.
        float expectedSpeed;  // mass 1, radius 10, strength 10, nearest point 0.5 closer than the centre
    };
    const Case cases[] = {
        {{2.5f, 0, 0}, ForceMode::Impulse, 10 * (1 - 2.0f / 10)},
        {{0, 0, 6.5f}, ForceMode::Impulse, 10 * (1 - 6.0f / 10)},
        {{0, -8.5f, 0}, ForceMode::Force, 10 * (1 - 8.0f / 10) * kStep},
        {{0, 11, 0}, ForceMode::Impulse, 0},
    };
    for (const Case& c : cases) {
        Node& node = Sphere("Ball", c.position, 0.5f);
        Rigidbody& body = Body(node);
        body.SetUseGravity(false);
        body.AddExplosionForce(10, {0, 0, 0}, 10, 0, c.mode);
        StepPhysics(1);
        vec3 v = body.Velocity();
        EXPECT_NEAR(glm::length(v), c.expectedSpeed, 1e-3f) << c.position.x << "," << c.position.y;
        // A ball that was not pushed has zero velocity and so no direction to compare.
        if (c.expectedSpeed > 0) ExpectNear(Normalize(v), Normalize(c.position), 1e-4f);
        // Removed at once, so that each case has its ball alone in the scene.
        scene.DestroyImmediate(node);
    }
}

TEST_F(RigidbodyTest, UpwardsModifierLiftsThePush) {
    Node& node = Sphere("Ball", {3, 0, 0}, 0.5f);
    Rigidbody& body = Body(node);
    body.SetUseGravity(false);
    // With the blast point lowered to (0, -1, 0), the direction to the ball is (3, 1, 0): mostly
    // sideways with a clear lift, which the two checks below look for.
    body.AddExplosionForce(10, {0, 0, 0}, 10, 1, ForceMode::Impulse);
    StepPhysics(1);
    EXPECT_GT(body.Velocity().y, 0.5f) << "the explosion acts from 1 unit lower";
    EXPECT_GT(body.Velocity().x, 0.0f);
}

TEST_F(RigidbodyTest, MoreContactsThanTheWorldReservesStillSimulate) {
    // 160 balls on the floor and against each other: more contact pairs than the pools made with the
    // world hold, so the rest come from the allocator.
    Floor();
    std::vector<Node*> balls;
    // Balls of diameter 0.3 stand 0.3 apart, so neighbours in a row touch from the start. 64 go in
    // a row, which gives two full rows and a third of 32, stacked 0.35 apart.
    for (int i = 0; i < 160; ++i) {
        balls.push_back(
            &Sphere("Ball", {-9.5f + 0.3f * float(i % 64), 0.2f + 0.35f * float(i / 64), 0}, 0.15f));
        Body(*balls.back());
    }
    StepPhysics(60);
    // A ball resting on the floor has its centre at 0.15, so 0.1 allows slight sinking but not a
    // fall through.
    for (Node* ball : balls) EXPECT_GT(ball->Position().y, 0.1f) << "nothing falls through the floor";
}

TEST_F(RigidbodyTest, IgnoredLayerPairsPassThroughEachOther) {
    Physics::IgnoreLayerCollision(8, 9);
    Floor(8);
    Node& ghost = Box("Ghost", {-2, 1, 0}, {1, 1, 1}, 9);
    // Layer 10 is not part of the ignored pair, so this box shows that the floor still stops
    // others while the ghost drops through it.
    Node& solid = Box("Solid", {2, 1, 0}, {1, 1, 1}, 10);
    Body(ghost);
    Body(solid);
    StepPhysics(100);
    EXPECT_LT(ghost.Position().y, -2.0f);
    EXPECT_NEAR(solid.Position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, TwoIdenticalRunsEndInTheSamePoses) {
    // Each call builds its own backend, engine and scene, so nothing can carry over from the first
    // run to the second except state held outside them.
    auto run = [] {
        HeadlessBackend backend;
        Engine engine(backend);
        Scene& scene = engine.CreateScene("Run");
        Node& floor = scene.CreateNode("Floor");
        floor.SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {20, 1, 4};
        std::vector<Node*> nodes;
        for (int i = 0; i < 8; ++i) {
            Node& n = scene.CreateNode("Crate");
            // Small offsets in x and z, together with the tilts below, make the stack topple and
            // collide in many ways, so a change in contact order would show up in the final poses.
            n.SetPosition({0.3f * float(i % 3) - 0.3f, 0.6f + 1.1f * float(i), 0.1f * float(i % 2)});
            n.SetLocalEulerAngles({float(i) * 7, float(i) * 13, float(i) * 3});
            if (i % 2)
                n.AddComponent<SphereCollider>().radius = 0.4f;
            else
                n.AddComponent<BoxCollider>().size = {0.8f, 0.6f, 0.7f};
            n.AddComponent<Rigidbody>();
            nodes.push_back(&n);
        }
        // Five seconds in frames of 1/60 s, which differ from the 0.02 s physics step, so the way
        // frames are divided into steps has to repeat as well.
        for (int i = 0; i < 300; ++i) engine.Step(1.0f / 60.0f);
        std::uint64_t hash = 1469598103934665603ull;
        for (Node* n : nodes) {
            float values[7] = {n->Position().x, n->Position().y, n->Position().z, n->Rotation().w,
                               n->Rotation().x, n->Rotation().y, n->Rotation().z};
            unsigned char bytes[sizeof values];
            // The raw bytes are hashed, not rounded values, so a difference in the last bit of one
            // float changes what goes into the hash.
            std::memcpy(bytes, values, sizeof values);
            for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
        }
        return hash;
    };
    std::uint64_t first = run();
    EXPECT_EQ(first, run());
}

TEST_F(RigidbodyTest, RoutinesWaitingForThePhysicsStepSeeTheNewPose) {
    // Records the target's height after each of three physics steps. The target is not owned and
    // must be set before the first step, since the routine reads it when it resumes.
    struct Watcher : Behaviour {
        Node* target = nullptr;
        std::vector<float> heights;
        Routine Watch() {
            for (int i = 0; i < 3; ++i) {
                co_await WaitForPhysicsStep{};
                heights.push_back(target->Position().y);
            }
        }
    };
    Node& ball = Sphere("Ball", {0, 5, 0}, 0.5f);
    Body(ball);
    auto& watcher = scene.CreateNode("Watcher").AddComponent<Watcher>();
    watcher.target = &ball;
    watcher.StartRoutine(watcher.Watch());
    StepPhysics(3);
    ASSERT_EQ(watcher.heights.size(), 3u);
    // The ball starts at 5, so a first reading below that means the step had already written the
    // new pose to the node when the routine resumed. The second reading shows that it waited for
    // another step.
    EXPECT_LT(watcher.heights[0], 5.0f);
    EXPECT_LT(watcher.heights[1], watcher.heights[0]);
}

TEST_F(RigidbodyTest, CollidersJoinAndLeaveBodiesAsNodesActivate) {
    Floor();
    Node& actor = scene.CreateNode("Actor");
    actor.SetPosition({0, 2, 0});
    Rigidbody& body = Body(actor, true);
    Node& arm = Box("Arm", {2, 2, 0}, {1, 0.2f, 0.2f}, 0, &actor);
    StepPhysics(1);
    EXPECT_EQ(arm.GetComponent<Collider>()->AttachedRigidbody(), &body);
    EXPECT_EQ(scene.GetSystem<PhysicsWorld>()->ObjectCount(), 2);  // floor and the body

    // No step is taken between switching the arm and querying, so activation must take effect at
    // once, in both directions.
    arm.SetActive(false);
    Collider* found[2] = {};
    EXPECT_EQ(Physics::OverlapSphere(scene, {2, 2, 0}, 0.3f, found), 0);
    arm.SetActive(true);
    EXPECT_EQ(Physics::OverlapSphere(scene, {2, 2, 0}, 0.3f, found), 1);

    // Without its body the arm becomes static where it is.
    scene.Destroy(body);
    StepPhysics(1);
    EXPECT_EQ(arm.GetComponent<Collider>()->AttachedRigidbody(), nullptr);
    EXPECT_EQ(Physics::OverlapSphere(scene, {2, 2, 0}, 0.3f, found), 1);
}

TEST_F(RigidbodyTest, ABodyActiveAgainStartsAtRestFromItsNodesPoseInItsCurrentMode) {
    Floor();
    struct Case {
        const char* name;
        bool kinematicWhileInactive;  // a mode set while out of the world holds when it comes back
        float x;
    };
    for (Case c : {Case{"dynamic", false, -4}, Case{"made kinematic while inactive", true, 4}}) {
        SCOPED_TRACE(c.name);
        Node& box = Box(c.name, {c.x, 5, 0}, {1, 1, 1});
        Rigidbody& body = Body(box);
        // Spin is added to the fall so that the body has both kinds of velocity to lose when it
        // leaves the world.
        body.SetAngularVelocity({0, 0, 90});
        StepPhysics(10);
        ASSERT_LT(body.Velocity().y, -1.0f);

        box.SetActive(false);
        ExpectNear(body.Velocity(), vec3(0));  // out of the world while inactive
        quat turned = glm::angleAxis(0.5f, vec3(0, 1, 0));
        box.SetPositionAndRotation({c.x, 3, 0}, turned);
        if (c.kinematicWhileInactive) body.SetKinematic(true);
        // Steps taken while the body is inactive must neither move the box nor overwrite the pose
        // just given to it.
        StepPhysics(2);
        ExpectNear(box.Position(), {c.x, 3, 0});
        box.SetActive(true);

        // Checked before another step runs: the old fall and spin are gone at activation itself,
        // and the body already stands at the pose its node was given while inactive.
        ExpectNear(body.Velocity(), vec3(0), 1e-6f);
        ExpectNear(body.AngularVelocity(), vec3(0), 1e-6f);
        ExpectNear(body.WorldCenterOfMass(), {c.x, 3, 0}, 1e-5f);
        StepPhysics(1);
        // A kinematic body gains no speed, while a dynamic one gains a single step of gravity,
        // about -0.196. Leftover speed from before would show as a much larger value.
        float fallen = c.kinematicWhileInactive ? 0.0f : -9.81f * kStep;
        EXPECT_NEAR(body.Velocity().y, fallen, 1e-3f) << "one step from rest";
        ExpectNear(body.AngularVelocity(), vec3(0), 1e-4f);
        EXPECT_NEAR(Angle(box.Rotation(), turned), 0.0f, 0.01f);
    }
}

TEST_F(RigidbodyTest, AColliderChangedWhileDisabledComesBackInItsNewShape) {
    struct Case {
        const char* name;
        bool inBody;
        // A plain function pointer, so the lambdas used for it must stay without captures.
        void (*change)(Node&);
    };
    auto setSize = [](Node& n) { n.GetComponent<BoxCollider>()->SetSize(vec3(4)); };
    auto sizeField = [](Node& n) { n.GetComponent<BoxCollider>()->size = vec3(4); };
    auto rescale = [](Node& n) { n.SetLocalScale(vec3(4)); };
    const Case cases[] = {
        {"static, setter", false, setSize},   {"static, field", false, sizeField},
        {"static, scale", false, rescale},    {"in a body, setter", true, setSize},
        {"in a body, field", true, sizeField}, {"in a body, scale", true, rescale},
    };
    float x = -18;  // far enough apart for grown boxes not to meet
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Added before use, so the boxes stand at -12, -6 and so on up to 18. At size 4 each
        // reaches 2 units to either side, which leaves a gap of 2.
        x += 6;
        Node* parent = nullptr;
        if (c.inBody) {
            parent = &scene.CreateNode("Actor");
            parent->SetPosition({x, 2, 0});
            Body(*parent, true);
        }
        Node& box = Box("Box", {x, 2, 0}, vec3(1), 0, parent);
        auto& collider = *box.GetComponent<BoxCollider>();
        StepPhysics(1);
        Collider* found[2] = {};
        // The probe 1.5 from the centre tells the sizes apart: a unit box ends at 0.5 and misses
        // it, while a box of size 4 ends at 2 and covers it.
        EXPECT_EQ(Physics::OverlapSphere(scene, {x + 1.5f, 2, 0}, 0.1f, found), 0);

        collider.SetEnabled(false);
        c.change(box);
        // This step passes while the collider is out of the world, so the change has to be picked
        // up when it comes back, even for a bare field write that calls no setter.
        StepPhysics(1);
        collider.SetEnabled(true);
        StepPhysics(1);
        vec3 min, max;
        collider.WorldBounds(min, max);
        EXPECT_NEAR(max.x - min.x, 4.0f, 0.01f);
        EXPECT_EQ(Physics::OverlapSphere(scene, {x + 1.5f, 2, 0}, 0.1f, found), 1);
    }
}

TEST_F(RigidbodyTest, TeleportingAKinematicBodyNeverLaunchesWhatItLandsOn) {
    Floor();
    Node& ball = Sphere("Ball", {0, 0.5f, 0}, 0.5f);
    Rigidbody& ballBody = Body(ball);
    Node& actor = Box("Actor", {8, 0.5f, 0}, {1, 1, 1});
    Body(actor, true);
    StepPhysics(20);
    // The actor's near face is now at x = 0.4 and the ball reaches to 0.5. Taken as motion, the
    // jump of 7.1 units in one step would hit the ball at hundreds of units per second.
    actor.SetPosition({0.9f, 0.5f, 0});  // back to a start that overlaps the ball by 0.1
    StepPhysics(1);
    EXPECT_LT(glm::length(ballBody.Velocity()), 6.0f) << "pushed out, not hit at 400 m/s";
    StepPhysics(50);
    // The ball's centre must stay on its own side of the actor's face at 0.4, and the lower bound
    // shows it was only eased out, not thrown across the floor.
    EXPECT_LT(ball.Position().x, 0.41f);
    EXPECT_GT(ball.Position().x, -3.0f);
}

TEST_F(RigidbodyTest, PhysicsComponentsAreRegisteredWithTheirFields) {
    // Collects field names in the order they are visited and ignores the values.
    struct Names final : FieldVisitor {
        std::vector<std::string> names;
        void Field(std::string_view name, void*, const FieldType&) override { names.emplace_back(name); }
    };
    struct Case {
        const char* type;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"Rigidbody",
         {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "linearFactor", "angularFactor"}},
        {"BoxCollider", {"center", "size"}},
        {"SphereCollider", {"center", "radius"}},
        {"CapsuleCollider", {"center", "radius", "height", "direction"}},
        {"Cloth",
         {"size", "resolutionX", "resolutionY", "mass", "stretchStiffness", "bendStiffness", "damping",
          "useGravity"}},
    };
    for (const Case& c : cases) {
        const ComponentType* type = ComponentRegistry::Find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        std::unique_ptr<Component> made = type->Create();
        ASSERT_NE(made, nullptr) << c.type;
        Names names;
        type->VisitFields(*made, names);
        // Whole lists are compared, so a field that is missing, extra, renamed or out of order
        // fails the test.
        EXPECT_EQ(names.names, c.fields) << c.type;
    }
    // The base type is registered so that other types can be matched against it, but it cannot be
    // created by itself.
    const ComponentType* collider = ComponentRegistry::Find("Collider");
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->CanCreate());
    EXPECT_TRUE(ComponentRegistry::Find("SphereCollider")->Is(*collider));

    // Copying values between live colliders reshapes the copy.
    Node& a = Sphere("A", {0, 0, 0}, 2);
    Node& b = Sphere("B", {10, 0, 0}, 0.1f);
    ASSERT_TRUE(
        ComponentRegistry::CopyValues(*a.GetComponent<SphereCollider>(), *b.GetComponent<SphereCollider>()));
    // Called after the copy so that the live collider takes up its new radius. With radius 2 the
    // sphere at x = 10 reaches 12 and covers the probe at 11.9; with its old 0.1 it ended at 10.1.
    b.GetComponent<SphereCollider>()->OnValidate();
    Collider* found[2] = {};
    EXPECT_EQ(Physics::OverlapSphere(scene, {11.9f, 0, 0}, 0.05f, found), 1);
}

}  // namespace
}  // namespace limber::testing
