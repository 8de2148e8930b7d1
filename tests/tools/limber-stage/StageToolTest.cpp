// Scripted play through the real limber binary: bad scripts and failed steps, repeatable events, and
// proofs that clear only with their own poses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/play/LivePlayer.h"
#include "platform/assets/AssetDatabase.h"
#include "tools/limber-stage/RandomPose.h"
#include "tools/limber-stage/StageTool.h"

namespace limber {
namespace {

namespace fs = std::filesystem;

// Each test works in a temporary folder of its own, held in dir, which is made before the test and
// deleted after it. Tests reach limber in two ways: Limber starts the binary on a script given as
// text, and Tool builds a StageTool that starts the same binary itself.
class StageToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The count separates the tests of one process, and the process id separates test
        // processes running side by side.
        static int run = 0;
        dir = fs::temp_directory_path() /
              ("limber-stage-test-" + std::to_string(getpid()) + "-" + std::to_string(run++));
        // An earlier process with the same id may have been killed before TearDown, so leftovers
        // go first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Run {
        int exitCode;
        std::string output;
    };
    // limber headless on `script` from a fresh data folder; more arguments after.
    Run Limber(const std::string& script, std::vector<std::string> more = {}) {
        // The count runs on across calls, so two runs within one test share no script, output or
        // data folder, and nothing saved by the first can change the second.
        static int n = 0;
        std::string id = std::to_string(n++);
        fs::path file = dir / ("script" + id + ".json"), output = dir / ("output" + id + ".txt");
        // The stream is a temporary that closes at the end of this statement, so the whole script
        // is on disk before limber starts.
        std::ofstream(file) << script;
        std::vector<std::string> args = {"--headless", "--data-dir", (dir / ("data" + id)).string(),
                                         "--input", file.string()};
        // These go last so that a test can name an option again: the missing-file check passes a
        // second --input and expects that one to be read.
        args.insert(args.end(), more.begin(), more.end());
        int code = StageTool::RunProcess(LIMBER_BINARY, args, output);
        std::ifstream in(output);
        std::stringstream text;
        text << in.rdbuf();
        return {code, text.str()};
    }
    // A file that cannot be opened gives an empty string, so a test that needs the text must also
    // look for something in it.
    std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The results file lies in the test's folder, which keeps figures from real measurements out
    // of the tests and theirs out of the real file.
    StageTool Tool() const {
        return StageTool(LIMBER_BINARY, platform::AssetDatabase::Root(), dir / "results.txt");
    }

    fs::path dir;
};

// One script with the exit code and a piece of the output it must give. An empty message is found
// in any output, so such a case is decided by its exit code alone.
struct ScriptCase {
    std::string script;
    int exitCode;
    std::string message;
};

// Posed on stage 1 and waiting to pose: the steps after this prefix are the case's own.
// The posing event comes after the frame's logo, so the grips take presses at once.
const std::string kPosing = R"({ "stage": 1, "steps": [ { "waitFor": "posing" }, )";

// Exit code 2 stands for a script refused on reading, as against 3 for a step that fails in play.
// Steps are numbered from 1, so the unknown "jump" after one good wait is step 2.
TEST_F(StageToolTest, ScriptsThatCannotBeReadExitWithTwoAndNameTheStep) {
    // The value 1e39 is a valid JSON number but lies beyond the largest float, about 3.4e38, so it
    // must be refused like a missing coordinate. Stage 0 is refused because stages count from 1.
    const ScriptCase cases[] = {
        {"{ \"steps\": [ { \"wait\": ", 2, "malformed JSON"},
        {R"({ "steps": [ { "wait": 0.1 }, { "jump": 1 } ] })", 2, "step 2: unknown step \"jump\""},
        {R"({ "steps": [ { "drag": "Tail", "to": [0, 1] } ] })", 2, "step 1: unknown body part \"Tail\""},
        {R"({ "steps": [ { "waitFor": "win" } ] })", 2, "step 1: unknown event \"win\""},
        {R"({ "steps": [ { "drag": "Head", "to": [0, 1], "secnds": 1 } ] })", 2,
         "step 1: unknown field \"secnds\""},
        {R"({ "steps": [ { "drag": "Head", "to": [0] } ] })", 2, "step 1: \"to\" needs [x, y]"},
        {R"({ "steps": [ { "pointer": "move", "at": [1e39, 0] } ] })", 2, "step 1: \"at\" needs [x, y]"},
        {R"({ "steps": [ { "wait": -1 } ] })", 2, "step 1: \"wait\" needs seconds"},
        {R"({ "stage": 0, "steps": [] })", 2, "\"stage\" needs a stage number"},
        {R"({ "window": [1080], "steps": [] })", 2, "\"window\" needs [width, height]"},
    };
    for (const ScriptCase& c : cases) {
        Run run = Limber(c.script);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.script << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.script << "\n" << run.output;
    }
    // The empty script file is written as usual, but the later --input names a file that does not
    // exist. The message must name that file.
    Run missing = Limber("", {"--input", (dir / "none.json").string()});
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
    EXPECT_NE(missing.output.find("none.json"), std::string::npos) << missing.output;
}

// The wait in kPosing is step 1, so a case's own first step is reported as step 2. The messages
// are cut off before coordinates and frame numbers, which may change without the behaviour being
// wrong.
TEST_F(StageToolTest, StepsThatCannotBeDoneExitWithThreeAndSayWhatHappened) {
    const ScriptCase cases[] = {
        {kPosing + R"({ "tap": "NoSuchButton" } ] })", 3,
         "step 2 (tap NoSuchButton): no active UI element named \"NoSuchButton\""},
        // The start button shows only after a grip has been released once.
        {kPosing + R"({ "tap": "StartButton" } ] })", 3, "step 2 (tap StartButton): no active UI element"},
        // In play the grips are gone.
        {kPosing + R"({ "drag": "FootLeft", "to": [0.3, 0.15] }, { "tap": "StartButton" },
                      { "drag": "HandLeft", "to": [0.3, 1.0] } ] })",
         3, "step 4 (drag HandLeft): the part's grip is hidden"},
        // The left hand's grip now lies under the right hand's, which is drawn over it.
        {kPosing + R"({ "drag": "HandLeft", "to": [0.2, 1.1] }, { "drag": "HandRight", "to": [0.2, 1.1] },
                      { "drag": "HandLeft", "to": [0.3, 1.0] } ] })",
         3, "step 4 (drag HandLeft): the press on its grip at"},
        // The star wants the foot: a hand up fails the stage.
        {kPosing + R"({ "drag": "HandLeft", "to": [0.3, 1.1] }, { "tap": "StartButton" },
                      { "waitFor": "clear", "timeout": 8 } ] })",
         3, "step 4 (waitFor clear): saw fail at frame"},
        {kPosing + R"({ "waitFor": "play", "timeout": 0.5 } ] })", 3,
         "step 2 (waitFor play): no play within 0.5 s"},
    };
    for (const ScriptCase& c : cases) {
        Run run = Limber(c.script);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.script << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.script << "\n" << run.output;
    }
}

// These scripts end with exit code 0 only when each of their steps could be done. The last case is
// refused on reading instead, since a drag may not have both "to" and "by".
TEST_F(StageToolTest, RelativeDragsAndWaitsForTheNextPoseAreDone) {
    // In the first case the foot ends at 0.12 + 0.18 = 0.30 and 0.2 - 0.05 = 0.15, the same point
    // the absolute drag to [0.3, 0.15] names in the test above.
    const ScriptCase cases[] = {
        // Moved by as much as reaches the star from where the foot starts (0.12, 0.2): it clears.
        {kPosing + R"({ "drag": "FootLeft", "by": [0.18, -0.05] }, { "tap": "StartButton" },
                      { "waitFor": "clear", "timeout": 8 } ] })",
         0, ""},
        // Let go in place, then on to the next attempt whatever the verdict: a wait for the next pose
        // passes over it.
        {kPosing + R"({ "drag": "HandLeft", "by": [0, 0] }, { "tap": "StartButton" }, { "wait": 8 },
                      { "tap": "NextButton" }, { "waitFor": "posing", "timeout": 4 } ] })",
         0, ""},
        // The tall character's head and upper body grips are not under its body grip.
        {R"({ "stage": 8, "steps": [ { "waitFor": "posing" }, { "wait": 2.3 },
              { "drag": "Head", "by": [0.04, 0] }, { "drag": "UpperBody", "by": [0.03, 0] },
              { "drag": "Body", "by": [0, 0] }, { "tap": "StartButton" } ] })",
         0, ""},
        {R"({ "steps": [ { "drag": "Head", "to": [0, 1], "by": [0, 1] } ] })", 2,
         "step 1: needs either \"to\" (where the part ends) or \"by\" (how far it moves)"},
    };
    for (const ScriptCase& c : cases) {
        Run run = Limber(c.script);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.script << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.script << "\n" << run.output;
    }
}

// Replays are worth something as proofs only if a script plays the same each time. The proof's own
// text is run twice, each time from a fresh data folder, and the two event logs must match byte
// for byte.
TEST_F(StageToolTest, TwoRunsOfOneScriptGiveTheSameEventsFrameForFrame) {
    StageTool tool = Tool();
    auto stages = tool.Select({"2"});
    ASSERT_TRUE(stages) << stages.ErrorMessage();
    std::string proof = Read(stages->front().proof);
    std::string logs[2];
    for (int i = 0; i < 2; ++i) {
        fs::path events = dir / ("events" + std::to_string(i) + ".jsonl");
        Run run = Limber(proof, {"--events", events.string()});
        // An assertion, because the log of a failed run would make the comparison below
        // meaningless.
        ASSERT_EQ(run.exitCode, 0) << run.output;
        logs[i] = Read(events);
    }
    EXPECT_EQ(logs[0], logs[1]);
    // Two empty logs would also be equal, so these checks make sure that stage 2 was really
    // played, cleared and left with stageNum at 3.
    EXPECT_NE(logs[0].find("\"event\": \"stage\", \"number\": 2"), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find("\"event\": \"clear\""), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find("\"event\": \"end\", \"stageNum\": 3}\n"), std::string::npos) << logs[0];
}

TEST_F(StageToolTest, AProofClearsWithItsOwnDragsAndFailsWithThemMovedFarAway) {
    StageTool tool = Tool();
    auto stages = tool.Select({"01-reach"});
    ASSERT_TRUE(stages) << stages.ErrorMessage();
    auto proof = tool.Proof(stages->front());
    ASSERT_TRUE(proof) << proof.ErrorMessage();
    ReplayResult cleared = tool.Replay(stages->front(), *proof);
    EXPECT_TRUE(cleared.cleared) << cleared.reason;
    // Replay reports frame 0 when the event has no frame number, so a frame above 0 shows that the
    // verdict was read from the log.
    EXPECT_GT(cleared.frame, 0);

    // The copy keeps the proof's taps and waits and shifts just the drags, so the changed pose is
    // what makes the difference.
    game::PlayScript far = *proof;
    for (game::ScriptStep& step : far.steps)
        if (step.kind == game::ScriptStep::Kind::Drag) step.to += platform::vec2(-0.6f, 0.5f);
    ReplayResult failed = tool.Replay(stages->front(), far);
    EXPECT_FALSE(failed.cleared);
    // A run that broke down would also count as not cleared. The message of the failed wait shows
    // that the game itself gave a fail verdict.
    EXPECT_NE(failed.reason.find("saw fail"), std::string::npos) << failed.reason;
}

TEST_F(StageToolTest, StagesAreNamedByNumberNameOrFile) {
    StageTool tool = Tool();
    std::vector<StageEntry> all = tool.Stages();
    ASSERT_GE(all.size(), 4u);
    // The third stage is asked for by its place in the sorted list, its name, its file and its
    // proof's file; all four must lead to the same entry.
    for (std::string name : {std::string("3"), all[2].name, all[2].file.string(), all[2].proof.string()}) {
        auto chosen = tool.Select({name});
        ASSERT_TRUE(chosen) << name << ": " << chosen.ErrorMessage();
        EXPECT_EQ(chosen->front().name, all[2].name) << name;
    }
    auto unknown = tool.Select({"99-nowhere"});
    ASSERT_FALSE(unknown);
    EXPECT_NE(unknown.ErrorMessage().find("99-nowhere"), std::string::npos);
}

// A random pose drags one to three different grips, each to a point its limb can reach from the start
// (above the floor), and the same draw always gives the same pose.
TEST(RandomPoseTest, DragsOneToThreeGripsWithinTheirReachAndRepeats) {
    // Collects how many grips the scripts drag, to check at the end that one, two and three all
    // occur.
    std::set<std::size_t> counts;
    for (float scale : {1.0f, 1.25f})
        for (int trial = 0; trial < 60; ++trial) {
            game::PlayScript script = RandomPose(7, scale, 5, trial, 0);
            // The draw number is part of the seed: the same draw must repeat exactly, and the next
            // one must differ, or redrawing a trial would bring back the same pose.
            EXPECT_EQ(script.ToJson(), RandomPose(7, scale, 5, trial, 0).ToJson());
            EXPECT_NE(script.ToJson(), RandomPose(7, scale, 5, trial, 1).ToJson())
                << "a redraw is another pose";
            ASSERT_EQ(script.stage, 7);
            std::set<game::BodyPart> parts;
            for (const game::ScriptStep& step : script.steps) {
                if (step.kind != game::ScriptStep::Kind::Drag) continue;
                EXPECT_TRUE(step.relative);
                EXPECT_TRUE(parts.insert(step.part).second) << "a grip is dragged once";
                // The result is used without a check for the end, so each part that RandomPose
                // drags must have an entry in GripReaches.
                const GripReach& g = *std::find_if(GripReaches().begin(), GripReaches().end(),
                                                   [&](const GripReach& r) { return r.part == step.part; });
                // The step holds a movement, not a place, so the grip's scaled start is added to
                // get the target that the reach is measured to.
                platform::vec2 target = g.start * scale + step.to;
                float distance = glm::length(target - g.pivot * scale);
                EXPECT_LE(distance, g.reach * scale + 1e-4f) << game::LivePlayer::PartName(step.part);
                if (g.fixedLength) {
                    EXPECT_NEAR(distance, g.reach * scale, 1e-4f);
                }
                // The lowest target grows with the model: 0.1 at scale 1 and 0.125 at scale 1.25.
                // The small allowance covers float rounding here and in the distances above.
                EXPECT_GE(target.y, 0.1f * scale - 1e-4f);
            }
            counts.insert(parts.size());
            ASSERT_GE(script.steps.size(), 2u);
            EXPECT_EQ(script.steps.back().kind, game::ScriptStep::Kind::WaitFor);
            EXPECT_EQ(script.steps.back().event, game::PlayEvent::Clear);
        }
    EXPECT_EQ(counts, (std::set<std::size_t>{1, 2, 3}));
}

TEST_F(StageToolTest, TheTallModelsStagesAreScaledAndTheStartingPoseFailsAStage) {
    StageTool tool = Tool();
    std::vector<StageEntry> all = tool.Stages();
    int tall = 0;
    for (const StageEntry& stage : all) {
        float scale = tool.ModelScale(stage);
        // Exact comparison works here because 1 and 1.25 both have exact float values.
        EXPECT_TRUE(scale == 1.0f || scale == 1.25f) << stage.name << ": " << scale;
        tall += scale == 1.25f;
    }
    EXPECT_GE(tall, 1);
    // Checks for the verdict "fail" and not just for a missing clear, so a replay that never
    // reached a verdict does not pass.
    ReplayResult start = tool.Replay(all.front(), StartingPose(all.front().number));
    EXPECT_EQ(start.verdict, "fail") << start.reason;
}

}  // namespace
}  // namespace limber
