// The whole game through its real main scene, headless, with pointer events.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "game/flow/IrisFailed.h"
#include "game/flow/IrisFinish.h"
#include "game/flow/KissGauge.h"
#include "game/flow/TitleScreen.h"
#include "game/goals/CheckPoint.h"
#include "game/goals/CheckPointsSet.h"
#include "game/goals/NpcActor.h"
#include "game/goals/Tutorial.h"
#include "platform/ik/FabrikSolver.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Layers.h"
#include "platform/time/Time.h"
#include "standard/util/CollisionDetector.h"
#include "tests/e2e/MainSceneFixture.h"
#include "tests/e2e/StarterPoses.h"
#include "tests/support/ExpectNear.h"

namespace game {
namespace {

using namespace platform;
using testing::MainSceneFixture;

class MainSceneTest : public MainSceneFixture {
protected:
    /// "StageNum" as a connection of its own reads the store: only what has been committed (-1 absent).
    int StageOnDisk() const {
        auto store = SettingsStore::Open((dataDir / SettingsStore::fileName).string());
        EXPECT_TRUE(store) << store.ErrorMessage();
        return store ? store->GetInt("StageNum", -1) : -2;
    }
    /// The stage number and the analytics lines on disk.
    std::pair<int, std::size_t> OnDisk() const { return {StageOnDisk(), AnalyticsLines().size()}; }
    /// The clear iris is up: from the frame of a clear on.
    bool ClearShown() const { return game.FindActive("IrisFinish") != nullptr; }
    /// Poses stage 1 into its star and presses start; the clear comes about 2 s later.
    void StartAClearingAttempt() {
        ASSERT_TRUE(testing::PoseStarterCheckPointStage(game));
        ASSERT_TRUE(game.Tap("StartButton"));
    }
};

TEST_F(MainSceneTest, FirstLaunchShowsStageOneReadyToPoseWithTheTutorialHand) {
    Load();
    EXPECT_EQ(game.TheWorld().StageCache().size(), 1u);
    EXPECT_EQ(&game.LiveStage(), game.TheWorld().StageCache().at(1));
    EXPECT_TRUE(game.Play().GetNode().ActiveSelf());
    EXPECT_FALSE(game.mainScene->ui->GetScreen<TitleScreen>()->GetNode().ActiveSelf());
    ASSERT_NE(game.LiveStage().tutorial, nullptr);
    EXPECT_TRUE(game.LiveStage().tutorial->hand->ActiveSelf());
    EXPECT_EQ(game.FindActive("StartButton"), nullptr);
    EXPECT_NE(game.FindActive("HintButton"), nullptr);
    EXPECT_EQ(game.FindActive("Preview"), nullptr);
    EXPECT_EQ(game.FindActive("KissGauge"), nullptr);
    EXPECT_NE(scene.FindWithTag("TextBox"), nullptr);
    // The back key reaches the topmost screen, which ignores it.
    game.mainScene->ui->OnClickBackButton();
    game.Step();
    EXPECT_TRUE(game.Play().GetNode().ActiveSelf());
    EXPECT_NE(game.FindActive("HintButton"), nullptr);
}

// The target-pose preview shows one pose per attempt: settled after each reset, its controls and
// solvers then stay off, and the pose they leave is the one they would keep on solving to.
TEST_F(MainSceneTest, ThePreviewSettlesItsPoseAfterEachResetAndThenDoesNoIk) {
    Load();
    ActorNew* preview = game.TheWorld().LivePreviewActor();
    ASSERT_NE(preview, nullptr);
    ASSERT_FALSE(preview->controls.empty());
    auto pose = [&] {
        std::vector<vec3> bones;
        for (IKControl* control : preview->controls) bones.push_back(control->GetHandleAnchor()->Position());
        return bones;
    };
    auto working = [&] {
        int on = 0;
        for (IKControl* control : preview->controls)
            on += control->Enabled() + (control->ikSolver && control->ikSolver->Enabled());
        return on;
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt == 0 ? "first reset" : "after a restart");
        EXPECT_EQ(working(), 0);
        std::vector<vec3> settled = pose();
        // Left on, the controls and solvers hold the pose where it settled.
        for (IKControl* control : preview->controls) {
            control->SetEnabled(true);
            control->SetSolverEnabled(true);
        }
        game.Run(0.5f);
        std::vector<vec3> live = pose();
        for (std::size_t i = 0; i < live.size(); ++i)
            EXPECT_LT(glm::length(live[i] - settled[i]), 1e-4f) << preview->controls[i]->GetNode().Name();
        game.mainScene->Restart();
        game.Run(0.3f);
    }
}

// The preview stands in the stage's target pose beside the player: each check point's part of the
// preview sits at that point moved by the preview's own offset from the player, and the preview is
// drawn only by the preview camera (its layer), never by the main one.
TEST_F(MainSceneTest, ThePreviewHoldsEachTargetPartAtItsPointMovedToThePreviewAndIsOnItsOwnLayer) {
    Load();
    Stage& stage = game.LiveStage();
    ActorNew* preview = game.TheWorld().LivePreviewActor();
    ActorNew* player = game.TheWorld().GetPlayerActor();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(stage.checkPointsSet, nullptr);
    ASSERT_FALSE(stage.checkPointsSet->checkPoints.empty()) << "stage 1 is a check point stage";
    vec3 offset = preview->GetNode().Position() - player->GetNode().Position();
    ASSERT_GT(glm::length(offset), 1.0f) << "the preview stands away from the player";
    for (CheckPoint* point : stage.checkPointsSet->checkPoints) {
        platform::Node* part = preview->GetHandle(point->type);
        ASSERT_NE(part, nullptr);
        EXPECT_LT(glm::length(part->Position() - (point->GetNode().Position() + offset)), 1e-3f)
            << point->GetNode().Name();
    }
    int previewLayer = platform::Layers::NameToLayer("Preview");
    ASSERT_GE(previewLayer, 0);
    EXPECT_EQ(preview->GetNode().Layer(), previewLayer);
    EXPECT_NE(player->GetNode().Layer(), previewLayer);
}

TEST_F(MainSceneTest, StartButtonWaitsForTheFirstReleaseOfAGrip) {
    Load();
    ASSERT_TRUE(game.Drag(BodyPart::HandLeft, vec2(0.3f, 1.1f), 0.3f, /*release=*/false));
    EXPECT_EQ(game.FindActive("StartButton"), nullptr);           // pressed and dragged, not released
    EXPECT_FALSE(game.LiveStage().tutorial->hand->ActiveSelf());  // gone at the first press
    game.Release(game.ToScreen(vec3(0.3f, 1.1f, 0)));
    EXPECT_NE(game.FindActive("StartButton"), nullptr);
}

TEST_F(MainSceneTest, PoseUndoPutsBackThePoseBeforeEachDragUntilTheStageIsReset) {
    Load();
    Node& hand = *game.Player().GetHandle(BodyPart::HandLeft);
    Node& body = *game.Player().GetHandle(BodyPart::Body);
    vec3 handStart = hand.LocalPosition(), bodyStart = body.LocalPosition();
    EXPECT_EQ(game.FindActive("UndoButton"), nullptr);  // nothing to undo before the first drag
    ASSERT_TRUE(game.Drag(BodyPart::HandLeft, vec2(0.3f, 1.1f)));
    vec3 handDragged = hand.LocalPosition();
    ASSERT_GT(glm::length(handDragged - handStart), 0.05f);
    // A body drag moves every limb with it; its undo brings them all back.
    ASSERT_TRUE(game.Drag(BodyPart::Body, vec2(0.2f, 0.95f)));
    ASSERT_GT(glm::length(body.LocalPosition() - bodyStart), 0.05f);
    ASSERT_TRUE(game.Tap("UndoButton"));
    limber::testing::ExpectNear(hand.LocalPosition(), handDragged, 1e-4f);
    limber::testing::ExpectNear(body.LocalPosition(), bodyStart, 1e-4f);
    ASSERT_TRUE(game.Tap("UndoButton"));
    limber::testing::ExpectNear(hand.LocalPosition(), handStart, 1e-4f);
    EXPECT_EQ(game.FindActive("UndoButton"), nullptr);  // the stack is empty

    // A press that moves nothing leaves nothing to undo; a restart clears what was left.
    vec3 handNow = game.Grip(BodyPart::HandLeft)->GetNode().Position();
    game.Press(game.ToScreen(handNow));
    game.Release(game.ToScreen(handNow));
    EXPECT_EQ(game.FindActive("UndoButton"), nullptr);
    ASSERT_TRUE(game.Drag(BodyPart::HandLeft, vec2(0.3f, 1.1f)));
    EXPECT_NE(game.FindActive("UndoButton"), nullptr);
    game.mainScene->Restart();
    game.Run(0.3f);
    EXPECT_EQ(game.FindActive("UndoButton"), nullptr);
    ASSERT_TRUE(game.Drag(BodyPart::FootLeft, vec2(0.25f, 0.3f)));
    ASSERT_TRUE(game.Tap("UndoButton"));
    ASSERT_TRUE(game.Tap("UndoButton") == false);  // one drag since the restart, one undo
    limber::testing::ExpectNear(hand.LocalPosition(), handStart, 1e-4f);
}

TEST_F(MainSceneTest, HintShowsThePreviewAndStartHidesTheInstruction) {
    Load();
    ASSERT_TRUE(game.Tap("HintButton"));
    EXPECT_NE(game.FindActive("Preview"), nullptr);
    EXPECT_EQ(game.FindActive("HintButton"), nullptr);
    ASSERT_TRUE(game.Drag(BodyPart::HandLeft, vec2(0.3f, 1.1f)));
    ASSERT_TRUE(game.Tap("StartButton"));
    EXPECT_EQ(scene.FindWithTag("TextBox"), nullptr);
    EXPECT_NE(game.FindActive("KissGauge"), nullptr);
    game.Run(0.3f);  // the button's press animation ends by hiding it
    EXPECT_EQ(game.FindActive("StartButton"), nullptr);
}

TEST_F(MainSceneTest, ACheckPointStagePosedIntoItsStarClearsAndAdvances) {
    Load();
    ASSERT_TRUE(testing::PoseStarterCheckPointStage(game));
    ASSERT_TRUE(game.Tap("StartButton"));
    double started = Time::time;
    for (int i = 0; i < 240 && StoredStage() != 2; ++i) game.Step();
    EXPECT_NEAR(Time::time - started, 2.0, 0.1);
    EXPECT_EQ(StoredStage(), 2);
    auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"name\":\"Stage 1\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"status\":\"complete\""), std::string::npos) << lines[0];
    EXPECT_NE(game.FindActive("IrisFinish"), nullptr);
    EXPECT_EQ(game.FindActive("PlayScreen"), nullptr);
    // The hole closes on the player's mouth as the main camera shows it, not on the screen's middle.
    ASSERT_NE(game.mainScene->irisFinish, nullptr);
    ASSERT_NE(game.mainScene->irisFinish->maskPoint, nullptr);
    Node* mouth = scene.FindWithTag("KissPoint");
    Camera* camera = Camera::Main(scene);
    ASSERT_NE(mouth, nullptr);
    ASSERT_NE(camera, nullptr);
    vec3 onScreen = camera->WorldToScreenPoint(mouth->Position());
    vec3 hole = game.mainScene->irisFinish->maskPoint->GetNode().Position();
    EXPECT_LT(glm::length(vec2(hole) - vec2(onScreen)), 0.02f * float(Screen::height));
    EXPECT_GT(glm::length(vec2(onScreen) - vec2(Screen::width, Screen::height) * 0.5f), 0.05f * float(Screen::height))
        << "the mouth sits off the screen's middle, so a hole forced there would show";

    // The overlay's next control restarts on stage 2.
    game.Run(1.2f);
    ASSERT_TRUE(game.Tap("NextButton"));
    game.Run(0.3f);
    EXPECT_EQ(game.FindActive("IrisFinish"), nullptr);
    EXPECT_EQ(&game.LiveStage(), game.TheWorld().StageCache().at(2));
    EXPECT_NE(game.FindActive("PlayScreen"), nullptr);
    EXPECT_FALSE(game.LiveStage().tutorial && game.LiveStage().tutorial->hand->ActiveSelf());
}

// A clear's two durable writes (the committed stage number, the analytics line) wait until the frame
// that shows the clear is drawn; a run loop ended by a quit asked in that very frame still leaves both on
// disk, and nothing writes them a second time afterwards.
TEST_F(MainSceneTest, AClearIsWrittenOnceAfterItsFrameIsDrawnAndBeforeAQuitInThatFrameEndsTheRun) {
    Load();
    StartAClearingAttempt();
    std::optional<std::pair<int, std::size_t>> beforeDrawn;
    engine.endOfFrameHook = [&] {
        if (beforeDrawn || !ClearShown()) return;
        beforeDrawn = OnDisk();
        engine.RequestQuit();
    };
    engine.Run(300);
    engine.endOfFrameHook = nullptr;
    ASSERT_TRUE(engine.Quitting()) << "no clear";
    EXPECT_EQ(beforeDrawn, std::pair(-1, std::size_t(0))) << "written inside the clear's frame";
    EXPECT_EQ(OnDisk(), std::pair(2, std::size_t(1)));

    // A number put there behind the game's back stays through more frames, a scene change and the close.
    ASSERT_TRUE(SettingsStore::Open((dataDir / SettingsStore::fileName).string())->SetInt("StageNum", 7));
    game.Run(0.5f);
    engine.UnloadScene(scene);
    SettingsStore::CloseShared();
    EXPECT_EQ(OnDisk(), std::pair(7, std::size_t(1)));
}

// The scene goes in the very frame of the clear, before that frame is drawn: its writes are done first.
TEST_F(MainSceneTest, ASceneChangeInTheFrameOfAClearWritesItFirst) {
    Load();
    StartAClearingAttempt();
    std::optional<std::pair<int, std::size_t>> afterUnload;
    engine.endOfFrameHook = [&] {
        if (afterUnload || !ClearShown()) return;
        engine.UnloadScene(scene);
        afterUnload = OnDisk();
    };
    for (int i = 0; i < 300 && !afterUnload; ++i) game.Step();
    engine.endOfFrameHook = nullptr;
    EXPECT_EQ(afterUnload, std::pair(2, std::size_t(1)));
}

// A restart in the very frame of the clear, before its number is written, still loads the next stage.
TEST_F(MainSceneTest, ARestartInTheFrameOfAClearLoadsTheNextStage) {
    Load();
    StartAClearingAttempt();
    bool restarted = false;
    engine.endOfFrameHook = [&] {
        if (restarted || !ClearShown()) return;
        restarted = true;
        game.mainScene->Restart();
    };
    for (int i = 0; i < 300 && !restarted; ++i) game.Step();
    engine.endOfFrameHook = nullptr;
    ASSERT_TRUE(restarted) << "no clear";
    EXPECT_EQ(&game.LiveStage(), game.TheWorld().StageCache().at(2));
    EXPECT_EQ(OnDisk(), std::pair(2, std::size_t(1)));
}

TEST_F(MainSceneTest, AFailKeepsTheStageNumberAndBringsTheSameStageBackReset) {
    Load();
    Stage* first = &game.LiveStage();
    Node& foot = *game.Player().GetHandle(BodyPart::FootLeft);
    vec3 footStart = foot.Position();
    vec3 bodyStart = game.Player().GetNode().Position();
    ASSERT_TRUE(game.Tap("HintButton"));
    ASSERT_TRUE(game.Drag(BodyPart::HandLeft, vec2(0.3f, 1.1f)));  // the star wants the foot
    ASSERT_TRUE(game.Tap("StartButton"));
    game.Run(3.2f);
    EXPECT_NE(game.FindActive("IrisFailed"), nullptr);
    EXPECT_EQ(game.FindActive("IrisFinish"), nullptr);
    EXPECT_EQ(StoredStage(), -1);  // never written
    EXPECT_TRUE(AnalyticsLines().empty());
    game.Run(1.3f);
    ASSERT_TRUE(game.Tap("NextButton"));
    game.Run(0.3f);
    EXPECT_EQ(&game.LiveStage(), first);
    EXPECT_EQ(game.TheWorld().StageCache().size(), 1u);
    limber::testing::ExpectNear(foot.Position(), footStart, 1e-3f);
    limber::testing::ExpectNear(game.Player().GetNode().Position(), bodyStart, 1e-3f);
    EXPECT_EQ(game.FindActive("StartButton"), nullptr);
    EXPECT_EQ(game.FindActive("Preview"), nullptr);
    EXPECT_NE(game.FindActive("HintButton"), nullptr);
    EXPECT_NE(scene.FindWithTag("TextBox"), nullptr);
    EXPECT_TRUE(game.LiveStage().tutorial->hand->ActiveSelf());  // still the first stage of a new player
}

TEST_F(MainSceneTest, StageCountPlusOneReusesTheFirstInstanceWithoutTheTutorial) {
    StoreStage(1);
    Load();
    int count = int(game.TheWorld().stagePrefabs.size());
    Stage* first = &game.LiveStage();
    StoreStage(count + 1);
    game.mainScene->Restart();
    game.Run(0.3f);
    EXPECT_EQ(&game.LiveStage(), first);
    EXPECT_EQ(game.TheWorld().StageCache().size(), 1u);
    EXPECT_EQ(int(game.TheWorld().stagePrefabs.size()), count);
    EXPECT_FALSE(game.LiveStage().tutorial->hand->ActiveSelf());
}

// Every clear mode, end to end: a pose that clears each starter stage, from a stored stage number.
TEST_F(MainSceneTest, EachStarterStageClearsThroughTheMainScene) {
    struct Case {
        int stage;
        BodyPart part;
        vec2 to;
        float within;  // seconds from start to the clear
    } cases[] = {
        {1, BodyPart::FootLeft, {0.3f, 0.15f}, 2.2f},   // check points
        {2, BodyPart::UpperBody, {0.14f, 1.1f}, 4.0f},  // kiss: lean in onto the friend's face
        {3, BodyPart::HandLeft, {0.45f, 1.2f}, 3.2f},   // stand: catch the leaning friend, judged at 3 s
        {4, BodyPart::Head, {0.07f, 1.41f}, 3.5f},      // flying, judged by a kiss on the ribbon
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        StoreStage(c.stage);
        game.mainScene->irisFinish->Hide();
        game.mainScene->irisFailed->Hide();
        game.mainScene->Restart();
        game.Run(0.3f);
        ASSERT_TRUE(game.Drag(c.part, c.to));
        ASSERT_TRUE(game.Tap("StartButton"));
        for (int i = 0; i < int(c.within * 60) && StoredStage() == c.stage; ++i) game.Step();
        EXPECT_EQ(StoredStage(), c.stage + 1);
        EXPECT_NE(game.FindActive("IrisFinish"), nullptr);
        EXPECT_TRUE(game.TheWorld().successEffect->ActiveSelf());
    }
    EXPECT_EQ(AnalyticsLines().size(), 4u);
}

// A second verdict of the same attempt (a kiss stage's contact coming back after the clear, a clear
// raised again as a restart begins) stores nothing more and plays no second iris.
TEST_F(MainSceneTest, AVerdictCountsOncePerAttempt) {
    StoreStage(2);
    Load();
    ASSERT_TRUE(game.Drag(BodyPart::UpperBody, vec2(0.14f, 1.1f)));
    ASSERT_TRUE(game.Tap("StartButton"));
    for (int i = 0; i < 300 && StoredStage() == 2; ++i) game.Step();
    ASSERT_EQ(StoredStage(), 3);
    game.TheWorld().onClear();  // late raise
    game.TheWorld().onFail();
    game.TheWorld().OnContactBegin(&game.Player(), vec3(0));
    game.Run(2.5f);
    EXPECT_EQ(StoredStage(), 3);
    EXPECT_EQ(AnalyticsLines().size(), 1u);
    EXPECT_EQ(game.FindActive("IrisFailed"), nullptr);
}

// A restart in the middle of a kiss ends that attempt's judging: its fill never clears the next one.
TEST_F(MainSceneTest, ARestartMidKissLeavesNoLateClear) {
    StoreStage(2);
    Load();
    ASSERT_TRUE(game.Drag(BodyPart::UpperBody, vec2(0.14f, 1.1f)));
    ASSERT_TRUE(game.Tap("StartButton"));
    for (int i = 0; i < 300 && game.TheWorld().kissTime < 1; ++i) game.Step();
    ASSERT_GE(game.TheWorld().kissTime, 1.0f);
    game.mainScene->Restart();
    game.Run(4);
    EXPECT_EQ(StoredStage(), 2);
    EXPECT_TRUE(AnalyticsLines().empty());
    EXPECT_EQ(game.FindActive("IrisFinish"), nullptr);
}

}  // namespace
}  // namespace game
