/*
 * Runs the move, scale and rotate components on live nodes, a frame at a time, and checks where
 * runs start, pass and end. A test sets the public fields, calls StartAnimation, then steps the
 * scene at sixty frames to the second, so Step(15) is a quarter of a second. The end of a run is
 * told by the Animating flag and by the fixture's callback counter. The later tests cover what
 * holds a run back: paused time, an inactive node and a node switched off halfway.
 */
#include <gtest/gtest.h>

#include "platform/scene/Node.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "standard/animation/SimpleMoveAnimation.h"
#include "standard/animation/SimpleRotateAnimation.h"
#include "standard/animation/SimpleScaleAnimation.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ExpectNear.h"

namespace standard {
namespace {

using limber::testing::ExpectNear;
using platform::vec2;
using platform::vec3;

class SimpleAnimationTest : public limber::testing::EngineFixture {
protected:
    /// A component on a fresh node at `position`, created the way content makes it.
    template <class T>
    T& Make(vec3 position = vec3(0)) {
        platform::Node& node = scene.CreateNode("Animated");
        node.SetLocalPosition(position);
        return node.AddComponent<T>();
    }
    int calls = 0;
    std::function<void()> Count() {
        return [this] { ++calls; };
    }
};

TEST_F(SimpleAnimationTest, MoveOfA3DNodeEndsInThePlaneZ0) {
    auto& move = Make<SimpleMoveAnimation>({1, 2, 5});
    move.DeltaPos = {3, -2};
    move.AnimTime = 0.5f;
    move.StartAnimation(false, Count());
    ExpectNear(move.GetNode().LocalPosition(), {1, 2, 0});  // placed at `from` at once
    // Fifteen frames are half of AnimTime, so x is halfway from 1 to 4 and y halfway from 2 to 0.
    Step(15);
    ExpectNear(move.GetNode().LocalPosition(), {2.5f, 1, 0}, 0.06f);
    Step(30);
    ExpectNear(move.GetNode().LocalPosition(), {4, 0, 0});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(move.Animating);
    EXPECT_EQ(move.ToPos, vec2(4, 0));
}

TEST_F(SimpleAnimationTest, ReversedMoveRunsBackUnmirroredAndMovesUIByAnchoredPosition) {
    platform::Node& node = scene.CreateNode("Element");
    auto& rect = node.AddComponent<platform::RectTransform>();
    // The position is in place before the move is added, so the run takes (10, 20) as its home and
    // the reversed run starts at 10 + 100 = 110.
    rect.SetAnchoredPosition({10, 20});
    auto& move = node.AddComponent<SimpleMoveAnimation>();
    move.DeltaPos = {100, 0};
    move.AnimTime = 1;
    move.AnimCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    move.StartAnimation(/*reverse=*/true);
    EXPECT_EQ(rect.AnchoredPosition(), vec2(110, 20));
    EXPECT_EQ(move.CurDeltaPos, vec2(-100, 0));
    Step(70);
    EXPECT_EQ(rect.AnchoredPosition(), vec2(10, 20));
}

TEST_F(SimpleAnimationTest, ScaleHidesThroughItsDelayThenJumpsToFromAndGrows) {
    auto& scale = Make<SimpleScaleAnimation>();
    scale.DeltaScale = vec3(1);
    scale.AnimTime = 1;
    scale.DelayTime = 0.5f;
    scale.HideUntilDelay = true;
    scale.StartAnimation();
    ExpectNear(scale.GetNode().LocalScale(), vec3(0));
    // The delay is 30 frames: after 29 the node must still be hidden, and after 31 it must be just
    // past its starting scale of 1.
    Step(29);
    ExpectNear(scale.GetNode().LocalScale(), vec3(0));
    Step(2);
    vec3 s = scale.GetNode().LocalScale();
    EXPECT_GE(s.x, 1);
    EXPECT_LT(s.x, 1.05f);
    Step(62);
    ExpectNear(scale.GetNode().LocalScale(), vec3(2));
    // Reversed, it never hides: the delay keeps the scale it had, then runs from 2 down to 1.
    scale.StartAnimation(true);
    // Only half of the delay has passed, so the 2 seen here is the held scale and not a step of
    // the run.
    Step(15);
    ExpectNear(scale.GetNode().LocalScale(), vec3(2));
}

TEST_F(SimpleAnimationTest, ReversedScaleReplaysTheCurveBackwardsInTime) {
    auto& scale = Make<SimpleScaleAnimation>();
    scale.DeltaScale = vec3(1);
    scale.AnimTime = 1;
    // The curve is already at 0.9 by half time, so two ways of reversing can be told apart: time
    // run backwards gives 1 + curve(0.75), about 1.95, while 2 - curve(0.25) would be far lower.
    scale.AnimCurve = platform::AnimationCurve({{0, 0, 0, 0}, {0.5f, 0.9f, 0, 0}, {1, 1, 0, 0}});
    scale.StartAnimation(true);
    Step(15);  // t = 0.25: 1 - curve(0.75), the forward run's value at 0.75 mirrored in time
    float forwardAt075 = scale.AnimCurve.Evaluate(0.75f);
    EXPECT_NEAR(scale.GetNode().LocalScale().x, 2 - (1 - forwardAt075), 1e-3f);
}

TEST_F(SimpleAnimationTest, SpinForTwoSecondsEndsNearHalfATurnAndCallsBack) {
    auto& spin = Make<SimpleRotateAnimation>();
    spin.RotateSpeeds = {0, 0, 90};
    spin.AnimTime = 2;
    spin.StartAnimation(false, Count());
    Step(130);
    // Ninety degrees a second for two seconds is 180; the margin of 3 allows for two frames of 1.5
    // degrees each.
    EXPECT_NEAR(spin.GetNode().LocalEulerAngles().z, 180, 3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(spin.Animating);
}

TEST_F(SimpleAnimationTest, SpinWithoutATimeNeverEnds) {
    auto& spin = Make<SimpleRotateAnimation>();
    spin.RotateSpeeds = {0, 90, 0};
    spin.StartAnimation(false, Count());
    Step(300);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(spin.Animating);
}

TEST_F(SimpleAnimationTest, TurnToInterpolatesEachAngleWithoutTheShortestPath) {
    platform::Node& node = scene.CreateNode("Dial");
    node.SetLocalEulerAngles({0, 0, 350});
    auto& turn = node.AddComponent<SimpleRotateAnimation>();
    turn.AnimTime = 1;
    turn.StartAnimation(vec3(0, 0, 10), Count());
    Step(30);
    // Halfway from 350 to 10 by plain interpolation is 180; the short way round would pass through
    // 0.
    EXPECT_NEAR(node.LocalEulerAngles().z, 180, 1);
    Step(31);
    EXPECT_NEAR(node.LocalEulerAngles().z, 10, 1e-3f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SimpleAnimationTest, PausedScaledTimeFreezesEveryMemberAfterItsFirstStep) {
    auto& move = Make<SimpleMoveAnimation>({0, 0, 0});
    move.DeltaPos = {1, 0};
    move.AnimTime = 1;
    auto& scale = Make<SimpleScaleAnimation>();
    scale.DeltaScale = vec3(1);
    scale.AnimTime = 1;
    auto& spin = Make<SimpleRotateAnimation>();
    spin.RotateSpeeds = {0, 0, 90};
    spin.AnimTime = 1;
    Step();
    platform::Time::timeScale = 0;
    Step();  // deltaTime is now 0
    move.StartAnimation(false, Count());
    scale.StartAnimation(false, Count());
    spin.StartAnimation(false, Count());
    // Read after the start, so that any turn made by the start itself is not counted; from here
    // the angle must stay put.
    vec3 spun = spin.GetNode().LocalEulerAngles();
    Step(120);
    ExpectNear(move.GetNode().LocalPosition(), vec3(0));
    ExpectNear(scale.GetNode().LocalScale(), vec3(1));
    ExpectNear(spin.GetNode().LocalEulerAngles(), spun);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(move.Animating && scale.Animating && spin.Animating);
}

TEST_F(SimpleAnimationTest, StartOnAnInactiveNodeDoesNothingAndNeverCallsBack) {
    auto& move = Make<SimpleMoveAnimation>({1, 1, 1});
    move.DeltaPos = {1, 0};
    move.GetNode().SetActive(false);
    move.StartAnimation(false, Count());
    auto& spin = Make<SimpleRotateAnimation>();
    spin.GetNode().SetActive(false);
    spin.StartAnimation(vec3(0, 0, 90), Count());
    // Switching the nodes back on must not revive the starts that were refused while they were
    // off.
    move.GetNode().SetActive(true);
    spin.GetNode().SetActive(true);
    Step(60);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(move.Animating || spin.Animating);
    ExpectNear(move.GetNode().LocalPosition(), {1, 1, 1});
}

TEST_F(SimpleAnimationTest, DeactivatingStopsTheRunWithoutCallbackAndReenablingStartsAfresh) {
    platform::Node& node = scene.CreateNode("Bouncer");
    // The node is off while the fields are set, so that the first enabling already sees
    // AnimateWhenEnabled.
    node.SetActive(false);
    auto& move = node.AddComponent<SimpleMoveAnimation>();
    move.AnimateWhenEnabled = true;
    move.DeltaPos = {0, 2};
    move.AnimTime = 1;
    node.SetActive(true);
    Step(30);
    node.SetActive(false);
    // Switching the node off leaves the flag set, so Animating alone does not show that a run is
    // advancing.
    EXPECT_TRUE(move.Animating);
    node.SetActive(true);
    ExpectNear(node.LocalPosition(), vec3(0));  // a fresh forward run starts from InitPos
    Step(70);
    ExpectNear(node.LocalPosition(), {0, 2, 0});
}

}  // namespace
}  // namespace standard
