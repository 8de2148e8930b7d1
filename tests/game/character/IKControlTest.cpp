// IKControl: the distance ring and floor lift of MoveHandle, floor keeping after the frame, pole
// placement, start angles, Init and bone retargeting.
#include <gtest/gtest.h>

#include <functional>

#include "game/character/IKControl.h"
#include "game/character/IKHandleUI.h"
#include "platform/ik/FabrikSolver.h"
#include "platform/ik/LookAt.h"
#include "tests/game/character/CharacterFixture.h"

namespace limber::testing {
namespace {

using game::IKControl;
using platform::Node;
using platform::vec3;

// Fixture for the tests that need a bone with a solver and a pole, which the base fixture's
// Control helper does not set up. The floor tests add GroundFloor themselves, so the others run
// MoveHandle and the pole placement with no ground under them.
class IKControlTest : public CharacterFixture {
protected:
    // A bone at `at` whose one-bone solver bends toward `pole`, with a control about `center` whose
    // handle is `handle`.
    IKControl& PoledBone(Node& center, Node& pole, Node& handle, vec3 at) {
        Node& bone = NodeAt("Bone", at);
        // The bone stays inactive until solver, pole, center and handle are all set, because the
        // control takes its start state when the node becomes active and must find its references
        // by then.
        bone.SetActive(false);
        auto& solver = bone.AddComponent<platform::FabrikSolver>();
        solver.pole = &pole;
        solver.chainLength = 1;
        auto& control = bone.AddComponent<IKControl>();
        control.center = &center;
        control.handle = &handle;
        bone.SetActive(true);
        return control;
    }
};

// MoveHandle takes target and offset by reference and writes the corrected target back, so each
// case checks both the variable and the handle. Distance is measured in x and y from the center; z
// comes from the handle, whatever the target says.
TEST_F(IKControlTest, MoveHandleClampsThePlanarDistanceAndKeepsTheHandleDepth) {
    struct Case {
        const char* what;
        float minLength, maxLength;
        vec3 handleStart, target, expected;
    };
    // First case, worked through: the target (3, 4) is 5 from the anchor and is scaled to 0.5,
    // giving (0.3, 0.4), while z stays at the handle's 2 instead of the target's 7. In the fifth
    // case 0.55 exceeds the maximum of 0.5, yet the result is the minimum, 0.6.
    const Case cases[] = {
        {"defaults: beyond maxLength, depth kept", 0, 0.5f, {0, 0, 2}, {3, 4, 7}, {0.3f, 0.4f, 2}},
        {"inside the ring: unchanged but for depth", 0, 0.5f, {0, 0, 0}, {0.2f, 0.1f, 5}, {0.2f, 0.1f, 0}},
        {"on the anchor with a minimum: zero direction stays", 0.2f, 0.5f, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"closer than minLength: pushed out along its line",
         0.3f,
         0.5f,
         {0, 0, 0},
         {0.1f, 0, 0},
         {0.3f, 0, 0}},
        {"minLength above maxLength: the minimum decides",
         0.6f,
         0.5f,
         {0, 0, 0},
         {0, 0.55f, 0},
         {0, 0.6f, 0}},
        {"depth left out of the distance", 0, 0.5f, {0, 0, 0}, {0.4f, 0, 9}, {0.4f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node& anchor = NodeAt("Anchor", {0, 0, 0});
        Node& handle = NodeAt("Handle", c.handleStart);
        IKControl& control = Control("Bone", {0, 0, 0}, [&](IKControl& k) {
            k.center = &anchor;
            k.handle = &handle;
            k.minLength = c.minLength;
            k.maxLength = c.maxLength;
        });
        vec3 target = c.target, offset{0};
        control.MoveHandle(target, offset);
        ExpectNear(target, c.expected);
        ExpectNear(handle.Position(), c.expected);
        ExpectNear(offset, {0, 0, 0});
    }
}

// The offset tells a grabbed handle from a follower: nonzero allows the lift, exactly zero turns
// it off. Both calls use the same target, so the offset is the only input that differs.
TEST_F(IKControlTest, MoveHandleLiftsAGrabbedTargetOffTheFloorButNotAFollower) {
    GroundFloor();
    Node& anchor = NodeAt("Anchor", {0, 1, 0});
    Node& handle = NodeAt("Handle", {0, 0.5f, 0});
    IKControl& control = Control("Bone", {0, 0.5f, 0}, [&](IKControl& k) {
        k.center = &anchor;
        k.handle = &handle;
        // The targets lie about 1.32 from the anchor (0.2 across, 1.3 down). A limit of 2 keeps
        // the distance ring from moving them, so a change in y can only come from the floor.
        k.maxLength = 2;
    });
    // Lifting y from -0.3 to 0.15 adds 0.45, and the same 0.45 is added to the offset's y. The
    // offset's x of 0.01 is enough to count as a grab.
    vec3 target{0.2f, -0.3f, 0}, offset{0.01f, 0, 0};
    control.MoveHandle(target, offset);
    ExpectNear(target, {0.2f, 0.15f, 0});
    ExpectNear(offset, {0.01f, 0.45f, 0});  // the lift stays with the pointer for the rest of the drag

    vec3 follower{0.2f, -0.3f, 0}, none{0};
    control.MoveHandle(follower, none);
    ExpectNear(follower, {0.2f, -0.3f, 0});
    ExpectNear(none, {0, 0, 0});
}

TEST_F(IKControlTest, AfterTheFrameAHandleInTheFloorIsLiftedAndOneAboveItIsLeft) {
    GroundFloor();
    struct Case {
        // The lift works only to a limited depth: a handle at -0.9 is still raised to 0.15, but
        // one at -1.2 is left where it is. At 0.3 the handle is already above the resting height
        // and keeps its place.
        float startY, expectedY;
    } cases[] = {{-0.1f, 0.15f}, {0.3f, 0.3f}, {-0.9f, 0.15f}, {-1.2f, -1.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startY);
        Node& anchor = NodeAt("Anchor", {0, 1, 0});
        Node& handle = NodeAt("Handle", {0.5f, c.startY, 0});
        IKControl& control = Control("Bone", {0, 0.5f, 0}, [&](IKControl& k) {
            k.center = &anchor;
            k.handle = &handle;
        });
        Step();
        EXPECT_NEAR(handle.Position().y, c.expectedY, 1e-4f);
        EXPECT_NEAR(handle.Position().x, 0.5f, 1e-4f);
        // Removed at once so that the next case's Step runs only its own control. The control goes
        // first, while the handle and anchor it points to still exist.
        scene.DestroyImmediate(control.GetNode());
        scene.DestroyImmediate(handle);
        scene.DestroyImmediate(anchor);
    }
}

// A positive angle turns counterclockwise in the xy plane, and the pole lands as far from the
// center as the node is. For the leg, (0, -2) turned by 90 degrees becomes (2, 0). In the last
// case the length is sqrt(0.25 + 0.09) = 0.5831, laid along -x.
TEST_F(IKControlTest, PoleTurnsFromTheCenterToNodeLineByTheAdditionalAngle) {
    struct Case {
        float angle;
        vec3 node, expected;
    } cases[] = {
        {90, {1, 0, 0}, {0, 1, 0}},
        {-90, {1, 0, 0}, {0, -1, 0}},
        {90, {0, -2, 0}, {2, 0, 0}},                // a leg hanging down: the knee goes forward (+x)
        {-90, {0, -0.5f, 0.3f}, {-0.5831f, 0, 0}},  // length in 3D, pole in the center's plane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Node& center = NodeAt("Center", {0, 0, 0});
        // Starts away from every expected position in all three coordinates, so a coordinate that
        // UpdatePole failed to write would show.
        Node& pole = NodeAt("Pole", {5, 5, 5});
        Node& handle = NodeAt("Handle", c.node);
        IKControl& control = PoledBone(center, pole, handle, c.node);
        control.AdditionalPoleAngle = c.angle;
        control.UpdatePole();
        ExpectNear(pole.Position(), c.expected);
    }
}

// After the frame a control whose handle, center, node and pole hold still does nothing; each of them
// moved brings its floor test or pole placement back.
TEST_F(IKControlTest, AfterTheFrameOnlyWhatMovedIsTestedOrPlacedAgain) {
    GroundFloor();
    Node& center = NodeAt("Center", {0, 1, 0});
    Node& pole = NodeAt("Pole", {5, 5, 5});
    Node& handle = NodeAt("Handle", {0.3f, 0.6f, 0});
    IKControl& control = PoledBone(center, pole, handle, {0.3f, 0.6f, 0});
    Node& bone = control.GetNode();
    // The first frame places the pole; only after it can the versions below serve as the resting
    // state.
    Step();
    unsigned poleStill = pole.WorldVersion(), handleStill = handle.WorldVersion();
    // A floor test that finds nothing to lift leaves the handle's version unchanged, so the shared
    // ray is marked as well: its origin keeps this value only if no floor test has set it anew.
    const vec3 sentinel(7, 7, 7);
    IKControl::floorRay.origin = sentinel;
    Step(2);
    EXPECT_EQ(pole.WorldVersion(), poleStill);
    EXPECT_EQ(handle.WorldVersion(), handleStill);
    EXPECT_EQ(IKControl::floorRay.origin, sentinel);

    // The changes build up, since each case starts from the nodes as the one before left them. The
    // last moves no node, so the angle has to be noticed as well as the positions.
    struct Case {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"pole moved",
         [&] {
             pole.SetPosition({1, 1, 1});
         }},
        {"center moved",
         [&] {
             center.SetPosition({-0.2f, 1.1f, 0});
         }},
        {"node moved",
         [&] {
             bone.SetPosition({0.5f, 0.2f, 0});
         }},
        {"angle changed", [&] { control.AdditionalPoleAngle = -90; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        k.apply();
        Step();
        vec3 placed = pole.Position();
        // The frame should already have placed the pole, so placing it again must give exactly the
        // same position. A pole left stale by the frame would move here.
        control.UpdatePole();
        EXPECT_EQ(pole.Position(), placed);
    }
    handle.SetPosition({0.3f, -0.2f, 0});  // sunk into the floor
    Step();
    EXPECT_NEAR(handle.Position().y, 0.15f, 1e-4f);
}

// Angles above 180 have 360 taken off: 270 becomes -90 and 359 becomes -1, while 180 itself stays
// positive.
TEST_F(IKControlTest, StartAnglesAreKeptInTheHalfTurnAroundZero) {
    struct Case {
        float z, expected;
    } cases[] = {{270, -90}, {90, 90}, {180, 180}, {359, -1}};
    for (const Case& c : cases) {
        Node& handle = NodeAt("Handle", {0, 0, 0});
        Node& bone = NodeAt("Bone", {0, 0, 0});
        bone.SetLocalEulerAngles({0, 0, c.z});
        // The rotation is set before the control is created, because startAngles is read on
        // activation and no frame runs in this test.
        bone.SetActive(false);
        auto& control = bone.AddComponent<IKControl>();
        control.handle = &handle;
        bone.SetActive(true);
        EXPECT_NEAR(control.startAngles.z, c.expected, 1e-3f) << c.z;
    }
}

TEST_F(IKControlTest, InitPutsHandleAndBoneBackUnlessTheControlIsNotInUse) {
    for (bool use : {true, false}) {
        SCOPED_TRACE(use);
        Node& handle = NodeAt("Handle", {0.3f, 0.2f, 0});
        Node& center = NodeAt("Center", {0, 0, 0});
        IKControl& control = Control("Bone", {0, 0.5f, 0}, [&](IKControl& k) {
            k.handle = &handle;
            k.center = &center;
            k.use = use;
        });
        // No frame has run since creation, so the positions Init restores must have been recorded
        // when the control became active. With use off, Init leaves both nodes where they were
        // moved.
        handle.SetPosition({1, 1, 0});
        control.GetNode().SetPosition({2, 2, 0});
        control.Init();
        ExpectNear(handle.Position(), use ? vec3(0.3f, 0.2f, 0) : vec3(1, 1, 0));
        ExpectNear(control.GetNode().Position(), use ? vec3(0, 0.5f, 0) : vec3(2, 2, 0));
    }
}

TEST_F(IKControlTest, RetargetingFollowsNamesAndLeavesUnknownOnesAlone) {
    Node& model = NodeAt("Model", {0, 0, 0});
    Node& upperArm = NodeAt("UpperArm_L", {0, 1, 0}, &model);
    Node& wrist = NodeAt("Wrist_L", {0, 0.5f, 0}, &upperArm);
    // These share names with the model's bones but lie outside it, as references to a replaced
    // skeleton would. Their positions match too, so the checks compare node addresses.
    Node& originArm = NodeAt("UpperArm_L", {0, 1, 0});
    Node& originWrist = NodeAt("Wrist_L", {0, 0.5f, 0});
    Node& handle = NodeAt("Handle_Wrist_L", {0, 0.5f, 0});
    std::vector<Node*> bones{&model, &upperArm, &wrist};
    IKControl::BoneCache cache;
    IKControl& control = Control("Origin", {0, 0, 0}, [&](IKControl& k) {
        k.center = &originArm;
        k.handlePoint = &originWrist;
        k.handle = &handle;
    });
    // Each reference is looked up by its node's name among the given bones: a match replaces it, a
    // miss keeps the old node, and a null reference stays null. The two matches are what the cache
    // holds afterwards.
    control.RetargetBones(bones, cache);
    EXPECT_EQ(control.center, &upperArm);
    EXPECT_EQ(control.handlePoint, &wrist);
    EXPECT_EQ(control.handle, &handle);  // outside the model: no bone has its name
    EXPECT_EQ(cache.size(), 2u);         // misses are not cached
    EXPECT_EQ(control.ikLookPoint, nullptr);
}

TEST_F(IKControlTest, LookSwitchesFollowTheGripsPressAndRelease) {
    Node& handle = NodeAt("Handle", {0, 0, 0});
    game::IKHandleUI& grip = Grip(handle);
    Node& lookTarget = NodeAt("LookTarget", {0, 0, 1});
    Node& lookPoint = NodeAt("LookPoint", {3, 2, 1});
    Node& otherHandle = NodeAt("OtherHandle", {0, 0, 0});
    Node& otherTarget = NodeAt("OtherTarget", {0, 0, 1});
    Node& otherPoint = NodeAt("OtherPoint", {-1, 4, 0});
    // Created first because the main control lists it in fixLookIkControlList. It has no
    // ikLookPoint, so on release its look target goes to handlePoint, whereas the main control's
    // goes to ikLookPoint.
    IKControl& other = Control("Other", {0, 0, 0}, [&](IKControl& k) {
        k.handle = &otherHandle;
        k.handlePoint = &otherPoint;
        k.GetNode().AddComponent<platform::LookAt>().target = &otherTarget;
    });
    IKControl& control = Control("Bone", {0, 0, 0}, [&](IKControl& k) {
        k.handle = &handle;
        k.stopIkLookInMove = true;
        k.ikLookPoint = &lookPoint;
        k.fixLookIkControlList = {&other};
        // Added before activation; ikLook is never assigned here, so the control has to pick up
        // the LookAt on its own node.
        k.GetNode().AddComponent<platform::LookAt>().target = &lookTarget;
    });
    Step();  // first frame: bound and wired
    ASSERT_EQ(grip.control, &control);

    // Raising the grip's events directly needs no camera or pointer. The handlers act within the
    // call, so the switches and target positions are checked without another Step.
    grip.onPress();
    EXPECT_FALSE(control.ikLook->Enabled());
    EXPECT_FALSE(other.ikLook->Enabled());
    grip.onRelease();
    EXPECT_TRUE(control.ikLook->Enabled());
    EXPECT_TRUE(other.ikLook->Enabled());
    ExpectNear(lookTarget.Position(), lookPoint.Position());
    ExpectNear(otherTarget.Position(), otherPoint.Position());
}

}  // namespace
}  // namespace limber::testing
