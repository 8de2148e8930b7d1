// IKHandleUI: presses and releases, drag steps through the control, followers, the ratio radius and the
// camera the pointer is converted with.
#include <gtest/gtest.h>

#include "game/character/IKControl.h"
#include "game/character/IKHandleUI.h"
#include "platform/app/Input.h"
#include "platform/core/Log.h"
#include "tests/game/character/CharacterFixture.h"

namespace limber::testing {
namespace {

using game::IKControl;
using game::IKHandleUI;
using platform::Node;
using platform::vec3;

class IKHandleUITest : public CharacterFixture {
protected:
    // A control at `position` whose handle (with a grip) starts there too, bound after one frame.
    IKControl& Limb(const char* name, vec3 position, Node* center, float maxLength = 1, float minLength = 0) {
        Node& handle = NodeAt((std::string("Handle_") + name).c_str(), position);
        Grip(handle);
        IKControl& control = Control(name, position, [&](IKControl& k) {
            k.handle = &handle;
            k.center = center;
            k.maxLength = maxLength;
            k.minLength = minLength;
        });
        return control;
    }

    void PointerAt(vec3 world) { platform::Input::SetMousePosition(ScreenOf(world)); }
};

TEST_F(IKHandleUITest, APressOnAControlNotInUseOnlyLogsAndItsReleaseStillCounts) {
    StageCamera();
    IKControl& limb = Limb("Arm", {0, 1, 0}, nullptr);
    limb.use = false;
    Step();
    IKHandleUI& grip = *limb.handleUI;
    int pressed = 0, released = 0, anyReleased = 0;
    grip.onPress += [&] { ++pressed; };
    grip.onRelease += [&] { ++released; };
    IKHandleUI::onAnyRelease += [&] { ++anyReleased; };
    platform::LogCapture log;
    PointerAt({0.5f, 1.2f, 0});
    grip.OnPointerPressed({});
    Step(3);
    EXPECT_TRUE(log.Contains("OnPointerDown"));
    EXPECT_EQ(pressed, 0);
    ExpectNear(limb.handle->Position(), {0, 1, 0});
    grip.OnPointerReleased({});
    EXPECT_EQ(released, 1);
    EXPECT_EQ(anyReleased, 1);
}

TEST_F(IKHandleUITest, ADragMovesTheHandleWithTheGrabOffsetAndReportsItsDisplacement) {
    StageCamera();
    Node& center = NodeAt("Shoulder", {0, 1, 0});
    IKControl& limb = Limb("Arm", {0.3f, 1, 0}, &center, 0.5f);
    Step();
    IKHandleUI& grip = *limb.handleUI;
    std::vector<vec3> deltas;
    grip.onDragDelta += [&](vec3 d) { deltas.push_back(d); };
    PointerAt({0.32f, 1.02f, 0});  // grabbed a little off the handle
    grip.OnPointerPressed({});
    ExpectNear(grip.grabOffset, {-0.02f, -0.02f, 0}, 1e-3f);
    ASSERT_EQ(deltas.size(), 1u);  // the first step runs within the press
    PointerAt({0.12f, 1.42f, 0});
    Step();
    ExpectNear(limb.handle->Position(), {0.1f, 1.4f, 0}, 1e-3f);
    PointerAt({2, 1.02f, 0});  // far beyond maxLength
    Step();
    ExpectNear(limb.handle->Position(), {0.5f, 1, 0}, 1e-3f);
    ExpectNear(deltas.back(), limb.handle->Position() - grip.pressPosition, 1e-4f);
    grip.OnPointerReleased({});
    size_t steps = deltas.size();
    PointerAt({0, 0, 0});
    Step(2);
    EXPECT_EQ(deltas.size(), steps);  // no drag after the release
}

TEST_F(IKHandleUITest, APressExactlyOnTheHandleGivesNoFloorLiftDuringTheDrag) {
    StageCamera();
    GroundFloor();
    // The handle right at the centre of the view, where the pointer's conversion is exact.
    Node& center = NodeAt("Hip", {0, 2, 0});
    IKControl& limb = Limb("Leg", {0, 1.25f, 0}, &center, 3);
    Step();
    IKHandleUI& grip = *limb.handleUI;
    platform::Input::SetMousePosition({540, 960});
    grip.OnPointerPressed({});
    EXPECT_EQ(grip.grabOffset, vec3(0, 0, 0));
    // MoveHandle alone never lifts with a zero offset; the after-frame floor keeping still does.
    PointerAt({0, -0.2f, 0});
    grip.MoveHandle();
    EXPECT_NEAR(limb.handle->Position().y, -0.2f, 1e-3f);
    Step();
    EXPECT_NEAR(limb.handle->Position().y, 0.15f, 1e-3f);
}

TEST_F(IKHandleUITest, FollowersMoveByTheLeadersClampedDisplacementWithinTheirOwnLimits) {
    StageCamera();
    IKControl& leader = Limb("Root", {0, 1, 0}, nullptr, 0.4f);
    Node& shoulder = NodeAt("Shoulder", {0, 1.2f, 0});
    IKControl& free = Limb("Free", {0.2f, 1.2f, 0}, nullptr, 5);
    IKControl& tied = Limb("Tied", {0.3f, 1.2f, 0}, &shoulder, 0.5f, 0.25f);
    Step();
    leader.handleUI->AddFollower(*free.handleUI);
    leader.handleUI->AddFollower(*tied.handleUI);
    IKHandleUI& grip = *leader.handleUI;
    PointerAt({0, 1, 0});
    grip.OnPointerPressed({});
    PointerAt({1, 1, 0});  // 1 to the right: the leader stops at 0.4
    Step();
    ExpectNear(leader.handle->Position(), {0.4f, 1, 0}, 1e-3f);
    ExpectNear(free.handle->Position(), {0.6f, 1.2f, 0}, 1e-3f);
    ExpectNear(tied.handle->Position(), {0.5f, 1.2f, 0}, 1e-3f);  // 0.7 from its shoulder: held at 0.5
    PointerAt({-0.1f, 1, 0});
    Step();
    ExpectNear(free.handle->Position(), {0.1f, 1.2f, 0}, 1e-3f);
    ExpectNear(tied.handle->Position(), {0.25f, 1.2f, 0}, 1e-3f);  // 0.2 from it: pushed out to 0.25
}

TEST_F(IKHandleUITest, AGripOnARatioRadiusSitsAtMaxLengthTimesTheRatioTowardTheAnchor) {
    StageCamera();
    Node& center = NodeAt("Neck", {0, 0, 0});
    IKControl& limb = Limb("Head", {2, 0, 0}, &center, 0.5f);
    limb.uiPosRatio = 1.5f;
    limb.handleUI->Bind(limb);
    limb.handleUI->SnapToAnchor();
    ExpectNear(limb.handleUI->GetNode().Position(), {0.75f, 0, 0});
}

TEST_F(IKHandleUITest, AfterTheFrameAGripIsPlacedAgainOnlyWhenItOrWhatItSitsOnMoved) {
    StageCamera();
    Node& center = NodeAt("Neck", {0, 0, 0});
    IKControl& limb = Limb("Head", {2, 0, 0}, &center, 0.5f);
    limb.uiPosRatio = 1.5f;
    Step();  // bound with its ratio, then placed
    Node& grip = limb.handleUI->GetNode();
    unsigned still = grip.WorldVersion();
    Step(2);
    EXPECT_EQ(grip.WorldVersion(), still);
    grip.SetPosition({3, 3, 0});
    Step();
    ExpectNear(grip.Position(), {0.75f, 0, 0});
    center.SetPosition({0, 1, 0});  // the anchor stays, the radius' centre moves
    Step();
    ExpectNear(grip.Position(), center.Position() + glm::normalize(vec3(2, -1, 0)) * 0.75f);
}

TEST_F(IKHandleUITest, ThePointerIsConvertedWithTheCameraOfTheLiveStage) {
    // Two stages, each with its own camera rig; only the live one is active.
    platform::Camera& first = StageCamera({0, 1.25f, -10}, 2.3f, "FirstStageCamera");
    platform::Camera& second = StageCamera({20, 3, -10}, 3, "SecondStageCamera");
    second.GetNode().SetActive(false);
    IKControl& limb = Limb("Arm", {20.1f, 3, 0}, nullptr, 5);
    Step();
    first.GetNode().SetActive(false);
    second.GetNode().SetActive(true);
    IKHandleUI& grip = *limb.handleUI;
    EXPECT_EQ(grip.PointerCamera(), &second);
    platform::Input::SetMousePosition(platform::vec2(second.WorldToScreenPoint({20.1f, 3, 0})));
    grip.OnPointerPressed({});
    platform::Input::SetMousePosition(platform::vec2(second.WorldToScreenPoint({20.5f, 3.5f, 0})));
    Step();
    ExpectNear(limb.handle->Position(), {20.5f, 3.5f, 0}, 1e-3f);
}

}  // namespace
}  // namespace limber::testing
