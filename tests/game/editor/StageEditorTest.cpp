// The level editor over the real main scene, headless, driven by pointer events as a designer would:
// the fixture stage (content/tests/stages/01-fixture.json) is copied to a folder of the test's own, so
// every save lands there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "game/character/StartHandleSet.h"
#include "game/editor/StageEditor.h"
#include "game/editor/StageFigures.h"
#include "game/goals/CheckPoint.h"
#include "game/goals/CheckPointsSet.h"
#include "game/goals/TargetStar.h"
#include "game/play/PlayScript.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/assets/Instantiate.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/CheckedFile.h"
#include "tests/e2e/MainSceneFixture.h"
#include "tests/support/ExpectNear.h"
#include "tools/limber-stage/StageTool.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// The whole file; empty when it cannot be read.
std::string ReadAll(const std::filesystem::path& path) {
    auto text = platform::CheckedFile::Read(path, std::size_t(1) << 24);
    return text ? std::move(text).Value() : std::string();
}

class StageEditorTest : public testing::MainSceneFixture {
protected:
    void Open(const fs::path& from = fs::path(LIMBER_CONTENT_DIR) / "tests" / "stages" / "01-fixture.json",
              int stageNumber = 1) {
        stageFile = dataDir / from.filename();
        fs::copy_file(from, stageFile);
        original = ReadAll(stageFile);
        AudioDevice::UseSilent("editor test");  // nobody hears it; a real device may wait on a sound server
        auto loaded = game.Load();
        ASSERT_TRUE(loaded) << loaded.ErrorMessage();
        auto bar = AssetDatabase::LoadTemplate("editor/EditorBar");
        ASSERT_TRUE(bar) << bar.ErrorMessage();
        editor = Instantiate(*bar.Value(), scene).GetComponent<StageEditor>();
        ASSERT_TRUE(editor);
        StageEditor::Session session;
        session.file = stageFile;
        session.text = original;
        session.stageNumber = stageNumber;
        auto opened = editor->Open(std::move(session));
        ASSERT_TRUE(opened) << opened.ErrorMessage();
        game.Run(logoSeconds + 0.5f);
    }
    // After an edit the stage is made again and reset; the pose comes back a moment later.
    void Settle() { game.Run(0.4f); }

    CheckPoint& Target(int i) { return *editor->LiveStage()->checkPointsSet->checkPoints[i]; }
    // Presses on the world point, moves the pointer by `by` world units and lets go.
    void DragWorld(vec3 at, vec2 by) {
        vec2 from = game.ToScreen(at), to = game.ToScreen(at + vec3(by, 0));
        game.Press(from);
        for (int i = 1; i <= 10; ++i) game.Move(from + (to - from) * (float(i) / 10.0f));
        game.Release(to);
        Settle();
    }
    void Tap(const char* button) {
        ASSERT_TRUE(game.Tap(button)) << button;
        Settle();
    }
    vec3 HandLeft() { return game.Player().GetHandle(BodyPart::HandLeft)->LocalPosition(); }

    fs::path stageFile;
    std::string original;
    StageEditor* editor = nullptr;
};

TEST_F(StageEditorTest, ACapturedPoseIsSavedAsTheStartPoseAndComesBackFromTheFile) {
    Open();
    Tap("SaveButton");
    EXPECT_EQ(ReadAll(stageFile), original) << "an unedited save is byte-identical";

    ASSERT_TRUE(game.Drag(BodyPart::HandLeft, vec2(0.35f, 1.3f)));
    ASSERT_TRUE(game.Drag(BodyPart::Body, vec2(0.1f, 0.9f)));
    Settle();
    HandlePose posed = HandlePose::Of(game.Player());
    Tap("CapturePoseButton");
    Tap("SaveButton");
    ASSERT_NE(ReadAll(stageFile), original);

    // The saved file, loaded as the game loads a stage, starts in the captured pose.
    Scene fresh("Reload", true);
    auto text = ReadAll(stageFile);
    auto roots = ContentLoader::LoadFile(stageFile.string(), text, fresh);
    ASSERT_TRUE(roots) << roots.ErrorMessage();
    Node* handles = roots->front()->Find("Player/Handles");
    ASSERT_TRUE(handles);
    auto* start = handles->GetComponent<StartHandleSet>();
    limber::testing::ExpectNear(start->wristL, posed.positions[int(BodyPart::HandLeft)], 1e-4f);
    limber::testing::ExpectNear(handles->Find("Handle_Root")->Position(),
                                posed.positions[int(BodyPart::Body)], 1e-4f);
    limber::testing::ExpectNear(handles->Find("Handle_Wrist_L")->LocalPosition(),
                                posed.positions[int(BodyPart::HandLeft)], 1e-4f);
    // And so does the editor's own reset of it (a proof is recorded from there).
    Tap("RecordProofButton");
    limber::testing::ExpectNear(HandLeft(), posed.positions[int(BodyPart::HandLeft)], 1e-3f);
}

TEST_F(StageEditorTest, MovingATargetSnapsItAndChangesOnlyThatValueInTheFile) {
    Open();
    vec3 start = Target(0).GetNode().Position();
    DragWorld(start, vec2(0.123f, 0.2f));
    vec3 moved = Target(0).GetNode().Position();
    EXPECT_NEAR(moved.x, 0.3f + 0.12f, 0.011f);
    EXPECT_FLOAT_EQ(moved.x * 100, std::round(moved.x * 100)) << "snapped to 0.01";
    Tap("SaveButton");
    std::string saved = ReadAll(stageFile), expected = original;
    std::string from = "\"positions\": [[0.3, 0.14, 0]]";
    expected.replace(expected.find(from), from.size(), "\"positions\": [" + StageFile::Vector(moved) + "]");
    EXPECT_EQ(saved, expected);
}

TEST_F(StageEditorTest, UndoAndRedoStepThroughPoseAndPlaceEdits) {
    Open();
    vec3 handStart = HandLeft();
    vec3 crateStart = editor->LiveStage()->GetNode().Find("Crate")->Position();
    ASSERT_TRUE(game.Drag(BodyPart::HandLeft, vec2(0.35f, 1.3f)));
    Settle();
    vec3 handPosed = HandLeft();
    DragWorld(crateStart, vec2(-0.2f, 0));
    std::string afterMove = editor->File().Text();
    ASSERT_NE(afterMove, original);
    limber::testing::ExpectNear(HandLeft(), handPosed, 1e-3f);  // the remade stage keeps the pose

    Tap("UndoButton");
    EXPECT_EQ(editor->File().Text(), original);
    limber::testing::ExpectNear(editor->LiveStage()->GetNode().Find("Crate")->Position(), crateStart, 1e-3f);
    limber::testing::ExpectNear(HandLeft(), handPosed, 1e-3f);
    Tap("UndoButton");
    limber::testing::ExpectNear(HandLeft(), handStart, 1e-3f);
    Tap("RedoButton");
    limber::testing::ExpectNear(HandLeft(), handPosed, 1e-3f);
    Tap("RedoButton");
    EXPECT_EQ(editor->File().Text(), afterMove);
    // A new edit after an undo drops the redo.
    Tap("UndoButton");
    Tap("AddPointButton");
    Tap("RedoButton");
    EXPECT_EQ(editor->Status(), "Nothing to redo");
}

TEST_F(StageEditorTest, ControlShortcutsUndoRedoAndSave) {
    Open();
    vec3 handStart = HandLeft();
    ASSERT_TRUE(game.Drag(BodyPart::HandLeft, vec2(0.35f, 1.3f)));
    Settle();
    vec3 handPosed = HandLeft();
    auto shortcut = [&](Key key) {
        backend.QueueKey(Key::Control, true);
        game.Step();
        backend.QueueKey(key, true);
        game.Step();
        backend.QueueKey(key, false);
        backend.QueueKey(Key::Control, false);
        game.Step();
    };
    shortcut(Key::Z);
    limber::testing::ExpectNear(HandLeft(), handStart, 1e-3f);
    shortcut(Key::Y);
    limber::testing::ExpectNear(HandLeft(), handPosed, 1e-3f);
    backend.QueueKey(Key::Z, true);  // without control, a key is no shortcut
    game.Step();
    backend.QueueKey(Key::Z, false);
    game.Step();
    limber::testing::ExpectNear(HandLeft(), handPosed, 1e-3f);
    DragWorld(Target(0).GetNode().Position(), vec2(0.1f, 0));
    shortcut(Key::S);
    EXPECT_NE(ReadAll(stageFile), original);
    EXPECT_EQ(ReadAll(stageFile), editor->File().Text());
}

TEST_F(StageEditorTest, TargetsAreResizedRetargetedAddedAndRemoved) {
    Open();
    DragWorld(Target(0).GetNode().Position(), vec2(0, 0));  // a press selects
    ASSERT_EQ(editor->Selected().target, 0);
    Node* ring = game.FindActive("Selection");  // drawn over what is selected
    ASSERT_TRUE(ring);
    EXPECT_LT(glm::length(vec2(ring->Position()) - game.ToScreen(Target(0).GetNode().Position())), 1.0f);
    Tap("RadiusUpButton");
    EXPECT_NEAR(Target(0).radius, 0.14f, 1e-5f);
    Tap("PartButton");
    EXPECT_EQ(Target(0).type, BodyPart::FootRight);
    std::string edited = editor->File().Text();
    EXPECT_NE(edited.find(R"(":CheckPoint": { "bodyPart": "FootRight", "radius": 0.14 } })"),
              std::string::npos)
        << edited;
    // The star follows the radius: its tips reach 1.3 radii from the centre, 0.49 of its side.
    platform::Node* star = Target(0).GetNode().Find("Star");
    ASSERT_NE(star, nullptr);
    EXPECT_NEAR(star->LocalScale().x * 256 * 0.49f, 1.3f * 0.14f, 1e-4f);

    Tap("AddPointButton");
    ASSERT_EQ(editor->LiveStage()->checkPointsSet->checkPoints.size(), 2u);
    EXPECT_EQ(Target(1).type, BodyPart::FootRight);  // a copy of the last target, placed beside it
    // Up and to the right, clear of the last one's star.
    vec3 apart = Target(1).GetNode().Position() - Target(0).GetNode().Position();
    EXPECT_NEAR(apart.y, 0.2f, 1e-4f);
    EXPECT_GE(apart.x, TargetStar::kTipsPerRadius * 2 * 0.14f);
    ASSERT_TRUE(editor->File().Check());
    Tap("RemovePointButton");  // the new one is selected
    EXPECT_EQ(editor->LiveStage()->checkPointsSet->checkPoints.size(), 1u);
    EXPECT_EQ(editor->File().Text(), edited);
}

TEST_F(StageEditorTest, PlayJudgesTheCurrentPoseAndEditReturnsToIt) {
    Open();
    ASSERT_TRUE(game.Drag(BodyPart::HandLeft, vec2(0.35f, 1.3f)));  // the star wants the foot
    Settle();
    vec3 posed = HandLeft();
    Tap("PlayButton");
    EXPECT_EQ(editor->CurrentMode(), StageEditor::Mode::Play);
    EXPECT_EQ(game.FindActive("SaveButton"), nullptr);
    game.Run(3.5f);
    EXPECT_EQ(editor->Status(), "Failed");
    EXPECT_NE(game.FindActive("IrisFailed"), nullptr);  // the game's own verdict
    Tap("EditButton");
    EXPECT_EQ(game.FindActive("IrisFailed"), nullptr);
    limber::testing::ExpectNear(HandLeft(), posed, 1e-3f);
    EXPECT_EQ(editor->File().Text(), original);

    // The game's own START is a test play as well.
    ASSERT_TRUE(game.Drag(BodyPart::HandLeft, vec2(0.3f, 1.2f)));
    Settle();
    posed = HandLeft();
    Tap("StartButton");
    EXPECT_EQ(editor->CurrentMode(), StageEditor::Mode::Play);
    game.Run(1);
    Tap("EditButton");
    limber::testing::ExpectNear(HandLeft(), posed, 1e-3f);
}

TEST_F(StageEditorTest, ARecordedAttemptThatClearsIsWrittenBesideTheStageAsItsProof) {
    Open();
    fs::path proof = dataDir / "01-fixture.proof.json";
    // An attempt that fails leaves no proof.
    Tap("RecordProofButton");
    ASSERT_TRUE(game.Drag(BodyPart::HandLeft, vec2(0.35f, 1.3f)));
    ASSERT_TRUE(game.Tap("StartButton"));
    game.Run(3.5f);
    EXPECT_FALSE(fs::exists(proof)) << editor->Status();
    Tap("EditButton");

    Tap("RecordProofButton");
    vec3 target = Target(0).GetNode().Position();
    ASSERT_TRUE(game.Drag(BodyPart::FootLeft, vec2(target.x, target.y + 0.01f), 0.4f));
    ASSERT_TRUE(game.Tap("StartButton"));
    game.Run(4);
    ASSERT_TRUE(fs::exists(proof)) << editor->Status();
    auto script = PlayScript::Load(proof.string());
    ASSERT_TRUE(script) << script.ErrorMessage();
    EXPECT_EQ(script->stage, 1);
    EXPECT_EQ(script->steps.back().kind, ScriptStep::Kind::WaitFor);
    EXPECT_EQ(script->steps.back().event, PlayEvent::Clear);
    bool drags = false;
    for (const ScriptStep& step : script->steps)
        drags |= step.kind == ScriptStep::Kind::Drag && step.part == BodyPart::FootLeft;
    EXPECT_TRUE(drags);
}

// The stage tool replays a recorded proof the way `limber-stage verify` does: the game's own main scene,
// headless, from a fresh data folder. The game plays the shipped stages, so the attempt is recorded on
// an unedited copy of the first check point stage, posed by its own targets.
TEST_F(StageEditorTest, ARecordedProofReplaysToAClearInTheStageTool) {
    limber::StageTool tool(LIMBER_BINARY, LIMBER_CONTENT_DIR, dataDir / "results.txt");
    std::optional<limber::StageEntry> chosen;
    for (const limber::StageEntry& stage : tool.Stages())
        if (tool.Kind(stage) == "check points") {
            chosen = stage;
            break;
        }
    ASSERT_TRUE(chosen) << "no check point stage in content/stages";
    Open(chosen->file, chosen->number);
    Tap("RecordProofButton");
    for (CheckPoint* point : editor->LiveStage()->checkPointsSet->checkPoints) {
        vec3 at = point->GetNode().Position();
        ASSERT_TRUE(game.Drag(point->type, vec2(at.x, at.y), 0.4f));
    }
    ASSERT_TRUE(game.Tap("StartButton"));
    game.Run(4);
    fs::path proof = dataDir / (chosen->name + ".proof.json");
    ASSERT_TRUE(fs::exists(proof)) << editor->Status();
    auto script = PlayScript::Load(proof.string());
    ASSERT_TRUE(script) << script.ErrorMessage();
    limber::ReplayResult replay = tool.Replay(*chosen, *script);
    EXPECT_TRUE(replay.cleared) << replay.reason;
}

// The same controls through limber's own scripted input: taps on the bar's buttons, a drag of a grip
// and raw pointer steps on a target, at the pixels this test's own editor shows it at.
TEST_F(StageEditorTest, EveryControlTakesTheScriptedInputOfPlay) {
    Open();
    vec2 target = game.ToScreen(Target(0).GetNode().Position());
    vec2 moved = game.ToScreen(Target(0).GetNode().Position() + vec3(0.1f, 0.05f, 0));
    fs::path copy = dataDir / "run" / "01-fixture.json";
    fs::create_directories(copy.parent_path());
    fs::copy_file(stageFile, copy);
    auto at = [](vec2 p) { return "[" + JsonSource::Number(p.x) + ", " + JsonSource::Number(p.y) + "]"; };
    std::ofstream(dataDir / "script.json")
        << R"({ "window": [540, 960], "steps": [ { "waitFor": "posing" }, { "wait": 0.3 },
            { "drag": "HandLeft", "to": [0.35, 1.3] }, { "tap": "CapturePoseButton" }, { "wait": 0.4 },
            { "pointer": "down", "at": )"
        << at(target) << R"( }, { "pointer": "move", "at": )" << at(moved)
        << R"( }, { "pointer": "up", "at": )" << at(moved) << R"( }, { "wait": 0.4 },
            { "tap": "UndoButton" }, { "wait": 0.4 }, { "tap": "RedoButton" }, { "wait": 0.4 },
            { "tap": "SaveButton" } ] })";
    std::string output;
    int code =
        StageFigures::Run(LIMBER_BINARY,
                          {"--headless", "--edit", copy.string(), "--data-dir",
                           (dataDir / "run-data").string(), "--input", (dataDir / "script.json").string()},
                          output);
    ASSERT_EQ(code, 0) << output;
    std::string saved = ReadAll(copy);
    EXPECT_NE(saved.find(R"("Handles:StartHandleSet": { "upperBody": )"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("positions": [[0.4, 0.19, 0]])"), std::string::npos) << saved;
    EXPECT_EQ(output.find("refused"), std::string::npos) << output;

    // A new stage starts from the plain stage of its kind, and never over an existing file.
    std::ofstream(dataDir / "save.json")
        << R"({ "steps": [ { "waitFor": "posing" }, { "tap": "SaveButton" } ] })";
    fs::path fresh = dataDir / "run" / "02-new.json";
    code = StageFigures::Run(LIMBER_BINARY,
                             {"--headless", "--edit", fresh.string(), "--new", "--kind", "kiss", "--data-dir",
                              (dataDir / "run-data").string(), "--input", (dataDir / "save.json").string()},
                             output);
    ASSERT_EQ(code, 0) << output;
    auto plain = AssetDatabase::ReadFile("editor/plain/kiss.json");
    ASSERT_TRUE(plain);
    EXPECT_EQ(ReadAll(fresh), plain.Value());
    code = StageFigures::Run(LIMBER_BINARY,
                             {"--headless", "--edit", copy.string(), "--new", "--kind", "kiss", "--input",
                              (dataDir / "save.json").string()},
                             output);
    EXPECT_EQ(code, 2);
    EXPECT_NE(output.find("exists already"), std::string::npos) << output;
}

}  // namespace
}  // namespace game
