// The house-ad widget as its template builds it, fed by the manager from a loopback server: hidden with
// nothing to show, the app and its clip once the list is in, the loading picture while the clip is late,
// "no ad" for a clip that never plays, and the store page opened only through the checked service.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"
#include "standard/ads/HouseAdNative.h"
#include "standard/frame/PlayerPrefsManager.h"
#include "tests/standard/ads/HouseAdFixture.h"

namespace {

using platform::Node;
using standard::HouseAdManager;
using standard::HouseAdNative;
using standard::PlayerPrefsManager;
using tools::WebFault;

std::string ReadClip(const char* name) {
    std::ifstream in(platform::AssetDatabase::Root() / "house-ads" / "videos" / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class HouseAdNativeTest : public limber::testing::HouseAdFixture {
protected:
    // The clip's start-up is timed in the engine's real time, which these tests step far faster than the
    // wall clock the decoder runs on: the give-up time is long unless a test is about it.
    HouseAdNative& MakeWidget(float videoTimeoutSeconds = 1e6f) {
        auto made = platform::AssetDatabase::LoadTemplate("ads/HouseAdNative");
        EXPECT_TRUE(made) << made.ErrorMessage();
        Node& node = platform::Instantiate(*made.Value(), scene);
        auto* widget = node.GetComponent<HouseAdNative>();
        widget->videoTimeoutSeconds = videoTimeoutSeconds;
        return *widget;
    }
    void Serve(const std::string& clip) {
        server.SetBody(kStampPath, "21.06.01");
        server.SetBody(kListPath, ListOf({"bone", "two"}));
        server.SetBody("/videos/bone.mp4", clip);
    }
    static bool Shown(Node* node) { return node && node->ActiveSelf(); }
    static bool Prepared(HouseAdNative& w) { return w.video->isPrepared() && !Shown(w.loadingImage); }
};

TEST_F(HouseAdNativeTest, WithNoListOrNoAppLeftTheWidgetHides) {
    auto& widget = MakeWidget();
    widget.Init();
    EXPECT_FALSE(widget.GetNode().ActiveSelf());

    apps.installed = {"com.quillbrook.bone", "com.quillbrook.two"};
    HouseAdManager::ParseNativeData(ListOf({"bone", "two"}));
    HouseAdManager::LoadedNativeData = true;
    HouseAdManager::LoadNativeDataEndAction();
    EXPECT_FALSE(widget.GetNode().ActiveSelf());
}

TEST_F(HouseAdNativeTest, TheListShowsTheAppAndALateClipKeepsTheLoadingPicture) {
    Serve(ReadClip("clip01.mp4"));
    server.SetFault("/videos/bone.mp4", WebFault::NotFound, 2);
    MakeManager();
    auto& widget = MakeWidget();
    Node& videoNode = widget.video->GetNode();
    ASSERT_TRUE(StepUntil([&] { return widget.ad && widget.ad->ActiveSelf(); }));
    EXPECT_TRUE(widget.GetNode().ActiveSelf());
    EXPECT_EQ(widget.gameName->GetText(), "Game bone");
    EXPECT_TRUE(Shown(widget.loadingImage));
    EXPECT_EQ(videoNode.Parent(), nullptr);  // off the ad while it loads
    EXPECT_EQ(PlayerPrefsManager::NativeShowNum(), 1);

    ASSERT_TRUE(StepUntil([&] { return server.Hits("/videos/bone.mp4") >= 2; }));
    StepWeb(10);
    EXPECT_TRUE(Shown(widget.loadingImage));
    EXPECT_FALSE(widget.video->isPrepared());

    ASSERT_TRUE(StepUntil([&] { return Prepared(widget); }));
    EXPECT_EQ(videoNode.Parent(), widget.ad);
    EXPECT_EQ(videoNode.GetComponent<platform::RectTransform>()->AnchoredPosition(), platform::vec2(0, 150));
    EXPECT_EQ(videoNode.LocalScale(), platform::vec3(1));
    EXPECT_FALSE(Shown(widget.noAd));
    EXPECT_TRUE(platform::CacheFile::Exists(platform::CacheFile::PathInCache("bone.mp4")));
}

TEST_F(HouseAdNativeTest, AClipThatNeverPlaysGivesUpWithTheNoAdPanel) {
    platform::LogCapture log;
    Serve("this is no video");
    MakeManager();
    auto& widget = MakeWidget(2.0f);
    ASSERT_TRUE(StepUntil([&] { return Shown(widget.noAd); }));
    EXPECT_FALSE(Shown(widget.loadingImage));
    EXPECT_FALSE(Shown(widget.ad));
    EXPECT_EQ(widget.video->GetNode().Parent(), widget.ad);
    widget.OnClickButton();  // clicks do nothing while "no ad" shows
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(PlayerPrefsManager::NativeClicked());
}

TEST_F(HouseAdNativeTest, TheButtonOpensTheStorePageOnlyThroughTheCheckedService) {
    Serve(ReadClip("clip01.mp4"));
    MakeManager();
    auto& widget = MakeWidget();
    ASSERT_TRUE(StepUntil([&] { return Prepared(widget); }));
    widget.button->onClick();
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example.com/apps/details?id=com.quillbrook.bone"});
    EXPECT_TRUE(PlayerPrefsManager::NativeClicked());

    // A link from the list that holds "http" but is no web address is refused by the service.
    platform::LogCapture log;
    opened.clear();
    HouseAdManager::NativeBoostDatas[0].androidStoreLink = "javascript:alert('http')";
    PlayerPrefsManager::NativeIndex(5);  // a fresh choice: the widget loads the app again
    widget.ShowAd();
    widget.OnClickButton();
    EXPECT_TRUE(opened.empty());
}

TEST_F(HouseAdNativeTest, ADestroyedWidgetLeavesTheEndOfLoad) {
    int before = HouseAdManager::LoadNativeDataEndAction.Count();
    auto& widget = MakeWidget();
    EXPECT_EQ(HouseAdManager::LoadNativeDataEndAction.Count(), before + 1);
    scene.Destroy(widget.GetNode());
    Step();
    EXPECT_EQ(HouseAdManager::LoadNativeDataEndAction.Count(), before);
    HouseAdManager::LoadNativeDataEndAction();  // reaches no destroyed widget
}

}  // namespace
