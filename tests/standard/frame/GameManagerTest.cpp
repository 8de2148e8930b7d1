/*
 * Runs the game's frame through the daily check, back key, pause, logo, scene change and quit.
 * Tests that need the shipped screens load the frame template, then step the engine and read the
 * outcome from static state such as GameManager::Instance, the stored preferences and
 * Time::timeScale. That state outlasts a scene, so the fixture resets it around a test and stored
 * values must be written before the frame is loaded. Two tests put the frame into a scene of their
 * own because they unload it.
 */
#include <gtest/gtest.h>

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "standard/frame/GameManager.h"
#include "standard/frame/PlayerPrefsManager.h"
#include "standard/frame/PublishManager.h"
#include "standard/frame/SoundManager.h"
#include "standard/ui/CautionScreen.h"
#include "standard/ui/CommonUI.h"
#include "standard/ui/LogoScreen.h"
#include "standard/ui/RateAppScreen.h"
#include "tests/standard/frame/FrameSceneFixture.h"

namespace {

using standard::DateTime;
using standard::GameManager;
using P = standard::PlayerPrefsManager;

class GameManagerTest : public limber::testing::FrameSceneFixture {
protected:
    // Down and up get a frame each, so calls in a row count as separate presses.
    void PressBack() {
        backend.QueueKey(platform::Key::Escape, true);
        Step();
        backend.QueueKey(platform::Key::Escape, false);
        Step();
    }
};

// One start of the app: the stored state before it, the time of the start and the counts expected
// after. rateFlagCleared also marks the first start of a day, so the expected last access is
// chosen by it.
struct DayCase {
    const char* name;
    std::optional<DateTime> lastAccess;  // none: a first start ever
    int rowBefore, daysBefore;
    DateTime now;
    int rowAfter, daysAfter;
    bool rateFlagCleared;
};

// Days are told apart by calendar date, not by hours passed. From 9 March 08:30 to 10 March 07:00
// is 22.5 hours, yet the streak goes from 3 to 4. From 8 March 23:00 to 10 March 07:00 is 32
// hours, but the 9th was missed, so the streak falls to 1 while the day count still goes from 5 to
// 6.
TEST_F(GameManagerTest, TheDailyCheckCountsDaysAndStreaksOnTheSetClock) {
    // The release date of content/project.json is 2026-01-01 00:00.
    const DayCase cases[] = {
        {"first start ever", std::nullopt, 0, 0, {2026, 3, 10, 12, 0, 0}, 1, 1, true},
        {"first start the day after release", std::nullopt, 0, 0, {2026, 1, 2, 9, 0, 0}, 1, 1, true},
        {"the very next day", DateTime{2026, 3, 9, 8, 30, 0}, 3, 5, {2026, 3, 10, 7, 0, 0}, 4, 6, true},
        {"a whole day missed", DateTime{2026, 3, 8, 23, 0, 0}, 3, 5, {2026, 3, 10, 7, 0, 0}, 1, 6, true},
        {"again the same day", DateTime{2026, 3, 10, 6, 0, 0}, 3, 5, {2026, 3, 10, 22, 0, 0}, 3, 5, false},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand so that a row gets its own settings folder and run state. The calls stay
        // paired: gtest made the first SetUp and makes the last TearDown.
        TearDown();
        SetUp();
        clock.now = c.now;
        if (c.lastAccess) {
            DateTime saved = clock.now;
            // UpdateLastAccess stores the clock's time, so the clock is turned back for the call
            // and then restored.
            clock.now = *c.lastAccess;
            P::UpdateLastAccess();
            clock.now = saved;
        }
        P::AccessDayInRowNum(c.rowBefore);
        P::AccessDayNum(c.daysBefore);
        // Set beforehand, so that clearing it on a new day can be seen.
        P::TodayRateApp(true);
        // Read before the frame loads, because the start may overwrite it and the offline time is
        // measured from the old value.
        DateTime storedBefore = P::LastAccessDateTime();

        platform::Scene& frameScene = engine.CreateScene("Frame");
        auto made = platform::AssetDatabase::LoadTemplate("frame/Frame");
        ASSERT_TRUE(made) << made.ErrorMessage();
        platform::Instantiate(*made.Value(), frameScene);
        // Checked before the first step: the offline time is already known once the frame is
        // instantiated, while the counts below are read after a frame has run.
        EXPECT_EQ(P::OfflineTime, c.now - storedBefore);
        engine.Step(kFrame);

        EXPECT_EQ(P::AccessDayInRowNum(), c.rowAfter);
        EXPECT_EQ(P::AccessDayNum(), c.daysAfter);
        EXPECT_EQ(P::TodayRateApp(), !c.rateFlagCleared);
        // The stored last access is the first start of the day of use.
        DateTime expected = c.rateFlagCleared
                                ? DateTime{c.now.year, c.now.month, c.now.day, c.now.hour, c.now.minute, 0}
                                : storedBefore;
        // The 22:00 start on 10 March leaves that morning's 06:00 in place.
        EXPECT_EQ(P::LastAccessDateTime(), expected);
        // A manager that outlives its scene would still stand after the unload below.
        GameManager::Instance->GetNode().SetOutlivesScene(false);  // the next case starts a new run
        engine.UnloadScene(frameScene);
    }
}

// The order is fixed, not last opened first: the caution screen opens before the rate screen and
// still closes before it. A press closes one overlay, and the action runs once none of the three
// is left.
TEST_F(GameManagerTest, TheBackKeyClosesTheTopmostOverlayBeforeTheAppAction) {
    LoadFrame();
    int backActions = 0;
    GameManager::BackButtonAction += [&] { ++backActions; };
    standard::CommonUI& ui = Common();
    auto shown = [](auto* screen) { return screen->GetNode().ActiveInHierarchy(); };

    standard::CommonUI::ShowCautionScreen("Head", "Body");
    standard::CommonUI::ShowRateAppScreen();
    standard::CommonUI::ShowInternetCautionScreen();
    PressBack();
    EXPECT_FALSE(shown(ui.internetCautionScreen));
    EXPECT_TRUE(shown(ui.cautionScreen));
    EXPECT_TRUE(shown(ui.rateAppScreen));
    PressBack();
    EXPECT_FALSE(shown(ui.cautionScreen));
    EXPECT_TRUE(shown(ui.rateAppScreen));
    PressBack();
    EXPECT_FALSE(shown(ui.rateAppScreen));
    EXPECT_EQ(backActions, 0);

    standard::CommonUI::ShowExitScreen();  // the exit dialog is not the back key's
    PressBack();
    EXPECT_EQ(backActions, 1);
    EXPECT_TRUE(shown(ui.exitScreen));

    // Dropping the action also drops the lambda, which refers to a local counter of this test.
    GameManager::BackButtonAction = platform::Action<>();
    ui.exitScreen->OnClickNoButton();
    PressBack();  // nothing open, no action: nothing happens
    EXPECT_FALSE(engine.Quitting());
}

// No frame is loaded, so pausing works without a manager in the scene. Resuming writes 1 instead
// of restoring a scale: the 0.5 set during the pause is lost.
TEST_F(GameManagerTest, PauseStopsScaledTimeAndResumesAtScaleOne) {
    GameManager::Pause(true);
    EXPECT_TRUE(GameManager::Pause());
    EXPECT_EQ(platform::Time::timeScale, 0);
    double before = platform::Time::time;
    Step(5);
    EXPECT_EQ(platform::Time::time, before);
    platform::Time::timeScale = 0.5f;
    GameManager::Pause(false);
    EXPECT_EQ(platform::Time::timeScale, 1);
}

TEST_F(GameManagerTest, TheLogoEndsAfterItsRealTimeThenTheSoundSwitchAppliesAndTheGameIsTold) {
    P::SoundState(true);
    LoadFrame();
    int ended = 0;
    GameManager::EndLogoScreenAction += [&] { ++ended; };
    GameManager::Pause(true);  // real time: a paused game still leaves the logo
    EXPECT_TRUE(standard::LogoScreen::Active());
    EXPECT_TRUE(standard::SoundManager::Mute());
    Step(60, 1.0f / 60);
    EXPECT_TRUE(standard::LogoScreen::Active());
    // The logo is still up after 60 frames, one second, and gone after 122 frames, about 2.03
    // seconds. Until then the sound stays muted although the stored switch is on.
    Step(62, 1.0f / 60);
    EXPECT_FALSE(standard::LogoScreen::Active());
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(standard::SoundManager::Mute());
}

TEST_F(GameManagerTest, TheManagerOutlivesItsSceneAndTheOtherManagersDoNot) {
    platform::Scene& frameScene = engine.CreateScene("Frame");
    auto made = platform::AssetDatabase::LoadTemplate("frame/Frame");
    ASSERT_TRUE(made) << made.ErrorMessage();
    platform::Instantiate(*made.Value(), frameScene);
    Step();
    ASSERT_NE(GameManager::Instance, nullptr);
    ASSERT_NE(standard::PublishManager::Instance, nullptr);
    EXPECT_FALSE(engine.runInBackground) << "the app stands still while in the background";
    GameManager* manager = GameManager::Instance;

    engine.UnloadScene(frameScene);
    EXPECT_EQ(GameManager::Instance, manager);
    EXPECT_EQ(manager->GetNode().Parent(), nullptr);
    EXPECT_NE(standard::CommonUI::Instance, nullptr);  // the overlay is the manager's child
    EXPECT_EQ(standard::PublishManager::Instance, nullptr);
    EXPECT_EQ(standard::PlayerPrefsManager::Instance, nullptr);
    Step();
    // The overlay must still work after the unload, not merely exist.
    standard::CommonUI::ShowInternetCautionScreen();
    EXPECT_TRUE(Common().internetCautionScreen->GetNode().ActiveInHierarchy());
}

// The later copy gives way and Instance stays with the first, so a frame loaded again does not
// replace the running manager.
TEST_F(GameManagerTest, ASecondManagerSwitchesItselfOffAndQuitRequestsAreGranted) {
    LoadFrame();
    platform::Node& second = LoadFrame();
    EXPECT_FALSE(second.Find("GameManager")->ActiveSelf());
    EXPECT_NE(&GameManager::Instance->GetNode(), second.Find("GameManager"));
    ASSERT_TRUE(engine.quitRequestHook);  // set when the engine was made, before any scene
    GameManager::QuitApplication();
    EXPECT_TRUE(engine.Quitting());
}

}  // namespace
