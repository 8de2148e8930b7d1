// An attempt played through pointer events and written down by the recorder replays, through limber,
// to the verdict it had.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/flow/IrisFailed.h"
#include "game/flow/IrisFinish.h"
#include "game/play/PlayEventLog.h"
#include "game/play/PlayRecorder.h"
#include "platform/assets/AssetDatabase.h"
#include "tests/e2e/MainSceneFixture.h"
#include "tools/limber-stage/StageTool.h"

namespace game {
namespace {

using platform::vec2;

class RecordReplayTest : public testing::MainSceneFixture {};

TEST_F(RecordReplayTest, ARecordedAttemptReplaysToTheSameVerdict) {
    struct Case {
        BodyPart part;
        vec2 to;
        PlayEvent verdict;
        bool quickStart;  // START pressed and released within one frame
    } cases[] = {
        {BodyPart::FootLeft, {0.3f, 0.15f}, PlayEvent::Clear, true},  // into the star
        {BodyPart::HandLeft, {0.3f, 1.1f}, PlayEvent::Fail, false},   // the star wants the foot
    };
    PlayEventLog events;
    ASSERT_TRUE(game.Load());
    ASSERT_TRUE(events.Attach(scene));
    PlayRecorder recorder(scene, events);
    engine.endOfFrameHook = [&] {
        events.AfterFrame();
        recorder.AfterFrame();
    };
    limber::StageTool tool(LIMBER_BINARY, platform::AssetDatabase::Root(), dataDir / "results.txt");
    auto stage = tool.Select({"1"});
    ASSERT_TRUE(stage) << stage.ErrorMessage();
    game.Run(2.3f);  // the frame's logo takes every press while it shows
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(PlayEventName(c.verdict));
        StoreStage(1);
        if (!first) {
            game.mainScene->irisFinish->Hide();
            game.mainScene->irisFailed->Hide();
            game.mainScene->Restart();
        }
        recorder.Begin({540, 960}, 1);
        // The first attempt waits for the start-up logo to go; it takes every press while it shows.
        game.Run(first ? logoSeconds + 0.5f : 0.5f);
        first = false;
        ASSERT_TRUE(game.Drag(c.part, c.to, 0.4f));
        game.Run(0.2f);
        ASSERT_TRUE(game.Tap("StartButton", c.quickStart));
        std::size_t seen = events.Count();
        auto judged = [&] {
            for (std::size_t i = seen; i < events.Count(); ++i)
                if (IsResult(events.At(i).event)) return true;
            return false;
        };
        for (int i = 0; i < 600 && !judged(); ++i) game.Step();
        ASSERT_TRUE(judged());

        PlayScript script = recorder.Script();
        ASSERT_GE(script.steps.size(), 3u);
        EXPECT_EQ(script.stage, 1);
        const ScriptStep& last = script.steps.back();
        EXPECT_EQ(last.kind, ScriptStep::Kind::WaitFor);
        EXPECT_EQ(last.event, c.verdict);
        auto drag = std::find_if(script.steps.begin(), script.steps.end(),
                                 [](const ScriptStep& s) { return s.kind == ScriptStep::Kind::Drag; });
        ASSERT_NE(drag, script.steps.end()) << script.ToJson();
        EXPECT_EQ(drag->part, c.part);
        EXPECT_TRUE(std::any_of(script.steps.begin(), script.steps.end(), [](const ScriptStep& s) {
            return s.kind == ScriptStep::Kind::Tap && s.element == "StartButton";
        })) << script.ToJson();

        // This attempt was recorded after the frame's logo had gone; a replay starts a fresh launch, whose
        // logo takes every press for its first 2 s, so the replay waits it out first.
        ScriptStep logo;
        logo.kind = ScriptStep::Kind::Wait;
        logo.seconds = 2.3f;
        script.steps.insert(script.steps.begin(), logo);
        limber::ReplayResult replay = tool.Replay(stage->front(), script);
        EXPECT_EQ(replay.exitCode, 0) << replay.reason << "\n" << script.ToJson();
        EXPECT_EQ(replay.cleared, c.verdict == PlayEvent::Clear) << replay.reason << "\n" << script.ToJson();
    }
    engine.endOfFrameHook = nullptr;
}

// A long scripted run lets go of the events its runner has read; the events file still has every one.
TEST_F(RecordReplayTest, EventsLetGoStayInTheFileAndLaterOnesAreStillHeld) {
    PlayEventLog events;
    const std::filesystem::path file = dataDir / "events.jsonl";
    ASSERT_TRUE(events.WriteTo(file.string()));
    ASSERT_TRUE(game.Load());
    ASSERT_TRUE(events.Attach(scene));
    engine.endOfFrameHook = [&] { events.AfterFrame(); };
    game.Run(logoSeconds + 0.5f);
    const std::size_t seen = events.Count();
    ASSERT_GE(seen, 2u);  // the stage and the play screen
    events.ReleaseBefore(seen);
    EXPECT_EQ(events.FirstHeld(), seen);
    game.mainScene->Restart();
    game.Run(0.5f);
    ASSERT_GT(events.Count(), seen);
    EXPECT_EQ(events.At(seen).event, PlayEvent::Stage);
    engine.endOfFrameHook = nullptr;
    std::ifstream in(file);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    EXPECT_EQ(lines, events.Count());
}

// What a recording is written as reads back as the same steps.
TEST(PlayScriptTest, ScriptsWrittenOutReadBackTheSame) {
    auto read = PlayScript::Parse("script", R"({ "window": [1080, 1920], "stage": 3, "steps": [
        { "wait": 0.25 }, { "drag": "HandRight", "to": [0.125, -1.5], "seconds": 0.7 }, { "tap": "Next \"A\"" },
        { "pointer": "move", "at": [10, 20.5] }, { "key": "back" }, { "waitFor": "fail", "timeout": 4 },
        { "drag": "Head", "by": [0, -0.25] } ] })");
    ASSERT_TRUE(read) << read.ErrorMessage();
    auto again = PlayScript::Parse("again", read->ToJson());
    ASSERT_TRUE(again) << again.ErrorMessage() << "\n" << read->ToJson();
    EXPECT_EQ(again->ToJson(), read->ToJson());
    ASSERT_EQ(again->steps.size(), 7u);
    EXPECT_FALSE(again->steps[1].relative);
    EXPECT_TRUE(again->steps[6].relative);
    EXPECT_EQ(again->steps[6].to, vec2(0, -0.25f));
    EXPECT_EQ(again->steps[1].part, BodyPart::HandRight);
    EXPECT_EQ(again->steps[1].to, vec2(0.125f, -1.5f));
    EXPECT_EQ(again->steps[2].element, "Next \"A\"");
    EXPECT_EQ(again->steps[3].at, vec2(10, 20.5f));
    EXPECT_EQ(again->steps[5].event, PlayEvent::Fail);
    EXPECT_EQ(again->window->width, 1080);
    EXPECT_EQ(again->stage, 3);
}

// Names from a script reach messages cut short and with their control characters escaped.
TEST(PlayScriptTest, AHugeOrHiddenNameInABadScriptGivesAShortPlainMessage) {
    std::string name = "\u202E" + std::string(3u << 20, 'x');
    auto read = PlayScript::Parse("script", R"({ "steps": [ { ")" + name + R"(": 1 } ] })");
    ASSERT_FALSE(read);
    EXPECT_LT(read.ErrorMessage().size(), 300u);
    EXPECT_NE(read.ErrorMessage().find("step 1: unknown step \"\\u202Exxx"), std::string::npos)
        << read.ErrorMessage().substr(0, 300);
    auto nul = PlayScript::Parse("script", R"({ "steps": [ { "key": "back\u0000" } ] })");
    ASSERT_FALSE(nul);
    EXPECT_NE(nul.ErrorMessage().find("unknown key \"back\\u0000\""), std::string::npos)
        << nul.ErrorMessage();
}

}  // namespace
}  // namespace game
