/*
 * Plays clips through the Animation component and watches two results: the node's x position and
 * the calls that clip events make on an AnimProbe. Clip parses JSON text, Make attaches the clip
 * to the fixture's node, and Step advances the engine frame by frame. With MoveClip, x is ten
 * times the playhead in seconds, so a position check is also a check of the clip's time. Tests
 * that need one long frame first raise Time::maximumDeltaTime, which would otherwise cut it short.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"
#include "tests/platform/anim/AnimProbe.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

using animtest::AnimProbe;

// Returns null when the text does not parse, after recording the failure with the parser's
// message.
std::shared_ptr<AnimationClip> Clip(const char* name, const std::string& text) {
    Result<std::shared_ptr<AnimationClip>> c = AnimationClip::Parse("Test.clip", name, text);
    EXPECT_TRUE(c.Ok()) << c.ErrorMessage();
    return c.Ok() ? c.Value() : nullptr;
}

/// x runs 0 -> 10 over one second; events mark 0.25, 0.5 and 0.75 s.
std::string MoveClip(const char* wrap) {
    // The wrap name is pasted between the quotes as it stands, so it must be one the clip parser
    // knows. The events name MarkNumber, so the animated node needs a component that offers this
    // method.
    return std::string(R"({"length": 1, "wrap": ")") + wrap + R"(",
        "tracks": [{"property": "position", "curves": {"x": {"preset": "linear", "valueEnd": 10}}}],
        "events": [{"time": 0.25, "method": "MarkNumber", "argument": 1},
                   {"time": 0.5, "method": "MarkNumber", "argument": 2},
                   {"time": 0.75, "method": "MarkNumber", "argument": 3}]})";
}

class AnimationTest : public limber::testing::EngineFixture {
protected:
    // Declared before probe because members are initialised in order and probe is added to this
    // node. The probe is thus in place before a test adds an Animation whose events need it.
    Node& node = scene.CreateNode("Mover");
    AnimProbe& probe = node.AddComponent<AnimProbe>();

    Animation& Make(std::shared_ptr<AnimationClip> clip, bool automatic = false) {
        // Automatic play starts when the component is enabled. Keeping the node inactive while the
        // clip and the flag are set means that enabling finds both ready; on an active node the
        // component would be enabled before it had a clip.
        node.SetActive(false);
        auto& a = node.AddComponent<Animation>();
        a.clip = std::move(clip);
        a.playAutomatically = automatic;
        node.SetActive(true);
        return a;
    }
    float X() const { return node.LocalPosition().x; }
};

TEST_F(AnimationTest, PlaysAutomaticallyOnEnableAndStopsAtTheExactEnd) {
    Animation& a = Make(Clip("Move", MoveClip("Once")), /*automatic=*/true);
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_FLOAT_EQ(X(), 0);  // the first frame is shown at once
    Step(30, 1 / 60.0f);
    EXPECT_NEAR(X(), 5, 1e-3f);
    // 70 frames in total are about 1.17 s, past the 1 s clip. The overshoot must not show: x lands
    // on exactly 10, and the three events have each fired once.
    Step(40, 1 / 60.0f);
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"MarkNumber 1", "MarkNumber 2", "MarkNumber 3"}));
}

TEST_F(AnimationTest, OneLongFrameFiresEveryEventItPassesOncePerPass) {
    Animation& a = Make(Clip("Move", MoveClip("Loop")));
    ASSERT_TRUE(a.Play());
    Step(1, 0.3f);  // past 0.25
    Step(1, 0.3f);  // 0.6: past 0.5
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"MarkNumber 1", "MarkNumber 2"}));
    probe.calls.clear();
    Time::maximumDeltaTime = 10;  // a frame of 1.8 s of game time: the rest of this pass and most of the next
    // The playhead passes 0.75, then 1.25, 1.5 and 1.75 in the second pass and 2.25 in the third,
    // which gives events 3, 1, 2, 3, 1. It ends 0.4 s into the third pass, so x is 4.
    Step(1, 1.8f);                // 0.6 -> 2.4
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"MarkNumber 3", "MarkNumber 1", "MarkNumber 2",
                                                     "MarkNumber 3", "MarkNumber 1"}));
    EXPECT_NEAR(X(), 4, 1e-3f);
}

TEST_F(AnimationTest, PingPongFiresEventsBackwardsOnTheWayBack) {
    Animation& a = Make(Clip("Move", MoveClip("PingPong")));
    ASSERT_TRUE(a.Play());
    Step(1, 0.3f);
    Time::maximumDeltaTime = 10;
    // Going up, the frame passes 0.5 and 0.75. On the way back from 1 to 0.7 it meets 0.75 again,
    // so event 3 fires a second time, while 0.5 is not reached again.
    Step(1, 1.0f);  // 0.3 -> 1.3: up to 1, back to 0.7
    EXPECT_EQ(probe.calls,
              (std::vector<std::string>{"MarkNumber 1", "MarkNumber 2", "MarkNumber 3", "MarkNumber 3"}));
    EXPECT_NEAR(X(), 7, 1e-3f);
}

TEST_F(AnimationTest, RewindStopAndSample) {
    Animation& a = Make(Clip("Move", MoveClip("Once")));
    ASSERT_TRUE(a.Play());
    Step(30);
    a.Rewind();  // playing: back to the start at once
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_TRUE(a.IsPlaying());
    Step(15);
    EXPECT_NEAR(X(), 2.5f, 1e-3f);
    a.Stop();  // values stay, the playhead goes home
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_NEAR(X(), 2.5f, 1e-3f);
    // Setting the time does not move the node by itself here: Sample applies the clip at that
    // time, 0.8 s giving x = 8, without starting playback.
    a.SetTime(0.8f);
    a.Sample();
    EXPECT_NEAR(X(), 8, 1e-3f);
    Step(5);
    EXPECT_NEAR(X(), 8, 1e-3f);  // sampling does not play
}

TEST_F(AnimationTest, PlayingTheClipThatPlaysGoesOnAndRewindThenPlayRestarts) {
    Animation& a = Make(Clip("Move", MoveClip("Once")));
    a.Play();
    Step(30);
    // The clip is halfway through, and a second Play must not restart it, so x stays at 5 instead
    // of jumping to 0.
    a.Play();
    EXPECT_NEAR(X(), 5, 1e-3f);
    a.Rewind();
    a.Play();
    EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(AnimationTest, ClipsByNameAndFailures) {
    Animation& a = Make(Clip("Move", MoveClip("Once")));
    ASSERT_TRUE(
        a.AddClip(Clip("Up", R"({"tracks": [{"property": "position", "curves": {"y": "linear"}}]})")));
    EXPECT_TRUE(a.Play("Up"));
    EXPECT_TRUE(a.IsPlaying("Up"));
    EXPECT_FALSE(a.IsPlaying("Move"));
    // Asking for an unknown clip returns false and leaves the current clip playing.
    EXPECT_FALSE(a.Play("Sideways"));
    EXPECT_TRUE(a.IsPlaying("Up"));
    // Targets are looked up when the clip is added. The node has no child called Nowhere, so the
    // clip is refused here and not later during play.
    EXPECT_FALSE(a.AddClip(
        Clip("Far", R"({"tracks": [{"path": "Nowhere", "property": "scale", "curves": {"x": "linear"}}]})")));
    node.SetActive(false);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FALSE(a.Play());  // an inactive node plays nothing
}

TEST_F(AnimationTest, ScaledTimeFreezesWhenPausedAndRealTimeRunsOn) {
    Animation& scaled = Make(Clip("Move", MoveClip("Once")));
    Node& other = scene.CreateNode("Other");
    // MoveClip's events need a component with MarkNumber on this node too, so the probe is added
    // before the clip goes in.
    other.AddComponent<AnimProbe>();
    other.SetActive(false);
    auto& real = other.AddComponent<Animation>();
    real.clip = Clip("Move", MoveClip("Once"));
    real.playAutomatically = false;
    real.useRealTime = true;
    other.SetActive(true);
    scaled.Play();
    real.Play();
    // Zero scale stops scaled time, while frames still carry real time. In 30 frames the real-time
    // component advances 0.5 s and reaches x = 5.
    Time::timeScale = 0;
    Step(30);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_NEAR(other.LocalPosition().x, 5, 1e-3f);
}

TEST_F(AnimationTest, AnEventMayStopTheClipThatFiredIt) {
    auto clip = Clip("Move", R"({"length": 1, "tracks": [{"property": "position", "curves": {"x": "linear"}}],
        "events": [{"time": 0.5, "method": "Stop"}, {"time": 0.6, "method": "Mark"}]})");
    Animation& a = Make(clip);
    a.Play();
    Step(1, 0.3f);
    // This frame runs from 0.3 to 0.6 s and so covers both events. Stop at 0.5 must keep the Mark
    // at 0.6 from firing, yet the frame's own position, 0.6, is still applied.
    Step(1, 0.3f);
    EXPECT_FALSE(a.IsPlaying());
    Step(60);
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_NEAR(X(), 0.6f, 1e-4f);
}

}  // namespace
}  // namespace platform
