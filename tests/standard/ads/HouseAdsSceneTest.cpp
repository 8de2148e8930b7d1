// The house-ads demo scene against the local copy of the maker's server (content/house-ads), served as
// the local play mode serves it: the widget shows the first boost app with its clip, and its button
// opens the app's store page through the open-address service.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/audio/AudioDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"
#include "standard/ads/HouseAdNative.h"
#include "standard/demo/HouseAdsDemoPanel.h"
#include "tests/standard/ads/HouseAdFixture.h"

namespace {

class HouseAdsSceneTest : public limber::testing::HouseAdFixture {
protected:
    // A server file with @ORIGIN@ replaced by this server's address, as scripts/house-ads-local does.
    void ServeWithOrigin(const char* path) {
        std::ifstream in(platform::AssetDatabase::Root() / ("house-ads" + std::string(path)), std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        std::string text = read.str(), origin = server.Url("");
        for (std::size_t at; (at = text.find("@ORIGIN@")) != std::string::npos;) text.replace(at, 8, origin);
        server.SetBody(path, text);
    }
};

TEST_F(HouseAdsSceneTest, TheWidgetShowsTheLocalListWithItsClipAndStoreButton) {
    platform::AudioDevice::UseSilent("tests");
    ServeWithOrigin(kStampPath);
    ServeWithOrigin(kListPath);

    auto loaded = platform::ContentLoader::LoadScene(scene, "scenes/house-ads");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    auto* widget = scene.Find("Canvas/HouseAd")->GetComponent<standard::HouseAdNative>();
    ASSERT_NE(widget, nullptr);
    // Frames here run far ahead of the decoder's wall clock: no give-up, and no timed showings.
    widget->videoTimeoutSeconds = 1e6f;
    scene.Find("Canvas")->GetComponent<standard::HouseAdsDemoPanel>()->reshowSeconds = 0;
    ASSERT_TRUE(StepUntil([&] { return widget->video->isPrepared() && !widget->loadingImage->ActiveSelf(); }));
    EXPECT_EQ(widget->gameName->GetText(), "Puzzle Two");
    EXPECT_EQ(standard::HouseAdManager::NativeBoostDatas.size(), 3u);
    EXPECT_EQ(standard::HouseAdManager::NativeNormalDatas.size(), 2u);

    widget->button->onClick();
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example.com/apps/details?id=com.quillbrook.puzzle2"});

    // Clicked, the app stays for six showings in all; the seventh is the next app, whose clip is given by
    // its full address.
    for (int showing = 2; showing <= 6; ++showing) widget->ShowAd();
    EXPECT_EQ(widget->gameName->GetText(), "Puzzle Two");
    widget->ShowAd();
    EXPECT_EQ(widget->gameName->GetText(), "Rope Hop");
    ASSERT_TRUE(StepUntil([&] { return widget->video->isPrepared() && !widget->loadingImage->ActiveSelf(); }));
    EXPECT_TRUE(platform::CacheFile::Exists(platform::CacheFile::PathInCache("clip02.mp4")));
}

}  // namespace
