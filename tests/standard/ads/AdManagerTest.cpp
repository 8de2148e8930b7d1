// The ad facade's flow with the test ad network: what callers get back, in which frame, and the flow
// texts it logs.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"
#include "standard/ads/AdManager.h"
#include "standard/ads/TestAdNetwork.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace platform;
using standard::AdManager;
using standard::TestAdNetwork;

// Records what the facade does: log holds its flow texts, and calls holds each callback that ran
// together with its frame. Tests compare both exactly, so an extra step in a test shifts the
// expected frame numbers.
class AdManagerTest : public limber::testing::EngineFixture {
protected:
    // The network as its template builds it: three hidden ad views under an ad node. Loads take
    // `loadDelay` seconds of real time.
    TestAdNetwork& MakeNetwork(float loadDelay, bool showFlow = true) {
        Node& node = scene.CreateNode("TestAdNetwork");
        // Inactive until the fields are filled in, because activation registers the network and it
        // should find its delays and cards in place.
        node.SetActive(false);
        auto& net = node.AddComponent<TestAdNetwork>();
        net.loadDelaySeconds = loadDelay;
        // The cases below are chosen around this: closing after 1 second earns nothing, after 3.2
        // seconds the reward.
        net.rewardSeconds = 3;
        net.showFlow = showFlow;
        net.interstitialCard = &scene.CreateNode("InterstitialCard", &node);
        net.rewardedCard = &scene.CreateNode("RewardedCard", &node);
        net.bannerStrip = &scene.CreateNode("BannerStrip", &node);
        node.SetActive(true);
        return net;
    }
    // Steps until `seconds` of real time have passed.
    void StepSeconds(float seconds) { Step(int(seconds * 60.0f + 0.5f)); }

    LogCapture log;
    std::vector<std::string> calls;
    // Returns a callback that notes its name and the frame it ran in, such as "close@1" in frame
    // 1. It holds a pointer to the fixture and must not run after the test has ended.
    AdManager::Callback Record(std::string name) {
        return [this, name] { calls.push_back(name + "@" + std::to_string(Time::frameCount)); };
    }
};

// With no instance registered, a rewarded request runs only its close callback, since no reward
// was earned. No step has run yet, hence frame 0, and the later steps show that nothing was merely
// postponed.
TEST_F(AdManagerTest, WithoutAnAdNetworkCloseRunsAtOnceAndNothingIsLogged) {
    ASSERT_EQ(AdManager::Instance, nullptr);
    AdManager::ShowRewardedAd(Record("finish"), Record("close"));
    AdManager::ShowInterstitialAd(Record("interstitial"));
    AdManager::ShowBannerAd();
    AdManager::HideBannerAd();
    AdManager::ShowInterstitialAd(nullptr);  // empty callbacks are skipped
    AdManager::ShowRewardedAd(nullptr, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"close@0", "interstitial@0"}));
    Step(3);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AdManagerTest, NoAdLoadedYetClosesAtOnce) {
    // One frame is far less than the one-second load, so neither ad is ready when asked for.
    auto& net = MakeNetwork(1.0f);
    Step();
    AdManager::ShowInterstitialAd(Record("close"));
    AdManager::ShowRewardedAd(Record("finish"), Record("rclose"));
    EXPECT_EQ(calls, (std::vector<std::string>{"close@1", "rclose@1"}));
    EXPECT_FALSE(net.InterstitialShowing());
    EXPECT_FALSE(net.RewardedShowing());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"ShowInterstitialAd A", "ShowRewardedAd A"}));
}

// The log shows how far each request got: the close routine's A appears in both cases, its B only
// when the reward was earned. With a reward, close still runs before finish.
TEST_F(AdManagerTest, RewardedAdRunsFinishOnlyWhenTheRewardWasEarned) {
    struct Case {
        float openSeconds;
        std::vector<std::string> flow;
        bool rewarded;
    };
    const std::string A = "ShowRewardedAd A", B = "ShowRewardedAd B", closeA = "CheckRewardedAdCloseRoutine A",
                      closeB = "CheckRewardedAdCloseRoutine B";
    const Case cases[] = {
        {1.0f, {A, B, closeA}, false},
        {3.2f, {A, B, closeA, closeB}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.openSeconds);
        auto& net = MakeNetwork(0.1f);
        // 0.2 seconds is 12 frames, enough for the 0.1-second load.
        StepSeconds(0.2f);
        log.Clear();
        calls.clear();
        AdManager::ShowRewardedAd(Record("finish"), Record("close"));
        ASSERT_TRUE(net.RewardedShowing());
        StepSeconds(c.openSeconds);
        EXPECT_TRUE(calls.empty());
        net.OnClickCloseRewarded();
        Step();
        // Read after the step, so it names the very frame in which the close was noticed.
        std::string frame = std::to_string(Time::frameCount);
        if (c.rewarded)
            EXPECT_EQ(calls, (std::vector<std::string>{"close@" + frame, "finish@" + frame}));
        else
            EXPECT_EQ(calls, (std::vector<std::string>{"close@" + frame}));
        EXPECT_EQ(log.Lines(), c.flow);
        Step(5);
        EXPECT_EQ(calls.size(), c.rewarded ? 2u : 1u);
        // A network activated while another is still registered deactivates its own node, so the
        // old one has to go first.
        net.GetNode().SetActive(false);  // the next case's network registers afresh
        scene.Destroy(net.GetNode());
        Step();
    }
}

// One close report releases every waiting interstitial request, and their callbacks run in the
// order of the requests.
TEST_F(AdManagerTest, TwoOpenInterstitialsBothCloseInTheSameFrame) {
    auto& net = MakeNetwork(0.0f);
    Step(2);
    AdManager::ShowInterstitialAd(Record("first"));
    Step(2);  // the next one has loaded while the first is still open
    AdManager::ShowInterstitialAd(Record("second"));
    Step(3);
    EXPECT_TRUE(calls.empty());
    net.OnClickCloseInterstitial();
    Step();
    std::string frame = std::to_string(Time::frameCount);
    EXPECT_EQ(calls, (std::vector<std::string>{"first@" + frame, "second@" + frame}));
    EXPECT_EQ(log.Count("CheckInterstitialAdFinishRoutine"), 2);
    Step(3);
    EXPECT_EQ(calls.size(), 2u);
}

// Only one rewarded request can be pending: a newer one replaces it, and neither callback of the
// older one runs.
TEST_F(AdManagerTest, ASecondRewardedRequestCancelsTheFirstOnesCallbacks) {
    auto& net = MakeNetwork(0.0f);
    Step(2);
    AdManager::ShowRewardedAd(Record("finish1"), Record("close1"));
    Step(2);
    AdManager::ShowRewardedAd(Record("finish2"), Record("close2"));
    StepSeconds(3.2f);
    net.OnClickCloseRewarded();
    Step(3);
    // Three frames have passed since the click and the callbacks belong to the first. The click
    // comes after frame 196 (2 + 2 + 192), the count is now 199, and 199 - 2 = 197.
    std::string frame = std::to_string(Time::frameCount - 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"close2@" + frame, "finish2@" + frame}));
}

TEST_F(AdManagerTest, BannerRetryWaitsInScaledTimeAndIgnoresAnEarlierHide) {
    auto& net = MakeNetwork(0.5f);
    Step();
    Time::timeScale = 0;
    AdManager::ShowBannerAd();
    AdManager::HideBannerAd();  // does not cancel the waiting request
    EXPECT_FALSE(net.BannerShowing());
    StepSeconds(3.0f);  // loaded after half a second, but the retry's second is frozen
    EXPECT_FALSE(net.BannerShowing());
    Time::timeScale = 1;
    // 54 frames of the one-second wait; the 12 frames that follow bring it to 66, past the 60
    // needed.
    StepSeconds(0.9f);
    EXPECT_FALSE(net.BannerShowing());
    StepSeconds(0.2f);
    EXPECT_TRUE(net.BannerShowing());
    EXPECT_EQ(log.Count("ShowBannerAdRoutine"), 1);
    AdManager::HideBannerAd();
    EXPECT_FALSE(net.BannerShowing());
}

TEST_F(AdManagerTest, ALoadedBannerShowsInTheCallAndFailuresStillClose) {
    auto& net = MakeNetwork(0.0f);
    Step(2);
    AdManager::ShowBannerAd();
    EXPECT_TRUE(net.BannerShowing());

    // Failing shows report the close at once: the poll's first step sees it inside the request.
    net.failWhileShowing = true;
    // Set before the requests so that the loads following them fail too.
    net.failToLoad = true;
    AdManager::ShowInterstitialAd(Record("close"));
    AdManager::ShowRewardedAd(Record("finish"), Record("rclose"));
    // Still frame 2: both closes ran inside the calls, without a step.
    EXPECT_EQ(calls, (std::vector<std::string>{"close@2", "rclose@2"}));
    EXPECT_FALSE(net.InterstitialShowing());
    EXPECT_FALSE(net.RewardedShowing());

    // Failing loads keep the ads away: requests close at once and nothing shows, until loads work again.
    net.failWhileShowing = false;
    Step(2);
    EXPECT_TRUE(log.Contains("TestAdNetwork: the interstitial ad failed to load"));
    calls.clear();
    AdManager::ShowInterstitialAd(Record("close"));
    EXPECT_EQ(calls, (std::vector<std::string>{"close@4"}));
    EXPECT_FALSE(net.InterstitialShowing());
    net.failToLoad = false;
    Step(2);
    AdManager::ShowInterstitialAd(Record("close"));
    EXPECT_TRUE(net.InterstitialShowing());
}

// The first network stays registered, and the second switches itself off during activation, before
// any frame runs.
TEST_F(AdManagerTest, ASecondAdComponentDeactivatesItsNode) {
    auto& first = MakeNetwork(1.0f);
    auto& second = MakeNetwork(1.0f);
    EXPECT_EQ(AdManager::Instance, &first);
    EXPECT_FALSE(second.GetNode().ActiveSelf());
}

// A network whose SDK reports the close from a thread of its own.
class ThreadedNetwork : public AdManager {
public:
    std::thread sdk;
    std::atomic<bool> closeNow{false};  // the test says when the player closes the ad
    // Joins before the base class is destroyed, because the thread writes to one of its members.
    // Once an ad was shown this waits until closeNow is set, so a test must set it.
    ~ThreadedNetwork() override {
        if (sdk.joinable()) sdk.join();
    }

protected:
    bool IsInterstitialAdLoaded() override { return true; }
    void ShowInterstitialAd() override {
        // The previous thread must have been joined before another show: assigning to a joinable
        // std::thread ends the program.
        sdk = std::thread([this] {
            while (!closeNow) std::this_thread::yield();
            // The thread only raises the flag. The callback is left to the facade's polling on the
            // main thread.
            CloseInterstitialAd = true;
        });
    }
    bool IsRewardedAdLoaded() override { return false; }
    void ShowRewardedAd() override {}
    bool IsBannerAdLoaded() override { return false; }
    void ShowBannerAdDetail() override {}
    void HideBannerAdDetail() override {}
};

TEST_F(AdManagerTest, ACloseReportedFromAnotherThreadRunsTheCallbackOnTheMainThread) {
    auto& net = scene.CreateNode("Threaded").AddComponent<ThreadedNetwork>();
    std::thread::id ranOn;
    AdManager::ShowInterstitialAd([&] { ranOn = std::this_thread::get_id(); });
    net.closeNow = true;
    // After the join the flag is certainly set, so the next check proves that the report alone
    // runs nothing. A default thread id stands for no thread.
    net.sdk.join();
    EXPECT_EQ(ranOn, std::thread::id());
    Step();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
