/*
 * Drives the UI animation components on a bare element, frame by frame, and checks scale,
 * position, angle, opacity and text against values worked out by hand. MakeElement supplies the
 * element, the test sets public fields and starts a run, and StepSeconds moves the clock on by
 * whole frames, so many checks are placed a little after a run's nominal end. Setting
 * Time::timeScale to 0 separates what follows real time from what follows game time. Other tests
 * cover the pressed look of a button, settings passed as a struct, and a reverser that starts
 * other animations backwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/scene/Node.h"
#include "platform/system/PhoneServices.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "standard/animation/UIAnimationReverser.h"
#include "standard/animation/UIBlinkAnimation.h"
#include "standard/animation/UIButtonAnimation.h"
#include "standard/animation/UIFadeAnimation.h"
#include "standard/animation/UIMoveAnimation.h"
#include "standard/animation/UINumberAnimation.h"
#include "standard/animation/UIRotateAnimation.h"
#include "standard/animation/UIScaleAnimation.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ExpectNear.h"

namespace standard {
namespace {

using namespace platform;

// Records vibrations instead of reaching the machine.
struct RecordingPhone : PhoneServices {
    std::vector<long long> vibrations;
    std::string OperatingSystemDescription() override { return "test"; }
    bool IsPackageInstalled(std::string_view) override { return false; }
    bool IsSchemeInstalled(std::string_view) override { return false; }
    std::string DefaultLocaleCountry() override { return ""; }
    void Vibrate(long long milliseconds) override { vibrations.push_back(milliseconds); }
    bool SetWifiEnabled(bool) override { return false; }
};

class UIAnimationTest : public limber::testing::EngineFixture {
protected:
    // A UI element (rectangle and group) at anchored position (50, 40).
    Node& MakeElement() {
        Node& node = scene.CreateNode("Element");
        // The rectangle and its position come before any animation is added, so a component that
        // records its home when it is created finds (50, 40).
        node.AddComponent<RectTransform>().SetAnchoredPosition({50, 40});
        node.AddComponent<CanvasGroup>();
        return node;
    }
    // Steps until `seconds` of real time have passed, in whole frames of kFrame.
    void StepSeconds(float seconds) { Step(int(seconds / kFrame + 0.5f)); }
};

TEST_F(UIAnimationTest, ScaleRunsLinearlyToItsEndAndBackWhenReversed) {
    Node& node = MakeElement();
    auto& scale = node.AddComponent<UIScaleAnimation>();
    scale.deltaScale = vec3(0.2f);
    scale.animTime = 0.5f;
    int ends = 0;
    scale.StartAnimation(false, false, [&] { ++ends; });
    EXPECT_TRUE(scale.Animating());
    StepSeconds(0.25f);
    EXPECT_NEAR(node.LocalScale().x, 1.1f, 1e-4f);
    // The two waits add up to 0.55 s against an animTime of 0.5 s, so the run is over and must
    // rest on exactly 1.2, not on a last interpolated value.
    StepSeconds(0.3f);
    EXPECT_EQ(node.LocalScale(), vec3(1.2f));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(scale.Animating());

    scale.StartAnimation(true);
    EXPECT_NEAR(node.LocalScale().x, 1.2f, 1e-5f);
    StepSeconds(0.25f);
    EXPECT_NEAR(node.LocalScale().x, 1.1f, 1e-4f);
    StepSeconds(0.3f);
    EXPECT_EQ(node.LocalScale(), vec3(1.0f));
    EXPECT_TRUE(scale.CheckInitState());
}

TEST_F(UIAnimationTest, ReversedCurveReplaysTheForwardCurveBackwards) {
    Node& node = MakeElement();
    auto& scale = node.AddComponent<UIScaleAnimation>();
    scale.deltaScale = vec3(1);
    scale.animTime = 1;
    scale.animCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    scale.StartAnimation();
    StepSeconds(0.25f);
    float forwardAtQuarter = node.LocalScale().x;
    StepSeconds(1);
    scale.StartAnimation(true);
    StepSeconds(0.75f);
    // Three quarters into the reversed run the scale is where the forward run was at a quarter.
    EXPECT_NEAR(node.LocalScale().x, forwardAtQuarter, 1e-3f);
}

TEST_F(UIAnimationTest, MoveHidesDuringItsDelayAndAScaleOnTheSameElementBringsItBack) {
    Node& node = MakeElement();
    auto& move = node.AddComponent<UIMoveAnimation>();
    move.deltaPos = {100, 0};
    move.animTime = 0.5f;
    move.delayTime = 0.3f;
    move.hideUntilDelay = true;
    // Created with the element, as in a template, so it takes the element's real scale.
    auto& scale = node.AddComponent<UIScaleAnimation>();
    scale.delayTime = 0.3f;
    scale.hideUntilDelay = true;
    scale.animTime = 0.2f;
    move.StartAnimation();
    EXPECT_EQ(node.LocalScale(), vec3(0));
    EXPECT_EQ(node.GetComponent<RectTransform>()->AnchoredPosition(), vec2(50, 40));
    StepSeconds(0.5f);
    // The move does not restore the scale after its delay: the element moves while invisible.
    EXPECT_EQ(node.LocalScale(), vec3(0));
    EXPECT_GT(node.GetComponent<RectTransform>()->AnchoredPosition().x, 50);

    scale.StartAnimation();
    // This goes just past the scale's own delay of 0.3 s. With deltaScale left alone, the run
    // shows the element at the scale it had when the component was created.
    StepSeconds(0.35f);
    EXPECT_EQ(node.LocalScale(), vec3(1));

    // The move has ended at 150 by now: 0.85 s have gone by, against 0.3 of delay and 0.5 of
    // movement. Init must not take that place as the new home, or the reversed run would start at
    // 250.
    move.Init();
    node.SetLocalScale(vec3(1));
    move.StartAnimation(true);
    EXPECT_EQ(node.LocalScale(), vec3(1)) << "a reversed move never hides";
    EXPECT_EQ(node.GetComponent<RectTransform>()->AnchoredPosition(), vec2(150, 40));
    StepSeconds(1);
    EXPECT_EQ(node.GetComponent<RectTransform>()->AnchoredPosition(), vec2(50, 40));
}

TEST_F(UIAnimationTest, RotateHiddenDuringItsDelayReturnsToItsScaleAndRunsForeverWithoutALength) {
    Node& node = MakeElement();
    node.SetLocalScale(vec3(0.5f));
    auto& rotate = node.AddComponent<UIRotateAnimation>();
    rotate.rotateSpeed = 90;
    rotate.delayTime = 0.2f;
    rotate.hideUntilDelay = true;
    int ends = 0;
    rotate.StartAnimation(false, false, [&] { ++ends; });
    EXPECT_EQ(node.LocalScale(), vec3(0));
    // Unlike the move above, the rotation brings back the scale itself once the delay is over, and
    // to 0.5 rather than to 1.
    StepSeconds(0.25f);
    EXPECT_EQ(node.LocalScale(), vec3(0.5f));
    StepSeconds(10);
    EXPECT_EQ(ends, 0) << "animTime 0 turns forever";
    EXPECT_TRUE(rotate.Animating());

    rotate.delayTime = 0;
    rotate.animTime = 0.5f;
    rotate.StartAnimation(false, false, [&] { ++ends; });
    StepSeconds(0.6f);
    EXPECT_EQ(ends, 1);
    // Counted from the element's first angle: 90 degrees a second for 0.5 s. The first run had
    // turned for about 10 s, some 904 degrees, and none of that is carried over.
    EXPECT_NEAR(node.LocalEulerAngles().z, 45, 1e-3f);
}

TEST_F(UIAnimationTest, StartOnAnInactiveElementDoesNothing) {
    Node& node = MakeElement();
    auto& scale = node.AddComponent<UIScaleAnimation>();
    scale.deltaScale = vec3(1);
    node.SetActive(false);
    bool called = false;
    scale.StartAnimation(false, false, [&] { called = true; });
    StepSeconds(1);
    // This one is added while the element is already off, and started through the other entry
    // point, which must refuse in the same way.
    auto& move = node.AddComponent<UIMoveAnimation>();
    move.deltaPos = {100, 0};
    move.StartAnimationWithAdditionalCurve(true, AnimationCurve::Constant(0, 1, 1), [&] { called = true; });
    StepSeconds(1);
    EXPECT_FALSE(called);
    EXPECT_FALSE(scale.Animating());
    EXPECT_FALSE(move.Animating());
    EXPECT_EQ(node.LocalScale(), vec3(1));
    EXPECT_EQ(node.GetComponent<RectTransform>()->AnchoredPosition(), vec2(50, 40));
}

TEST_F(UIAnimationTest, FadePingPongsRepeatNumLegsTowardsTheEndThenCallsBack) {
    Node& node = MakeElement();
    auto& fade = node.AddComponent<UIFadeAnimation>();
    auto& group = *node.GetComponent<CanvasGroup>();
    fade.animTime = 1;
    // Two repeats come on top of the first leg, so the run has three legs of 1 s and calls back at
    // 3 s.
    fade.repeatNum = 2;
    double endedAt = -1;
    fade.StartAnimation(false, false, [&] { endedAt = Time::time; });
    std::vector<float> samples;
    for (int i = 0; i < 5; ++i) {
        StepSeconds(0.5f);
        samples.push_back(group.alpha);
    }
    // 1 -> 0, 0 -> 1, 1 -> 0: halfway down, bottom, halfway up, top, halfway down.
    std::vector<float> expected{0.5f, 0, 0.5f, 1, 0.5f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(samples[i], expected[i], 0.05f) << i;
    EXPECT_LT(endedAt, 0);
    StepSeconds(0.6f);
    EXPECT_NEAR(endedAt, 3.0, 0.05);
    EXPECT_EQ(group.alpha, 0);
}

TEST_F(UIAnimationTest, PausedGameFreezesAFadeAfterItsRealTimeDelayButNotAMove) {
    Node& fadeNode = MakeElement();
    auto& fade = fadeNode.AddComponent<UIFadeAnimation>();
    fade.animTime = 1;
    fade.delayTime = 0.2f;
    Node& moveNode = MakeElement();
    auto& move = moveNode.AddComponent<UIMoveAnimation>();
    move.deltaPos = {100, 0};
    move.animTime = 1;
    move.delayTime = 0.2f;
    Time::timeScale = 0;
    fade.StartAnimation();
    move.StartAnimation();
    // After the 0.2 s delay both have had 0.4 s to run. Only the move uses it and is near x 90;
    // the fade has waited out its delay in real time, but its leg gets no game time.
    StepSeconds(0.6f);
    EXPECT_EQ(fadeNode.GetComponent<CanvasGroup>()->alpha, 1) << "the legs run on scaled time";
    EXPECT_GT(moveNode.GetComponent<RectTransform>()->AnchoredPosition().x, 70);
}

TEST_F(UIAnimationTest, NumberCountsInWholeStepsAndEndsOnItsTarget) {
    Node& node = MakeElement();
    auto& text = node.AddComponent<Text>();
    auto& number = node.AddComponent<UINumberAnimation>();
    Step();
    number.Init(0, "+", " pts");
    EXPECT_EQ(text.GetText(), "+0 pts");
    number.StartAnimation(7);
    int last = 0;
    // Twenty frames outlast the default run. On each, the number may not fall, pass 7 or differ
    // from the text.
    for (int frame = 0; frame < 20; ++frame) {
        EXPECT_GE(number.Number(), last);
        EXPECT_LE(number.Number(), 7);
        EXPECT_EQ(text.GetText(), "+" + std::to_string(number.Number()) + " pts");
        last = number.Number();
        Step();
    }
    EXPECT_EQ(number.Number(), 7);
    // A count started during another starts from the number shown.
    number.animTime = 1;
    number.StartAnimation(17);
    StepSeconds(0.5f);
    // Halfway from 7 to 17 is 12; a count begun again from 0 would be near 8 and fail.
    EXPECT_NEAR(number.Number(), 12, 1);
}

TEST_F(UIAnimationTest, ButtonReleasedDuringThePressRestoresScaleAndShadowsAtOnce) {
    Node& node = MakeElement();
    auto& shadow = node.AddComponent<Shadow>();
    shadow.SetEffectDistance({4, -4});
    auto& press = node.AddComponent<UIButtonAnimation>();
    press.clickedShadowDist = {0, 0};
    Step();
    RecordingPhone phone;
    // The recorder lives on the stack, so it is installed only around the press and taken out
    // again before anything else could call it.
    PhoneServices::SetCurrent(&phone);
    PointerEventData data;
    press.OnPointerPressed(data);
    PhoneServices::SetCurrent(nullptr);
    EXPECT_EQ(phone.vibrations, std::vector<long long>{30}) << "a press asks for a short vibration";
    // Three frames in, the press is still on its way: the scale is between 1 and 0.95 and the
    // shadow has begun to shrink towards clickedShadowDist.
    StepSeconds(0.05f);
    EXPECT_LT(node.LocalScale().x, 1);
    EXPECT_GT(node.LocalScale().x, 0.95f);
    EXPECT_LT(shadow.EffectDistance().x, 4);
    // No frame is stepped between the release and the checks, so the scale and the shadow must be
    // restored inside the call.
    press.OnPointerReleased(data);
    EXPECT_EQ(node.LocalScale(), vec3(1));
    EXPECT_EQ(shadow.EffectDistance(), vec2(4, -4));

    // Held to the end, the press rests at its last interpolated value, short of clickedScale.
    press.OnPointerPressed(data);
    StepSeconds(0.5f);
    EXPECT_LT(node.LocalScale().x, 0.96f);
    EXPECT_GE(node.LocalScale().x, 0.95f);
}

TEST_F(UIAnimationTest, BlinkFlipsTheGroupEachIntervalFromTheChosenStart) {
    // Each pass uses a fresh element that is destroyed at the end, so no opacity carries over.
    // Flips are due at 0.25 s and 0.5 s, and the checks fall at 0.2, 0.3 and 0.55 s.
    for (bool transparentFirst : {true, false}) {
        Node& node = MakeElement();
        auto& blink = node.AddComponent<UIBlinkAnimation>();
        blink.intervalTime = 0.25f;
        blink.startFromTransparent = transparentFirst;
        auto* group = node.GetComponent<CanvasGroup>();
        EXPECT_EQ(group->alpha, 1);  // opaque until started
        blink.StartAnimation();
        float first = transparentFirst ? 0.0f : 1.0f;
        EXPECT_EQ(group->alpha, first);
        StepSeconds(0.2f);
        EXPECT_EQ(group->alpha, first);
        StepSeconds(0.1f);
        EXPECT_EQ(group->alpha, 1 - first);
        StepSeconds(0.25f);
        EXPECT_EQ(group->alpha, first);
        scene.DestroyImmediate(node);
    }
}

TEST_F(UIAnimationTest, ABlinkWaitsOutItsDelayOnItsOwnClockAndCanGoOnFromTheGroupsOpacity) {
    // A paused game: the real-time blink holds its start through the delay, then flips; the scaled one
    // stays put.
    Time::timeScale = 0;
    for (bool realTime : {true, false}) {
        Node& node = MakeElement();
        auto& blink = node.AddComponent<UIBlinkAnimation>();
        blink.intervalTime = 0.25f;
        // The delay is added to the first interval, 0.4 + 0.25, so the check at 0.7 s comes
        // between the first flip and the second one at 0.9 s.
        blink.delayTime = 0.4f;
        blink.useRealTime = realTime;
        auto* group = node.GetComponent<CanvasGroup>();
        blink.StartAnimation();
        StepSeconds(0.3f);
        EXPECT_EQ(group->alpha, 0) << "real time " << realTime;
        StepSeconds(0.4f);  // first flip at 0.65 s
        EXPECT_EQ(group->alpha, realTime ? 1 : 0) << "real time " << realTime;
        scene.DestroyImmediate(node);
    }
    Time::timeScale = 1;
    Node& node = MakeElement();
    auto& blink = node.AddComponent<UIBlinkAnimation>();
    blink.intervalTime = 0.25f;
    auto* group = node.GetComponent<CanvasGroup>();
    group->alpha = 0.4f;
    // The second argument keeps the opacity the group already has, instead of jumping to the
    // transparent start.
    blink.StartAnimation(false, true);
    EXPECT_EQ(group->alpha, 0.4f);
}

TEST_F(UIAnimationTest, MoveDirectionFlipsOnlyTheSignAndAnExtraCurveDrivesItsAxis) {
    Node& node = MakeElement();
    auto& move = node.AddComponent<UIMoveAnimation>();
    move.deltaPos = {-100, 30};
    // The argument picks the sign of x and is not a toggle: a second true leaves 100 at 100. The y
    // part keeps its value.
    move.SetMoveDirection(true);
    EXPECT_EQ(move.deltaPos, vec2(100, 30));
    move.SetMoveDirection(true);
    EXPECT_EQ(move.deltaPos, vec2(100, 30));
    move.SetMoveDirection(false);
    EXPECT_EQ(move.deltaPos, vec2(-100, 30));
    move.animTime = 1;
    auto* rect = node.GetComponent<RectTransform>();
    // The extra curve is at full from the start; animCurve (no keys) is linear on the other axis.
    AnimationCurve full = AnimationCurve::Constant(0, 1, 1);
    // At half time the axis with the extra curve has gone its full way and the other one half: x
    // -100 with y 15, or x -50 with y 30. Both passes end on the same point.
    for (bool xAxis : {true, false}) {
        int ends = 0;
        move.StartAnimationWithAdditionalCurve(xAxis, full, [&] { ++ends; });
        StepSeconds(0.5f);
        vec2 at = rect->AnchoredPosition() - vec2(50, 40);
        EXPECT_NEAR(at.x, xAxis ? -100 : -50, 2) << xAxis;
        EXPECT_NEAR(at.y, xAxis ? 15 : 30, 1) << xAxis;
        StepSeconds(0.6f);
        EXPECT_EQ(rect->AnchoredPosition(), vec2(-50, 70));
        EXPECT_EQ(ends, 1);
        // Resets the move between passes, so that the second is measured from (50, 40) too.
        move.Init();
    }
    // A delayed run holds its start through the delay, then shows an element left at scale 0.
    move.delayTime = 0.3f;
    node.SetLocalScale(vec3(0));
    // Here the run itself sets the scale to 1 after the delay, where a plain StartAnimation left
    // it at 0. As the extra curve is full at once, x is already 50 - 100 = -50 at 0.4 s.
    move.StartAnimationWithAdditionalCurve(true, full);
    StepSeconds(0.2f);
    EXPECT_EQ(rect->AnchoredPosition(), vec2(50, 40));
    EXPECT_EQ(node.LocalScale(), vec3(0));
    StepSeconds(0.2f);
    EXPECT_EQ(node.LocalScale(), vec3(1));
    EXPECT_NEAR(rect->AnchoredPosition().x, -50, 1e-3f);
}

TEST_F(UIAnimationTest, ScaleSettingsRoundTripThroughTheirInfoAndDriveTheRun) {
    Node& node = MakeElement();
    auto& scale = node.AddComponent<UIScaleAnimation>();
    // Filled by position: useRealTime, delayTime, animTime, scaleToInitScale, deltaScale,
    // animCurve. Reordering the struct's members would shift these values.
    UIScaleAnimationInfo info{false, 0.1f, 0.4f, true, vec3(0.5f, 0.25f, 0), AnimationCurve::Linear(0, 0, 1, 1)};
    scale.SetInfo(info);
    UIScaleAnimationInfo back = scale.GetInfo();
    EXPECT_EQ(back.useRealTime, false);
    EXPECT_EQ(back.delayTime, 0.1f);
    EXPECT_EQ(back.animTime, 0.4f);
    EXPECT_EQ(back.scaleToInitScale, true);
    EXPECT_EQ(back.deltaScale, vec3(0.5f, 0.25f, 0));
    EXPECT_EQ(back.animCurve.Evaluate(0.5f), 0.5f);
    // SetInfo must write the component's own fields, which a run reads, and not only keep a copy
    // for GetInfo.
    EXPECT_EQ(scale.deltaScale, info.deltaScale);
    EXPECT_EQ(scale.delayTime, info.delayTime);
}

TEST_F(UIAnimationTest, StayClickedHoldsThePressedLookUntilReleased) {
    Node& node = MakeElement();
    auto& image = node.AddComponent<Image>();
    auto& button = node.AddComponent<Button>();
    button.targetGraphic = &image;
    auto& press = node.AddComponent<UIButtonAnimation>();
    press.button = &button;
    Step();
    press.StayClicked();
    node.SetLocalScale(vec3(2));  // anything else that moves it is overruled each frame
    Step();
    EXPECT_EQ(node.LocalScale(), press.clickedScale);
    EXPECT_EQ(image.Tint(), button.pressedColor);
    // Release acts within the call, on scale and tint alike; the two steps further down show that
    // nothing pulls the element back afterwards.
    press.ReleaseClicked();
    EXPECT_EQ(node.LocalScale(), press.initScale);
    EXPECT_EQ(image.Tint(), button.normalColor);
    node.SetLocalScale(vec3(2));
    Step(2);
    EXPECT_EQ(node.LocalScale(), vec3(2));  // no longer held
}

TEST_F(UIAnimationTest, TheNumbersBestFitSwitchReachesItsText) {
    Node& node = MakeElement();
    auto& text = node.AddComponent<Text>();
    auto& number = node.AddComponent<UINumberAnimation>();
    number.text = &text;
    number.SetBestFit(true);
    EXPECT_TRUE(text.ResizeTextForBestFit());
    number.SetBestFit(false);
    EXPECT_FALSE(text.ResizeTextForBestFit());
}

TEST_F(UIAnimationTest, ReverserStartsItsSetBackwardsAndStopRestartsThoseThatAnimateWhenEnabled) {
    Node& a = MakeElement();
    auto& scale = a.AddComponent<UIScaleAnimation>();
    scale.deltaScale = vec3(1);
    scale.animTime = 0.5f;
    Node& holder = scene.CreateNode("Reverser");
    auto& reverser = holder.AddComponent<UIAnimationReverser>();
    // The null entry must be passed over, so a list with an empty slot still starts its other
    // animations.
    reverser.animations = {&scale, nullptr};
    Step();
    reverser.StartAnimation();
    EXPECT_EQ(a.LocalScale(), vec3(2));
    StepSeconds(1);
    EXPECT_EQ(a.LocalScale(), vec3(1));

    scale.animateWhenEnabled = true;
    // Stopping does not mean being idle afterwards: an animation that starts when enabled is
    // running again by the time the call returns.
    reverser.StopAnimation();
    EXPECT_TRUE(scale.Animating()) << "re-enabled, it starts a fresh forward run";
}

}  // namespace
}  // namespace standard
