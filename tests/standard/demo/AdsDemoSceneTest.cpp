// The ads demo scene loads from content and its buttons reach the test ad network's cards and back.
#include <gtest/gtest.h>

#include "platform/assets/ContentLoader.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "standard/ads/AdManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace platform;

class AdsDemoSceneTest : public limber::testing::EngineFixture {
protected:
    // Presses and releases at the button's centre, taken as the middle of two opposite corners.
    // The press and the release are queued in separate frames so that the UI sees both. If the
    // node is missing, ASSERT leaves only this helper, and the test goes on.
    void Click(const char* path) {
        Node* node = scene.Find(path);
        ASSERT_NE(node, nullptr) << path;
        auto corners = node->GetComponent<RectTransform>()->GetWorldCorners();
        vec2 center = (vec2(corners[0]) + vec2(corners[2])) * 0.5f;
        backend.QueuePointer(center, true);
        Step();
        backend.QueuePointer(center, false);
        Step();
    }
    // Refers to the label's own string instead of a copy; the label must exist, as nothing here
    // checks for null.
    const std::string& StatusText() { return scene.Find("Canvas/Status")->GetComponent<Text>()->GetText(); }
};

TEST_F(AdsDemoSceneTest, ButtonsShowTheTestAdsAndTheFlowLogFollows) {
    auto loaded = ContentLoader::LoadScene(scene, "scenes/ads-demo");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    ASSERT_NE(standard::AdManager::Instance, nullptr);
    Step(70);  // past the one-second load
    // Find returns the card while it is inactive, so this one pointer serves for the checks
    // before, during and after the showing.
    Node* card = scene.Find("TestAdNetwork/InterstitialCard");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->ActiveSelf());

    Click("Canvas/InterstitialButton");
    EXPECT_TRUE(card->ActiveSelf());
    Click("TestAdNetwork/InterstitialCard/CloseButton");
    Step();
    EXPECT_FALSE(card->ActiveSelf());
    EXPECT_EQ(StatusText(), "Interstitial closed (1 so far)");

    Click("Canvas/ShowBannerButton");
    EXPECT_TRUE(scene.Find("TestAdNetwork/BannerStrip")->ActiveSelf());

    Step(70);
    Click("Canvas/RewardedButton");
    EXPECT_TRUE(scene.Find("TestAdNetwork/RewardedCard")->ActiveSelf());
    // At sixty frames a second this is over three seconds, enough for the countdown to run out.
    Step(200);
    EXPECT_EQ(scene.Find("TestAdNetwork/RewardedCard/Countdown")->GetComponent<Text>()->GetText(),
              "Reward earned: close the ad");
    Click("TestAdNetwork/RewardedCard/CloseButton");
    Step();
    EXPECT_EQ(StatusText(), "Reward earned (1 in all)");
    const std::string& flow = scene.Find("Canvas/FlowLog/Lines")->GetComponent<Text>()->GetText();
    // The log is searched for one step of the rewarded flow instead of compared whole, and is
    // printed in full on failure.
    EXPECT_NE(flow.find("CheckRewardedAdCloseRoutine B"), std::string::npos) << flow;

    Click("Canvas/FailureButton");
    EXPECT_EQ(scene.Find("Canvas/FailureButton/Caption")->GetComponent<Text>()->GetText(), "Loads fail");
}

}  // namespace
