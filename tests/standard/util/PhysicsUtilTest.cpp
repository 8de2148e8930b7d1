/*
 * Runs a collision detector, a goal flag and a billboard in a live test scene, built in code at
 * first and loaded from JSON text in the last test. Detectors and flags are set up before they go
 * live, then either stepped frame by frame or queried directly. The detector's two events feed
 * tallies in the fixture, which the tests compare with the number of frames stepped. The flag and
 * content tests step physics and look at where the bodies end up.
 */
#include <vector>

#include "platform/assets/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "standard/util/Billboard.h"
#include "standard/util/CollisionDetector.h"
#include "standard/util/GoalFlag.h"
#include "tests/platform/physics/PhysicsFixture.h"
#include "tests/support/MainCamera.h"

namespace limber::testing {
namespace {

using namespace platform;
using standard::Billboard;
using standard::CollisionDetector;
using standard::CollisionDetectorShape;
using standard::GoalFlag;

class CollisionDetectorTest : public PhysicsFixture {
protected:
    // A detector made the way content makes it: settings first, then the node goes live.
    CollisionDetector& Detector(CollisionDetectorShape shape, vec3 size, float radius, LayerMask mask,
                                int resultLength = 5) {
        Node& node = scene.CreateNode("Detector");
        node.SetActive(false);
        auto& d = node.AddComponent<CollisionDetector>();
        d.shape = shape;
        d.size = size;
        d.radius = radius;
        d.layerMask = mask;
        d.resultLength = resultLength;
        // Each event gets exactly one listener here, and the listener count test relies on that.
        // Both lambdas write to the fixture's tallies; GoogleTest makes a new fixture for each
        // test, so the tallies start empty.
        d.OnDetectCollision += [this](Node* n) { reported.push_back(n); };
        d.OnDetectNothing += [this] { ++nothing; };
        node.SetActive(true);
        return d;
    }
    std::vector<Node*> reported;
    int nothing = 0;
};

TEST_F(CollisionDetectorTest, MaskZeroFindsNothingAndSaysSoEveryFrame) {
    Sphere("Target", {0, 0, 0}, 0.5f);
    // A size of 2 reaches 1 to each side of the origin, so the sphere is well inside the box and
    // only the zero mask keeps it from being found. The event for nothing repeats each frame, so 3
    // steps give 3 calls.
    auto& d = Detector(CollisionDetectorShape::Box, vec3(2), 0, 0);
    Step(3);
    EXPECT_EQ(nothing, 3);
    EXPECT_TRUE(reported.empty());
    EXPECT_FALSE(d.DetectedCollision());
    EXPECT_FALSE(d.DetectPlayer());
}

TEST_F(CollisionDetectorTest, ReportsAtMostResultLengthCollidersPerFrame) {
    Sphere("A", {0, 0, 0}, 0.2f);
    Sphere("B", {0.5f, 0, 0}, 0.2f);
    Sphere("C", {-0.5f, 0, 0}, 0.2f);
    // All three spheres overlap the box, but there is room for only two results, so 2 frames of 2
    // reports make 4. Which two are found is left open; the test asks only that the first frame's
    // reports are different nodes.
    auto& d = Detector(CollisionDetectorShape::Box, vec3(2), 0, kAllLayers, 2);
    // The result array has its full length before any frame is stepped.
    ASSERT_EQ(d.CollisionResults().size(), 2u);
    Step(2);
    EXPECT_EQ(reported.size(), 4u);
    EXPECT_NE(reported[0], reported[1]);
    EXPECT_EQ(nothing, 0);
    EXPECT_TRUE(d.DetectPlayer());
    EXPECT_TRUE(d.DetectedCollision());

    // Clear takes effect without a step: the flag drops and the result slots turn null at once.
    d.Clear();
    EXPECT_FALSE(d.DetectedCollision());
    for (Collider* c : d.CollisionResults()) EXPECT_EQ(c, nullptr);

    // Everything leaves: one frame of nothing clears detectPlayer.
    for (const char* name : {"A", "B", "C"}) scene.Find(name)->SetActive(false);
    Step(1);
    EXPECT_EQ(nothing, 1);
    EXPECT_FALSE(d.DetectPlayer());
}

TEST_F(CollisionDetectorTest, SphereRadiusScalesWithWorldScaleX) {
    Sphere("Target", {1.5f, 0, 0}, 0.1f);
    auto& d = Detector(CollisionDetectorShape::Sphere, vec3(0), 1, kAllLayers);
    struct Case {
        vec3 scale;
        bool found;
    };
    // The target spans x from 1.4 to 1.6. A radius of 1 stops short of it, and scaling y changes
    // nothing. A scale x of 2 gives a reach of 2 and finds it, as does -2, because the sign is
    // dropped.
    for (const Case& c : {Case{{1, 1, 1}, false}, Case{{2, 1, 1}, true}, Case{{1, 2, 1}, false},
                          Case{{-2, 1, 1}, true}}) {
        // No frame is stepped between the scale change and the query, so DetectCollision has to
        // work from the node's current transform.
        d.GetNode().SetLocalScale(c.scale);
        EXPECT_EQ(d.DetectCollision(), c.found) << c.scale.x << "," << c.scale.y;  // mirrored: same radius
    }
    // Scaling affects the query only; the radius setting itself keeps its unscaled value.
    EXPECT_EQ(d.Radius(), 1.0f);
}

TEST_F(CollisionDetectorTest, BoxFollowsTheNodesPlacementRotationAndScale) {
    Sphere("Target", {3, 1.0f, 0}, 0.1f);
    // With the offset of 1 the unscaled box covers x from 0.5 to 1.5, short of the target at 3.
    // Scale 3 stretches both offset and length, giving 1.5 to 4.5 at the node's height of 1, which
    // is also the target's.
    auto& d = Detector(CollisionDetectorShape::Box, {1, 0.2f, 0.2f}, 0, kAllLayers);
    d.centerOffset = {1, 0, 0};
    Node& node = d.GetNode();
    node.SetPosition({0, 1, 0});
    EXPECT_FALSE(d.DetectCollision());
    node.SetLocalScale({3, 1, 1});  // centre at x = 3, box 3 long
    EXPECT_TRUE(d.DetectCollision());
    // A quarter turn about z swings the offset centre from beside the node to straight above it,
    // at x = 0, so the box leaves the target. This fails if the offset is not rotated with the
    // node.
    node.SetRotation(Euler(0, 0, 90));
    EXPECT_FALSE(d.DetectCollision());
}

TEST_F(CollisionDetectorTest, PointTests) {
    // Size 2 around x = 10 covers 9 to 11 in x and -1 to 1 in y and z. The three flags choose
    // which axes count. The zero mask has no bearing here, since these calls take points and not
    // colliders.
    auto& d = Detector(CollisionDetectorShape::Box, {2, 2, 2}, 0, 0);
    Node& node = d.GetNode();
    node.SetPosition({10, 0, 0});
    // Only y is checked: any x and z pass.
    EXPECT_TRUE(d.CheckInsideDetector({-500, 0.5f, 900}, false, true, false));
    EXPECT_FALSE(d.CheckInsideDetector({10, 1.5f, 0}, false, true, false));
    EXPECT_TRUE(d.CheckInsideDetector({11, 1, -1}, true, true, true)) << "bounds are inside";
    EXPECT_FALSE(d.CheckInsideDetector({11.01f, 0, 0}, true, true, true));

    // A point exactly on a face: inside for the detector's own test, outside for a box collider's.
    Node& boxNode = Box("Box", {10, 0, 0}, {2, 2, 2});
    auto& box = *boxNode.GetComponent<BoxCollider>();
    vec3 onFace{11, 0, 0};
    EXPECT_TRUE(d.PointInOABB(onFace, true, true, true));
    // The collider fills the same space as the detector, so the differing answers come from the
    // comparison alone: this overload leaves out the faces that the detector's own test includes.
    EXPECT_FALSE(CollisionDetector::PointInOABB(onFace, box));
    EXPECT_TRUE(CollisionDetector::PointInOABB({10.99f, 0.99f, -0.99f}, box));
    // The point lies (1, 1) from the centre. Seen from axes turned by 45 degrees that is about
    // (1.41, 0): beyond the half size of 1 along x, yet in the middle along y. Hence it fails with
    // all axes and passes with y alone.
    node.SetRotation(Euler(0, 0, 45));
    EXPECT_FALSE(d.PointInOABB({11, 1, 0}, true, true, true)) << "in the detector's rotated space";
    EXPECT_TRUE(d.PointInOABB({11, 1, 0}, false, true, false));
}

TEST_F(CollisionDetectorTest, ListenerNumberCountsEveryListener) {
    auto& d = Detector(CollisionDetectorShape::Box, vec3(1), 0, 0);
    EXPECT_EQ(CollisionDetector::GetListenerNumber(d.OnDetectCollision), 1);
    // Adding a listener returns a token, and removal goes by that token, so the fixture's own
    // listener stays.
    ActionToken token = d.OnDetectCollision += [](Node*) {};
    EXPECT_EQ(CollisionDetector::GetListenerNumber(d.OnDetectCollision), 2);
    d.OnDetectCollision -= token;
    EXPECT_EQ(CollisionDetector::GetListenerNumber(d.OnDetectCollision), 1);
    EXPECT_EQ(CollisionDetector::GetListenerNumber(d.OnDetectNothing), 1);
}

class GoalFlagTest : public PhysicsFixture {};

TEST_F(GoalFlagTest, InitAfterTouchPutsEveryPieceBackUprightAndFrozen) {
    Floor();
    Node& flagNode = scene.CreateNode("Flag");
    flagNode.SetActive(false);
    flagNode.SetPosition({0, 0, 0});
    Node& blocksNode = scene.CreateNode("Blocks", &flagNode);
    std::vector<Node*> pieces;
    for (int i = 0; i < 3; ++i) {
        Node& block = Box("Block", {0.6f * float(i) - 0.6f, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, 0, &blocksNode);
        Body(block, true);
        pieces.push_back(&block);
    }
    Node& pillar = Box("Pillar", {0, 0.5f, 0}, {0.3f, 1, 0.3f}, 0, &flagNode);
    Rigidbody& pillarBody = Body(pillar, true);
    pieces.push_back(&pillar);
    auto& flag = flagNode.AddComponent<GoalFlag>();
    flag.blockParent = &blocksNode;
    flag.pillars = {&pillarBody};
    // The capture has to start before activation, because the flag logs its message as it goes
    // live.
    LogCapture log;
    flagNode.SetActive(true);
    EXPECT_TRUE(log.Contains("GoalFlag"));
    // The test never fills blocks; on activation the flag gathers them from the three children of
    // blockParent.
    ASSERT_EQ(flag.blocks.size(), 3u);
    std::vector<vec3> start;
    for (Node* p : pieces) start.push_back(p->LocalPosition());

    flag.Touch();
    StepPhysics(30);
    for (Node* p : pieces) {
        // The push is toward positive z, and the pieces must have stopped being kinematic for it
        // to move them.
        EXPECT_GT(p->Position().z, 0.1f) << p->Name() << ": blown away from the point behind the flag";
        EXPECT_FALSE(p->GetComponent<Rigidbody>()->IsKinematic());
    }

    flag.Init();
    // Stepping on after Init shows that the pieces stay put as well as return. Any piece still
    // simulated would fall or drift, and the comparisons below are exact, with no tolerance.
    StepPhysics(30);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]->LocalPosition(), start[i]);
        EXPECT_EQ(pieces[i]->LocalRotation(), kQuatIdentity);
        EXPECT_TRUE(pieces[i]->GetComponent<Rigidbody>()->IsKinematic());
    }
}

class BillboardTest : public PhysicsFixture {};

TEST_F(BillboardTest, FacesTheWayTheMainCameraLooks) {
    Node& camera = limber::testing::MakeMainCamera(scene, {0, 2, -10}).GetNode();
    camera.SetRotation(Euler(20, 30, 0));
    Node& sign = scene.CreateNode("Sign");
    sign.SetPosition({3, 1, 4});
    auto& billboard = sign.AddComponent<Billboard>();
    EXPECT_EQ(Billboard::MainCamera(), &camera);
    Step(1);
    // The sign copies the camera's orientation and does not turn toward its position. Direction is
    // a separate value: the unit vector from camera to sign, here (3, -1, 14) normalized.
    ExpectNear(sign.Forward(), camera.Forward(), 1e-5f);
    ExpectNear(sign.Up(), camera.Up(), 1e-4f);
    ExpectNear(billboard.Direction(), Normalize(sign.Position() - camera.Position()), 1e-6f);

    // The camera moves; the sign keeps facing its way.
    camera.SetRotation(Euler(0, -45, 0));
    Step(1);
    ExpectNear(sign.Forward(), camera.Forward(), 1e-5f);
}

TEST_F(BillboardTest, WithoutAMainCameraNothingMoves) {
    scene.CreateNode("Tagged").SetTag("MainCamera");  // the tag alone does not make a camera
    Node& sign = scene.CreateNode("Sign");
    // A starting turn of 10 degrees tells an untouched sign from one that was reset to no
    // rotation.
    sign.SetRotation(Euler(0, 10, 0));
    sign.AddComponent<Billboard>();
    Step(1);
    EXPECT_EQ(Billboard::MainCamera(), nullptr);
    EXPECT_LT(Angle(sign.Rotation(), Euler(0, 10, 0)), 1e-3f);
}

class ContentPhysicsTest : public PhysicsFixture {};

TEST_F(ContentPhysicsTest, StagePiecesLoadFromContentAndWork) {
    // References starting with @ are paths below the root, and a part after the colon picks a
    // component on that node. Detector names Flag before Flag appears in the text, so references
    // can be bound only once their targets exist.
    const char* text = R"({
        "name": "Stage",
        "children": [
            { "name": "Floor", "position": [0, -0.5, 0],
              "components": [ { "type": "BoxCollider", "size": [20, 1, 4] } ] },
            { "name": "Ball", "position": [0, 3, 0],
              "components": [ { "type": "SphereCollider", "radius": 0.5 },
                              { "type": "Rigidbody", "mass": 2, "drag": 0.1 } ] },
            { "name": "Detector", "position": [0, 0.1, 0],
              "components": [ { "type": "CollisionDetector", "shape": "Sphere", "radius": 0.3,
                                "layerMask": 1, "resultLength": 3,
                                "OnDetectNothing": { "target": "@Flag:GoalFlag", "method": "Init" } } ] },
            { "name": "Flag",
              "components": [ { "type": "GoalFlag", "blockParent": "@Flag/Blocks",
                                "pillars": ["@Flag/Pillar:Rigidbody"] } ],
              "children": [
                  { "name": "Blocks", "children": [
                      { "name": "Block", "position": [5, 1, 0],
                        "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody", "isKinematic": true } ] } ] },
                  { "name": "Pillar", "position": [5, 0.5, 0],
                    "components": [ { "type": "CapsuleCollider", "radius": 0.2, "height": 1 },
                                    { "type": "Rigidbody", "isKinematic": true } ] } ] }
        ]
    })";
    LogCapture log;
    Result<Node*> loaded = ContentLoader::LoadTree("test/Stage.json", text, scene);
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
    Node& root = *loaded.Value();
    EXPECT_TRUE(log.Contains("GoalFlag"));
    auto* flag = root.Find("Flag")->GetComponent<GoalFlag>();
    ASSERT_EQ(flag->blocks.size(), 1u);
    ASSERT_EQ(flag->pillars.size(), 1u);
    EXPECT_EQ(&flag->pillars[0]->GetNode(), root.Find("Flag/Pillar"));

    auto* detector = root.Find("Detector")->GetComponent<CollisionDetector>();
    int floorReports = 0;
    // Only the floor is counted, so reports of other nodes would not disturb the check.
    detector->OnDetectCollision += [&](Node* n) { floorReports += n == root.Find("Floor"); };
    detector->OnDetectNothing += [] {};
    EXPECT_EQ(CollisionDetector::GetListenerNumber(detector->OnDetectNothing), 2) << "bound and added";
    StepPhysics(1);
    EXPECT_EQ(floorReports, 1) << "the sphere detector reaches 0.2 into the floor";

    Node& ball = *root.Find("Ball");
    StepPhysics(150);
    // The floor's top is at 0.5 below its node plus half its height of 1, so at y = 0. The ball
    // falls from 3 and comes to rest with its centre one radius above that, at 0.5.
    EXPECT_NEAR(ball.Position().y, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(ball.GetComponent<Rigidbody>()->Mass(), 2.0f);
}

}  // namespace
}  // namespace limber::testing
