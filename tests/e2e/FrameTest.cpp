// The app frame around the real game: the logo first, then the game; the back key to the overlays; the
// settings panel from the play screen, its rating row to the rate-app screen.
#include <gtest/gtest.h>

#include "standard/frame/GameManager.h"
#include "standard/frame/SoundManager.h"
#include "standard/ui/CautionScreen.h"
#include "standard/ui/CommonUI.h"
#include "standard/ui/LogoScreen.h"
#include "standard/ui/RateAppScreen.h"
#include "tests/e2e/MainSceneFixture.h"

namespace game {
namespace {

using standard::CommonUI;

class FrameTest : public testing::MainSceneFixture {
protected:
    void TearDown() override {
        standard::GameManager::ResetRunState();
        MainSceneFixture::TearDown();
    }
    void PressBack() {
        backend.QueueKey(platform::Key::Escape, true);
        game.Step();
        backend.QueueKey(platform::Key::Escape, false);
        game.Step();
    }
};

TEST_F(FrameTest, TheLogoShowsSilentlyForItsTimeThenThePlayScreenIsThere) {
    auto loaded = game.Load();
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    game.Run(0.5f);
    EXPECT_TRUE(standard::LogoScreen::Active());
    EXPECT_TRUE(standard::SoundManager::Mute());
    ASSERT_TRUE(game.Tap("HintButton"));
    EXPECT_EQ(game.FindActive("Preview"), nullptr);  // the logo took the tap
    game.Run(logoSeconds);
    EXPECT_FALSE(standard::LogoScreen::Active());
    EXPECT_FALSE(standard::SoundManager::Mute());
    ASSERT_TRUE(game.Tap("HintButton"));  // the play screen is up and takes taps
    EXPECT_NE(game.FindActive("Preview"), nullptr);
    // Nothing popped up unasked.
    CommonUI& ui = *CommonUI::Instance;
    EXPECT_FALSE(ui.cautionScreen->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(ui.internetCautionScreen->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(ui.rateAppScreen->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(ui.exitScreen->GetNode().ActiveInHierarchy());
}

TEST_F(FrameTest, TheBackKeyWithTheInternetCautionOpenClosesOnlyThat) {
    Load();
    int backActions = 0;
    standard::GameManager::BackButtonAction += [&] { ++backActions; };
    CommonUI::ShowRateAppScreen();
    CommonUI::ShowInternetCautionScreen();
    PressBack();
    CommonUI& ui = *CommonUI::Instance;
    EXPECT_FALSE(ui.internetCautionScreen->GetNode().ActiveInHierarchy());
    EXPECT_TRUE(ui.rateAppScreen->GetNode().ActiveInHierarchy());
    EXPECT_EQ(backActions, 0);
    EXPECT_NE(game.FindActive("HintButton"), nullptr);  // the game's screens ignore the key
}

TEST_F(FrameTest, ThePlayScreensGearOpensSettingsAndItsRatingRowTheRateAppScreen) {
    Load();
    ASSERT_TRUE(game.Tap("SettingsButton"));
    platform::Node* settings = game.FindActive("SettingsScreen");
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(game.Tap("Rate"));
    EXPECT_TRUE(CommonUI::Instance->rateAppScreen->GetNode().ActiveInHierarchy());
    PressBack();  // closes the rating box, the settings panel stays
    EXPECT_FALSE(CommonUI::Instance->rateAppScreen->GetNode().ActiveInHierarchy());
    EXPECT_TRUE(settings->ActiveInHierarchy());
    ASSERT_TRUE(game.Tap("CloseButton"));
    EXPECT_FALSE(settings->ActiveInHierarchy());
}

}  // namespace
}  // namespace game
