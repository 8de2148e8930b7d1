// The whole game through its real main scene, headless, with pointer events.
#include <gtest/gtest.h>

#include "game/flow/IrisFailed.h"
#include "game/flow/IrisFinish.h"
#include "game/flow/KissGauge.h"
#include "game/flow/TitleScreen.h"
#include "game/goals/CheckPoint.h"
#include "game/goals/CheckPointsSet.h"
#include "game/goals/Tutorial.h"
#include "platform/time/Time.h"
#include "tests/e2e/MainSceneFixture.h"
#include "tests/e2e/StarterPoses.h"

namespace game {
namespace {

using namespace platform;
using testing::MainSceneFixture;

class MainSceneTest : public MainSceneFixture {};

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
}

TEST_F(MainSceneTest, StartButtonWaitsForTheFirstReleaseOfAGrip) {
    Load();
    ASSERT_TRUE(game.Drag(BodyPart::HandLeft, vec2(0.3f, 1.1f), 0.3f, /*release=*/false));
    EXPECT_EQ(game.FindActive("StartButton"), nullptr);           // pressed and dragged, not released
    EXPECT_FALSE(game.LiveStage().tutorial->hand->ActiveSelf());  // gone at the first press
    game.Release(game.ToScreen(vec3(0.3f, 1.1f, 0)));
    EXPECT_NE(game.FindActive("StartButton"), nullptr);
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
}

}  // namespace
}  // namespace game
