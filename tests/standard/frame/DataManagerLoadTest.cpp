// The data manager's web loads against the loopback server: each fault a server can show is outlasted
// (the result arrives once it clears), only whole and usable files reach the cache, a bad cached file is
// fetched again, failures back off, and the parse load gives up after its last try.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/system/Application.h"
#include "platform/time/Time.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoPlayer.h"
#include "standard/frame/DataManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPictures.h"
#include "tests/support/WebSteps.h"
#include "tools/web-fixture/WebFixture.h"

namespace {

using standard::DataManager;
using tools::WebFault;
namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Clip() {
    return ReadAll((platform::AssetDatabase::Root() / "video/promo-320x180.mp4").string());
}

// The faults a download meets on the way; each is outlasted.
const WebFault kFaults[] = {WebFault::NotFound,  WebFault::ServerError, WebFault::ResetMidBody,
                            WebFault::ShortBody, WebFault::Stall,       WebFault::RedirectLoop};

class DataManagerLoadTest : public limber::testing::EngineFixture {
protected:
    void SetUp() override {
        ASSERT_NE(server.Start(), 0);
        platform::Application::SetReachabilityOverride(
            platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        manager = &scene.CreateNode("DataManager").AddComponent<DataManager>();
        // A stalled answer fails after two seconds here, not after the game's minute.
        manager->textTimeoutSeconds = manager->imageTimeoutSeconds = manager->videoTimeoutSeconds = 2;
    }
    void TearDown() override { platform::Application::SetReachabilityOverride(std::nullopt); }

    bool StepUntil(const std::function<bool()>& done, float frameSeconds = 1.0f / 60) {
        return limber::testing::StepUntil(engine, done, frameSeconds);
    }
    // Every file in the cache folder: a load leaves only the file it was asked for.
    std::set<std::string> CacheFiles() const {
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(cache.Path()))
            if (e.is_regular_file()) names.insert(fs::relative(e.path(), cache.Path()).string());
        return names;
    }

    limber::testing::TempFolder cache{"data-cache"};
    tools::WebFixture server;
    DataManager* manager = nullptr;
};

TEST_F(DataManagerLoadTest, ACachedTextIsUsedAtOnceWithoutTheWeb) {
    std::string path = cache / "list.txt";
    std::ofstream(path) << "cached list";
    std::string result = "old";
    DataManager::LoadCachedWebText(result, path, server.Url("/list.txt"));
    EXPECT_EQ(result, "cached list");  // within the call: the routine's first step
    EXPECT_EQ(server.Hits("/list.txt"), 0);
}

TEST_F(DataManagerLoadTest, ATextArrivesThroughEveryFaultAndOnlyTheWholeTextIsCached) {
    std::string body(20000, 'q');
    body += "the end";
    server.SetBody("/list.txt", body);
    for (WebFault fault : kFaults) {
        SCOPED_TRACE(int(fault));
        std::string path =
            cache / ("ads/list" + std::to_string(int(fault)) + ".txt");  // folder made by the load
        server.SetFault("/list.txt", fault, 1);
        int before = server.Hits("/list.txt");
        std::string result;
        DataManager::LoadCachedWebText(result, path, server.Url("/list.txt"));
        ASSERT_TRUE(StepUntil([&] { return !result.empty() && fs::exists(path); }));
        EXPECT_EQ(result, body);
        EXPECT_EQ(ReadAll(path), body);
        EXPECT_GE(server.Hits("/list.txt") - before, 2);
    }
    EXPECT_EQ(CacheFiles().size(), std::size(kFaults));
}

// A server that keeps failing is asked again after 1, 2, 4 ... seconds of game time, at most 60.
TEST_F(DataManagerLoadTest, FailedDownloadsBackOffToAMinute) {
    server.SetBody("/list.txt", "finally");
    server.SetFault("/list.txt", WebFault::ServerError, 9);
    std::string result;
    manager->StartRoutine(DataManager::LoadWebTextRoutine(result, server.Url("/list.txt")));
    auto& client = engine.GetService<platform::WebClient>();
    std::vector<double> sendTimes;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (result.empty() && std::chrono::steady_clock::now() < deadline) {
        // Game time stands still while a request is in flight, so a slow answer on a loaded machine does
        // not count as part of a pause.
        if (client.ActiveCount() > 0) {
            client.WaitForActivity(5);
            client.Poll();
            continue;
        }
        Step(1, 1.0f / 10);
        if (client.ActiveCount() > 0) sendTimes.push_back(platform::Time::time);
    }
    EXPECT_EQ(result, "finally");
    ASSERT_EQ(sendTimes.size(), 9u);  // the first request was sent when the routine started
    const double pauses[] = {2, 4, 8, 16, 32, 60, 60, 60};
    for (std::size_t i = 0; i < std::size(pauses); ++i)
        EXPECT_NEAR(sendTimes[i + 1] - sendTimes[i], pauses[i], 0.15) << "pause " << i;
    EXPECT_EQ(server.Hits("/list.txt"), 10);
}

TEST_F(DataManagerLoadTest, TextLoadsWaitForTheNetwork) {
    server.SetBody("/stamp.txt", "21.03.15");
    platform::Application::SetReachabilityOverride(platform::NetworkReachability::NotReachable);
    std::string result;
    manager->StartRoutine(DataManager::LoadWebTextRoutine(result, server.Url("/stamp.txt")));
    Step(30, 0.5f);  // fifteen seconds offline
    EXPECT_EQ(server.Hits("/stamp.txt"), 0);
    platform::Application::SetReachabilityOverride(
        platform::NetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_TRUE(StepUntil([&] { return !result.empty(); }));
    EXPECT_EQ(result, "21.03.15");
}

TEST_F(DataManagerLoadTest, TheParseLoadGivesUpAfterItsEleventhFailure) {
    server.SetBody("/list.txt", "a\tb");
    server.SetFault("/list.txt", WebFault::ServerError);
    int parsed = 0;
    platform::RoutineHandle load = manager->StartRoutine(DataManager::LoadWebTextAndParseRoutine(
        server.Url("/list.txt"), [&](const std::string&) { ++parsed; }));
    ASSERT_TRUE(StepUntil([&] { return !manager->IsRoutineRunning(load); }));
    EXPECT_EQ(server.Hits("/list.txt"), DataManager::kParseAttempts);
    EXPECT_EQ(parsed, 0);

    // One failure, then the text: parsed once.
    server.SetFault("/list.txt", WebFault::ResetMidBody, 1);
    std::string seen;
    load = manager->StartRoutine(DataManager::LoadWebTextAndParseRoutine(
        server.Url("/list.txt"), [&](const std::string& text) { seen = text, ++parsed; }));
    ASSERT_TRUE(StepUntil([&] { return !manager->IsRoutineRunning(load); }));
    EXPECT_EQ(parsed, 1);
    EXPECT_EQ(seen, "a\tb");
}

TEST_F(DataManagerLoadTest, PngAndJpegPicturesArriveThroughEveryFault) {
    auto pixels = limber::testing::GradientPixels(48, 20);
    const std::string pictures[] = {limber::testing::EncodePngFile(pixels, 48, 20),
                                    limber::testing::EncodeJpegFile(pixels, 48, 20)};
    int file = 0;
    for (const std::string& picture : pictures) {
        server.SetBody("/icon", picture);
        for (WebFault fault : kFaults) {
            SCOPED_TRACE(int(fault));
            server.SetFault("/icon", fault, 1);
            std::string path = cache / ("icons/icon" + std::to_string(file++));
            auto& image = scene.CreateNode("Icon").AddComponent<platform::RawImage>();
            int finished = 0;
            DataManager::LoadCachedWebImage(path, server.Url("/icon"), &image, [&] { ++finished; });
            ASSERT_TRUE(StepUntil([&] { return finished > 0; }));
            EXPECT_EQ(finished, 1);
            ASSERT_NE(image.GetTexture(), nullptr);
            EXPECT_EQ(image.GetTexture()->Width(), 48);
            EXPECT_EQ(image.GetTexture()->Height(), 20);
            EXPECT_EQ(ReadAll(path), picture);
        }
    }
    EXPECT_EQ(int(CacheFiles().size()), file);
}

TEST_F(DataManagerLoadTest, ABadCachedPictureIsFetchedAgainAndAWrongDownloadNeverCached) {
    auto pixels = limber::testing::GradientPixels(16, 16);
    std::string png = limber::testing::EncodePngFile(pixels, 16, 16);
    // A cached file with a good header but cut short: it does not decode, so it is ignored.
    std::string path = cache / "icon.png";
    std::ofstream(path, std::ios::binary) << png.substr(0, png.size() / 2);
    server.SetBody("/icon.png", "GIF89a not what was asked for");
    platform::LogCapture log;
    int finished = 0;
    DataManager::LoadCachedWebImage(path, server.Url("/icon.png"), nullptr, [&] { ++finished; });
    ASSERT_TRUE(StepUntil([&] { return log.Count("Texture cannot be loaded") >= 2; }));
    EXPECT_EQ(ReadAll(path), png.substr(0, png.size() / 2));  // the wrong download is not cached
    EXPECT_EQ(finished, 0);
    server.SetBody("/icon.png", png);
    ASSERT_TRUE(StepUntil([&] { return finished > 0; }));
    EXPECT_EQ(ReadAll(path), png);
    EXPECT_EQ(CacheFiles(), std::set<std::string>{"icon.png"});
}

TEST_F(DataManagerLoadTest, AVideoArrivesThroughEveryFaultAndPlays) {
    server.SetBody("/promo.mp4", Clip());
    int file = 0;
    for (WebFault fault : kFaults) {
        SCOPED_TRACE(int(fault));
        server.SetFault("/promo.mp4", fault, 1);
        std::string path = cache / ("videos/promo" + std::to_string(file++) + ".mp4");
        auto& player = scene.CreateNode("Video").AddComponent<platform::VideoPlayer>();
        int finished = 0;
        DataManager::LoadCachedWebVideo(path, server.Url("/promo.mp4"), &player, [&] { ++finished; });
        ASSERT_TRUE(StepUntil([&] { return finished > 0; }));
        EXPECT_EQ(player.Url(), path);
        EXPECT_EQ(ReadAll(path), Clip());
        player.Play();
        ASSERT_TRUE(StepUntil([&] { return player.isPrepared(); }));
    }
    EXPECT_EQ(int(CacheFiles().size()), file);
}

TEST_F(DataManagerLoadTest, ABrokenVideoIsNeverKept) {
    std::string path = cache / "promo.mp4";
    std::ofstream(path, std::ios::binary) << "not a video";  // cached, but does not open
    server.SetBody("/promo.mp4", "still not a video");
    int finished = 0;
    platform::LogCapture log;
    auto refusals = [&] {
        return std::count_if(log.Lines().begin(), log.Lines().end(), [](const std::string& line) {
            return line.find("cannot open") != std::string::npos;
        });
    };
    DataManager::LoadCachedWebVideo(path, server.Url("/promo.mp4"), nullptr, [&] { ++finished; });
    // The cached file, then the first download, refused.
    ASSERT_TRUE(StepUntil([&] { return refusals() >= 2; }));
    EXPECT_FALSE(fs::exists(path));  // the download that does not open is removed
    EXPECT_EQ(finished, 0);
    server.SetBody("/promo.mp4", Clip());
    ASSERT_TRUE(StepUntil([&] { return finished > 0; }));
    EXPECT_EQ(ReadAll(path), Clip());
    EXPECT_EQ(CacheFiles(), std::set<std::string>{"promo.mp4"});
}

TEST_F(DataManagerLoadTest, LoadsEndWithTheirOwner) {
    server.SetBody("/list.txt", "x");
    server.SetFault("/list.txt", WebFault::Stall);
    std::string result;
    DataManager::LoadCachedWebText(result, cache / "list.txt", server.Url("/list.txt"));
    ASSERT_TRUE(StepUntil([&] { return server.Hits("/list.txt") == 1; }));
    manager->GetNode().SetActive(false);
    EXPECT_EQ(engine.GetService<platform::WebClient>().ActiveCount(), 0);
    server.ClearFaults();
    Step(120);
    EXPECT_EQ(result, "");
    EXPECT_TRUE(CacheFiles().empty());
}

}  // namespace
