// The common overlay's dialogs and the rating, social and settings screens, on the real frame template.
#include <gtest/gtest.h>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/scene/Node.h"
#include "platform/system/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "standard/frame/PlayerPrefsManager.h"
#include "standard/frame/PublishManager.h"
#include "standard/frame/PublishSettings.h"
#include "standard/ui/CautionScreen.h"
#include "standard/ui/CommonUI.h"
#include "standard/ui/RateAppBox.h"
#include "standard/ui/RateAppScreen.h"
#include "standard/ui/RateStar.h"
#include "standard/ui/SettingsScreen.h"
#include "standard/ui/SocialScreen.h"
#include "tests/standard/frame/FrameSceneFixture.h"

namespace {

using standard::CautionScreen;
using standard::CommonUI;
using P = standard::PlayerPrefsManager;

// True only when the node and its parents are all active, so a dialog inside a hidden parent
// counts as not shown. The overload below takes a node for panels held without a component.
bool Shown(const platform::Component* c) {
    return c->GetNode().ActiveInHierarchy();
}
bool Shown(const platform::Node* n) {
    return n->ActiveInHierarchy();
}

// `opened` comes from the base fixture and collects the opened addresses in order. It keeps
// growing through a test, so sizes and indexes count from the start unless the test clears it.
class FrameScreensTest : public limber::testing::FrameSceneFixture {
protected:
    // The frame must be loaded before any accessor below is used, because they dereference the
    // overlay's pointers without a check. The step gives the loaded components one frame before
    // the test body starts.
    void SetUp() override {
        FrameSceneFixture::SetUp();
        LoadFrame();
        Step();
    }
    CautionScreen& Caution() { return *Common().cautionScreen; }
    standard::RateAppScreen& Rate() { return *Common().rateAppScreen; }
    standard::RateAppBox& Box() { return *Rate().rateAppBox; }
    // Adding `rate` to an int counts 1 for each lit star, so a tap on the button at index 2 gives
    // 3.
    int LitStars() {
        int lit = 0;
        for (auto* star : Box().rateStars) lit += star->rate;
        return lit;
    }
};

TEST_F(FrameScreensTest, CautionShowFormsReplaceWhatTheyNameAndKeepTheRest) {
    CautionScreen& dialog = Caution();
    int ok = 0, no = 0;
    dialog.Show(std::string("Head only"));
    EXPECT_TRUE(Shown(&dialog));
    EXPECT_TRUE(Shown(dialog.head));
    EXPECT_EQ(dialog.head->GetText(), "Head only");
    EXPECT_FALSE(Shown(dialog.body));
    EXPECT_FALSE(Shown(dialog.noButton));
    EXPECT_FALSE(dialog.okButtonCallback);
    EXPECT_FALSE(dialog.noButtonCallback);

    // Every part is filled in here so that the callback-only form that follows has something to
    // keep.
    dialog.Show(
        std::string("H"), std::string("B"), [&] { ++ok; }, [&] { ++no; }, true);
    // The old OK callback adds 1 and the new one adds 10, so the final sum tells which ran: 10 for
    // the new one alone, 11 for both.
    dialog.Show([&] { ok += 10; });
    EXPECT_EQ(dialog.head->GetText(), "H");
    EXPECT_TRUE(Shown(dialog.body));
    EXPECT_TRUE(Shown(dialog.noButton));
    dialog.noButton->onClick.Invoke();
    EXPECT_EQ(no, 1);  // the No callback was kept
    EXPECT_FALSE(Shown(&dialog));
    // Pressing No closed the dialog without running OK, so it is shown again for the OK press. The
    // sum stays at 10 because the callback given before that was never invoked.
    dialog.Show([&] { ok += 10; });
    dialog.okButton->onClick.Invoke();
    EXPECT_EQ(ok, 10);  // only the replacing OK callback ran
}

// OK normally closes a caution dialog. For a forced update it opens the store page and the dialog
// must stay up, or the player could get past it.
TEST_F(FrameScreensTest, ForceUpdateCannotBeDismissedAndExitNamesTheProduct) {
    CommonUI::ShowForceUpdateScreen();
    Caution().okButton->onClick.Invoke();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], standard::PublishSettings::Current().androidProductPage);
    EXPECT_TRUE(Shown(&Caution()));
    EXPECT_EQ(Caution().head->GetText(), CommonUI::forceUpdateHead);
    EXPECT_EQ(Caution().body->GetText(), CommonUI::forceUpdateBody);

    // The exit dialog is reached through its own field of the overlay, so the forced update still
    // showing in the other one does not affect these checks.
    CautionScreen& exit = *Common().exitScreen;
    CommonUI::ShowExitScreen();
    EXPECT_EQ(exit.head->GetText(), "Quit " + platform::Application::ProductName() + "?");
    EXPECT_EQ(exit.body->GetText(), CommonUI::exitBody);
    EXPECT_TRUE(Shown(exit.noButton));
    exit.noButton->onClick.Invoke();
    EXPECT_FALSE(Shown(&exit));
    // Checked between the two presses, so that the true at the end can only come from OK.
    EXPECT_FALSE(engine.Quitting());
    CommonUI::ShowExitScreen();
    exit.okButton->onClick.Invoke();
    EXPECT_TRUE(engine.Quitting());
}

TEST_F(FrameScreensTest, WithoutNetworkSocialLinksShowTheInternetCautionAndAdCautionNothing) {
    platform::Application::SetReachabilityOverride(platform::NetworkReachability::NotReachable);
    // With no network this call shows nothing. The same call at the end of the test, once the
    // network is back, does show the dialog, which proves that reachability made the difference.
    CommonUI::ShowAdCautionScreen();
    EXPECT_FALSE(Shown(&Caution()));
    EXPECT_FALSE(standard::PublishManager::OpenTwitterPage());
    standard::PublishManager::OpenPolicyPage();
    // Covers both links at once: the policy page's result is not looked at, so an address it
    // opened would only be noticed here.
    EXPECT_TRUE(opened.empty());
    CautionScreen& internet = *Common().internetCautionScreen;
    EXPECT_TRUE(Shown(&internet));
    // Its own message shows: the overlay gives it no head or body text to hide.
    auto* message = internet.GetNode().Find("Panel/Body")->GetComponent<platform::Text>();
    EXPECT_TRUE(Shown(message));
    EXPECT_FALSE(message->GetText().empty());

    platform::Application::SetReachabilityOverride(
        platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(standard::PublishManager::OpenTwitterPage());
    standard::PublishManager::OpenPolicyPage();
    // Fatal on purpose: the next lines index the vector, and reading past its end would be
    // undefined behaviour.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], standard::PublishManager::TwitterPage());
    EXPECT_EQ(opened[1], standard::PublishManager::Domain() + "/privacy/privacypolicy.htm");
    CommonUI::ShowAdCautionScreen();
    EXPECT_EQ(Caution().head->GetText(), CommonUI::adCautionHead);
}

// Walks through three showings in one test: a low rating, a high rating and a refusal. Each
// depends on the state the previous one left behind.
TEST_F(FrameScreensTest, TheRatingFlowFollowsTheStars) {
    CommonUI::ShowRateAppScreen();
    Step();
    // Index 2 is the third star. A tap lights the tapped star and those before it, hence 3.
    Box().rateStarButtons[2]->onClick.Invoke();
    EXPECT_EQ(LitStars(), 3);
    EXPECT_TRUE(Box().submitButton->Interactable());
    CommonUI::ShowRateAppScreen();  // a second showing starts again from no star
    EXPECT_EQ(LitStars(), 0);
    EXPECT_FALSE(Box().submitButton->Interactable());
    EXPECT_FLOAT_EQ(Box().submitText->GetColor().a, standard::RateAppBox::disabledSubmitAlpha);

    // No rating can be -1, so a value left at -1 would mean that SubmitAction never fired.
    int reported = -1;
    Box().SubmitAction += [&](int32_t stars) { reported = stars; };
    Box().rateStarButtons[2]->onClick.Invoke();
    // Tapping the first star after the third lowers the rating. The last tap counts, so 1 is
    // reported and not 3.
    Box().rateStarButtons[0]->onClick.Invoke();
    Box().submitButton->onClick.Invoke();
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(P::RateApp());
    EXPECT_TRUE(Shown(Rate().sendEmailBox));  // 3 or fewer: the mail box
    EXPECT_FALSE(Shown(&Box()));
    Common().OnClickBackButton();  // back on the mail box: all hidden, no mail
    EXPECT_FALSE(Shown(&Rate()));
    EXPECT_TRUE(opened.empty());

    // The first submission already set the flag. It is cleared so that the true read after the
    // second one shows that the store path sets it too.
    P::RateApp(false);
    CommonUI::ShowRateAppScreen();
    Box().rateStarButtons[3]->onClick.Invoke();
    Box().submitButton->onClick.Invoke();
    ASSERT_EQ(opened.size(), 1u);  // 4 or more: the store page
    EXPECT_EQ(opened[0], standard::PublishSettings::Current().androidProductPage);
    EXPECT_FALSE(Shown(&Rate()));
    EXPECT_TRUE(P::RateApp());

    int notNow = 0;
    // The flag is true by now, yet the screen still takes the callback and runs it: the flag does
    // not block an explicit request to show the screen.
    CommonUI::ShowRateAppScreen([&] { ++notNow; });
    Box().notNowButton->onClick.Invoke();
    EXPECT_EQ(notNow, 1);
    EXPECT_FALSE(Shown(&Rate()));
}

TEST_F(FrameScreensTest, ExactlyTheMailStarLimitAsksForMailAndOneMoreOpensTheStore) {
    // Built from the constant, so the test follows a change of the limit as long as a star exists
    // above it. With a limit of 3 the rounds use 3 and 4 stars, the buttons at index 2 and 3.
    for (int32_t stars : {standard::RateAppScreen::mailStarLimit, standard::RateAppScreen::mailStarLimit + 1}) {
        // Addresses pile up over the rounds, and the count below must be this round's alone.
        opened.clear();
        CommonUI::ShowRateAppScreen();
        Box().rateStarButtons[std::size_t(stars - 1)]->onClick.Invoke();
        Box().submitButton->onClick.Invoke();
        bool mail = stars <= standard::RateAppScreen::mailStarLimit;
        EXPECT_EQ(Shown(Rate().sendEmailBox), mail) << stars;
        // The two outcomes exclude each other: the mail box appears and nothing is opened yet, or
        // one address is opened and no mail box appears.
        EXPECT_EQ(opened.size(), mail ? 0u : 1u) << stars;
        // Leaves the mail box, so that the next round does not start with it still up.
        Common().OnClickBackButton();
    }
}

TEST_F(FrameScreensTest, TheFeedbackMailIsOneValidAddressWhateverTheProductName) {
    struct Case {
        const char* product;
        const char* subject;
    };
    // The characters & ? # have a meaning in an address, so left raw they would cut the subject
    // short or start another field. Other letters are escaped byte by byte in UTF-8: Ü is the
    // bytes C3 9C and becomes %C3%9C. This needs the source file to stay in UTF-8.
    const Case cases[] = {
        {"Limber", "Limber%20Issue"},
        {"A&B? #1", "A%26B%3F%20%231%20Issue"},
        {"Ünï", "%C3%9Cn%C3%AF%20Issue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        std::string address =
            standard::RateAppScreen::FeedbackMailAddress("help@example.com", c.product, "PC 1", "Linux 6");
        // The whole address is compared, so a change to the body's wording or line breaks (%0A)
        // must be repeated here. The @ of the recipient stays unescaped.
        EXPECT_EQ(address,
                  std::string("mailto:help@example.com?subject=") + c.subject +
                      "&body=Device%20Model%20%3A%20PC%201%0A%0ADevice%20OS%20%3A%20Linux%206%0A%0A______"
                      "%0A%0ATell%20us%20what%20you%20didn%27t%20like%20%3A%20%0A%0A");
        EXPECT_TRUE(platform::Application::IsAllowedAddress(address));
    }
    // The same mail through the real buttons: index 1 gives 2 stars, which is within the limit, so
    // Yes is on offer and opens the mail address.
    CommonUI::ShowRateAppScreen();
    Box().rateStarButtons[1]->onClick.Invoke();
    Box().submitButton->onClick.Invoke();
    Rate().yesButton->onClick.Invoke();
    ASSERT_EQ(opened.size(), 1u);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. The rest depends on the product and the machine.
    EXPECT_EQ(opened[0].rfind("mailto:" + standard::PublishSettings::Current().supportMail + "?subject=", 0),
              0u);
    EXPECT_FALSE(Shown(&Rate()));
}

class SocialScreenTest : public limber::testing::FrameSceneFixture {
protected:
    // The node is inactive while the component is added, so `characterId` is set before the first
    // activation. Switching it on and off again lets the component come up once and leaves the
    // screen hidden, as the tests expect before Show.
    void SetUp() override {
        FrameSceneFixture::SetUp();
        LoadFrame();
        platform::Node& node = scene.CreateNode("Social");
        node.SetActive(false);
        social = &node.AddComponent<standard::SocialScreen>();
        social->characterId = 4;
        node.SetActive(true);
        node.SetActive(false);
        Step();
    }
    // The node owns the component, so this pointer dangles once a test destroys the node and must
    // not be used after that.
    standard::SocialScreen* social = nullptr;
};

// The character is unlocked before Show, which then leaves the page hidden but still marks the
// social step as done.
TEST_F(SocialScreenTest, AnOwnedCharacterNeverShowsThePage) {
    P::SetCharacterState(4, standard::CharacterState::Unlock);
    social->Show();
    EXPECT_FALSE(Shown(social));
    EXPECT_TRUE(P::Social());
}

TEST_F(SocialScreenTest, TheGrantIgnoresTheBackKeyForTwoSecondsThenReportsTheCharacterTaken) {
    // Keeps each report, so the test can check both how often the screen closed and with which
    // value.
    std::vector<bool> closed;
    int taken = -1;
    social->CloseAction += [&](bool took) { closed.push_back(took); };
    social->TakeAction += [&](int32_t id) { taken = id; };
    social->Show();
    ASSERT_TRUE(Shown(social));
    social->OnClickInstagramButton();
    // The character is unlocked, selected and reported within the tap itself; only the close
    // report waits for the two seconds.
    EXPECT_EQ(taken, 4);
    EXPECT_EQ(P::GetCharacterState(4), standard::CharacterState::Unlock);
    EXPECT_EQ(P::SelectedCharacter(), 4);
    EXPECT_TRUE(P::Social());
    social->OnClickBackButton();
    EXPECT_TRUE(Shown(social));
    Step(60, 1.0f / 60);  // 1 s
    EXPECT_TRUE(closed.empty());
    social->GetNode().SetActive(false);  // the grant runs on the game manager
    // 60 + 70 frames of 1/60 s make about 2.17 s, just past the two seconds. The report still
    // arrives although the screen's node is inactive.
    Step(70, 1.0f / 60);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_TRUE(closed[0]);
}

TEST_F(SocialScreenTest, AScreenDestroyedDuringTheGrantIsNotClosedAfterIt) {
    int closed = 0;
    social->CloseAction += [&](bool) { ++closed; };
    social->Show();
    social->OnClickFacebookButton();
    Step(30, 1.0f / 60);
    scene.Destroy(social->GetNode());  // its scene unloads; the game manager lives on
    // Another 2.17 s after the first 0.5 s, so the wait would have ended long before the check. A
    // close report here would come from a destroyed screen.
    Step(130, 1.0f / 60);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(P::GetCharacterState(4), standard::CharacterState::Unlock);  // the grant itself stands
}

// No step is made: without a grant the close report comes within the call, and it carries false.
TEST_F(SocialScreenTest, NotNowClosesAtOnceWithNothingTaken) {
    std::vector<bool> closed;
    social->CloseAction += [&](bool took) { closed.push_back(took); };
    social->Show();
    social->OnClickBackButton();
    EXPECT_FALSE(Shown(social));
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_FALSE(closed[0]);
}

class SettingsScreenTest : public limber::testing::FrameSceneFixture {};

TEST_F(SettingsScreenTest, ATapOnTheBackdropClosesThePanelAndATapOnItsControlsDoesNot) {
    LoadFrame();
    Step(150, 1.0f / 60);  // past the logo
    auto made = platform::AssetDatabase::LoadTemplate("frame/SettingsScreen");
    ASSERT_TRUE(made) << made.ErrorMessage();
    platform::Node& canvasNode = scene.CreateNode("Canvas");
    canvasNode.AddComponent<platform::RectTransform>();
    canvasNode.AddComponent<platform::Canvas>();
    auto& scaler = canvasNode.AddComponent<platform::CanvasScaler>();
    scaler.uiScaleMode = platform::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    platform::Node* root = platform::Instantiate(*made.Value(), &canvasNode, false);
    auto* settings = root->GetComponentInChildren<standard::SettingsScreen>(true);
    ASSERT_NE(settings, nullptr);
    settings->Show();
    Step(20);  // the panel's pop-in is over
    // Headless, nothing lays the canvas out before the first hit test, and that first test still sees
    // the placement from before the layout; a windowed frame lays it out when drawing.
    canvasNode.GetComponent<platform::Canvas>()->UpdateLayout();
    // Press and release each get a frame of their own, so that the interface sees a button going
    // down and then up.
    auto tap = [&](platform::vec2 at) {
        backend.QueuePointer(at, true);
        Step();
        backend.QueuePointer(at, false);
        Step();
    };
    // Uses the node's position as a pointer position and drops z, which works only while canvas
    // and pointer share coordinates.
    auto centre = [](platform::Node& node) { return platform::vec2(node.Position()); };
    // Starting from a known state, two taps must give false and then true. This proves that the
    // taps reach the button, not merely that the panel stays open.
    P::SoundState(true);
    tap(centre(settings->SoundButton->GetNode()));
    EXPECT_TRUE(Shown(settings));
    EXPECT_FALSE(P::SoundState());
    tap(centre(settings->SoundButton->GetNode()));
    EXPECT_TRUE(P::SoundState());
    tap(platform::vec2(4, 4));  // a corner of the screen: the backdrop named "Blind"
    EXPECT_FALSE(Shown(settings));
}

}  // namespace
