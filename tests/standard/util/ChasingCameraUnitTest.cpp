/*
 * Checks a camera rig of three nested nodes: the pivot follows a target, the anchor carries height
 * and angles, and the camera sits at an offset and distance from the anchor. Setters only store
 * values; the nodes take them over when a frame is stepped, so each test steps before it reads a
 * new placement. Init brings back the start settings and the start position.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "standard/util/ChasingCameraUnit.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ExpectNear.h"

namespace standard {
namespace {

using namespace platform;

class ChasingCameraUnitTest : public limber::testing::EngineFixture {
protected:
    // Pivot -> Anchor -> Camera, as stage content builds the rig; settings are set before creation.
    ChasingCameraUnit& MakeRig(vec3 at) {
        Node& pivot = scene.CreateNode("Rig");
        pivot.SetActive(false);
        // Position and settings are given while the pivot is inactive, because the rig takes its
        // start state from them.
        pivot.SetPosition(at);
        Node& anchor = scene.CreateNode("Anchor", &pivot);
        camNode = &scene.CreateNode("Camera", &anchor);
        camNode->AddComponent<Camera>();
        auto& rig = pivot.AddComponent<ChasingCameraUnit>();
        rig.initHeight = 1.5f;
        rig.initOffset = vec3(0.2f, 0, 0);
        rig.initLength = 8;
        rig.initAngles = vec3(10, 0, 0);
        pivot.SetActive(true);
        return rig;
    }
    Node* camNode = nullptr;
};

TEST_F(ChasingCameraUnitTest, PlacesAnchorAndCameraFromTheStartSettings) {
    ChasingCameraUnit& rig = MakeRig(vec3(1, 2, 3));
    EXPECT_EQ(rig.Cam(), camNode->GetComponent<Camera>());
    Step();
    Node& anchor = *rig.AnchorNode();
    limber::testing::ExpectNear(anchor.LocalPosition(), vec3(0, 1.5f, 0), 1e-5f);
    limber::testing::ExpectNear(anchor.LocalEulerAngles(), vec3(10, 0, 0), 1e-3f);
    // The length goes backwards along the anchor's z axis, so 8 gives z = -8, and x comes from the
    // offset.
    limber::testing::ExpectNear(camNode->LocalPosition(), vec3(0.2f, 0, -8), 1e-5f);
    limber::testing::ExpectNear(rig.GetNode().Position(), vec3(1, 2, 3), 1e-5f);
}

TEST_F(ChasingCameraUnitTest, FollowsOnlyTheChasedAxes) {
    ChasingCameraUnit& rig = MakeRig(vec3(0, 1, 0));
    rig.chaseAxis = ChaseAxis(true, false, true);
    Node& target = scene.CreateNode("Target");
    target.SetPosition(vec3(2, 0, 4));
    rig.SetTarget(&target);
    // Only the target's height changes. Since y is not chased, the rig keeps its own height of 1
    // each time.
    for (float y : {0.0f, 3.0f, 9.0f}) {
        target.SetPosition(vec3(2, y, 4));
        Step();
        SCOPED_TRACE(y);
        limber::testing::ExpectNear(rig.GetNode().Position(), vec3(2, 1, 4), 1e-5f);
    }
    // Without a target the rig stays where it was instead of returning to its start.
    rig.SetTarget(nullptr);
    target.SetPosition(vec3(-5, 0, 0));
    Step();
    limber::testing::ExpectNear(rig.GetNode().Position(), vec3(2, 1, 4), 1e-5f);
}

TEST_F(ChasingCameraUnitTest, ChangesShowAtTheEndOfTheFrameAndInitRestoresTheStart) {
    ChasingCameraUnit& rig = MakeRig(vec3(0, 0, 0));
    Step();
    rig.SetHeight(3);
    rig.SetOffset(vec3(0, 1, 0));
    rig.SetLength(2);
    rig.SetAngles(vec3(0, 90, 0));
    rig.GetNode().SetPosition(vec3(7, 7, 7));
    // Still the old height of 1.5, although 3 was set: no frame has ended since.
    limber::testing::ExpectNear(rig.AnchorNode()->LocalPosition(), vec3(0, 1.5f, 0), 1e-5f);
    Step();
    limber::testing::ExpectNear(rig.AnchorNode()->LocalPosition(), vec3(0, 3, 0), 1e-5f);
    limber::testing::ExpectNear(camNode->LocalPosition(), vec3(0, 1, -2), 1e-5f);
    limber::testing::ExpectNear(rig.AnchorNode()->LocalEulerAngles(), vec3(0, 90, 0), 1e-3f);

    rig.Init();
    EXPECT_EQ(rig.Height(), 1.5f);
    EXPECT_EQ(rig.Length(), 8.0f);
    // The pivot is back at once, while the camera's placement needs the step that follows.
    limber::testing::ExpectNear(rig.GetNode().Position(), vec3(0, 0, 0), 1e-5f);
    Step();
    limber::testing::ExpectNear(camNode->LocalPosition(), vec3(0.2f, 0, -8), 1e-5f);

    // A position passed to Init becomes the new start, so the plain Init after it returns to (4,
    // 0, 0).
    rig.Init(vec3(4, 0, 0));
    rig.Init();
    limber::testing::ExpectNear(rig.GetNode().Position(), vec3(4, 0, 0), 1e-5f);
}

}  // namespace
}  // namespace standard
