#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/time/Time.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoPlayer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::VideoPlayer;
using platform::detail::VideoDecoder;

std::string Clip(const char* name) {
    return (platform::AssetDatabase::Root() / "video" / name).string();
}

// Real time a loaded machine may take to open a clip or decode a few frames.
constexpr auto kPatience = std::chrono::seconds(30);

template <class Done>
bool WaitFor(Done done) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class VideoPlayerTest : public limber::testing::EngineFixture {
protected:
    VideoPlayer& MakePlayer(const std::string& url, bool looping = true) {
        auto& node = scene.CreateNode("Video");
        image = &node.AddComponent<platform::RawImage>();
        auto& player = node.AddComponent<VideoPlayer>();
        player.isLooping = looping;
        player.SetUrl(url);
        return player;
    }

    // Frames with no game time: the player takes whatever the worker has decoded by then.
    bool StepUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step(1, 0);
        }
        return true;
    }

    platform::RawImage* image = nullptr;
};

TEST_F(VideoPlayerTest, AClipPreparesAndPlaysOnItsImage) {
    VideoPlayer& player = MakePlayer(Clip("promo-320x180.mp4"));  // carries an audio track, ignored
    EXPECT_FALSE(player.isPrepared());
    player.Play();
    ASSERT_TRUE(StepUntil([&] { return player.isPrepared(); }));
    ASSERT_NE(player.texture(), nullptr);
    EXPECT_EQ(player.width(), 320);
    EXPECT_EQ(player.height(), 180);
    EXPECT_EQ(image->GetTexture(), player.texture());
    EXPECT_TRUE(player.isPlaying());
    std::vector<platform::Color32> first = player.texture()->Pixels();

    Step(60);  // one second of game time
    ASSERT_TRUE(StepUntil([&] { return player.time() >= 0.95; }));
    EXPECT_LE(player.time(), 1.0);
    EXPECT_NE(player.texture()->Pixels(), first);  // the test card moves

    // A paused game holds the clip at the one second played: a busy worker may still deliver a frame that
    // was due by then, but none after it, however long the pause.
    platform::Time::timeScale = 0;
    Step(30);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    StepUntil([&] { return std::chrono::steady_clock::now() >= until; });
    EXPECT_LE(player.time(), 1.0);
    double held = player.time();
    Step(30);
    EXPECT_LE(player.time(), 1.0);
    EXPECT_GE(player.time(), held);
    platform::Time::timeScale = 1;
}

TEST_F(VideoPlayerTest, ALoopingClipRunsOnAndAPlainOneStops) {
    for (bool looping : {true, false}) {
        SCOPED_TRACE(looping);
        VideoPlayer& player = MakePlayer(Clip("promo-640x360.mp4"), looping);
        player.Play();
        ASSERT_TRUE(StepUntil([&] { return player.isPrepared(); }));
        Step(4 * 60);  // past the clip's three seconds
        if (looping) {
            ASSERT_TRUE(StepUntil([&] { return player.time() >= 3.9; }));
            EXPECT_TRUE(player.isPlaying());
        } else {
            ASSERT_TRUE(StepUntil([&] { return !player.isPlaying(); }));
            EXPECT_LT(player.time(), 3.0);
            EXPECT_GT(player.time(), 2.9);
            EXPECT_TRUE(player.isPrepared());
        }
        player.Stop();
        EXPECT_FALSE(player.isPrepared());
    }
}

// The decoder's frames run on from the clip's last into its first at the frame rate: no gap and no
// repeat where the clip loops.
TEST(VideoDecoderTest, LoopedFramesFollowEachOtherWithoutAGap) {
    VideoDecoder decoder(Clip("promo-320x180.mp4"), true);
    std::vector<platform::Color32> pixels;
    double previous = -1;
    ASSERT_TRUE(WaitFor([&] { return decoder.GetStatus() != VideoDecoder::Status::Opening; }));
    ASSERT_EQ(decoder.GetStatus(), VideoDecoder::Status::Ready) << decoder.Error();
    pixels.resize(std::size_t(decoder.Width()) * std::size_t(decoder.Height()));
    for (int i = 0; i < 2 * 90 + 5; ++i) {  // two passes of 90 frames and a few more
        double time = 0;
        ASSERT_TRUE(WaitFor([&] { return decoder.NextFrameTime(time); })) << "frame " << i;
        decoder.TakeFrame(pixels);
        if (previous >= 0) {
            EXPECT_NEAR(time - previous, 1.0 / 30, 1e-3) << "frame " << i;
        }
        previous = time;
    }
    EXPECT_NEAR(previous, (2 * 90 + 4) / 30.0, 1e-3);
}

TEST_F(VideoPlayerTest, ABrokenFileStaysUnpreparedWithOneLogLine) {
    limber::testing::TempFolder folder("video");
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::ifstream real(Clip("promo-320x180.mp4"), std::ios::binary);
    std::string head(2048, '\0');
    real.read(head.data(), std::streamsize(head.size()));
    const Case cases[] = {
        {"garbage.mp4", std::string(4096, '\x5a')},
        {"empty.mp4", ""},
        {"text.mp4", "not a video at all\n"},
        {"playlist.mp4", "#EXTM3U\n#EXTINF:1,\nfile:///etc/hostname\n"},
        {"cut.mp4", head},  // the first 2 KB of a real clip
        {"missing.mp4", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = folder / c.name;
        if (std::string(c.name) != "missing.mp4") {
            std::ofstream(path, std::ios::binary) << c.bytes;
        }
        platform::LogCapture log;
        VideoPlayer& player = MakePlayer(path);
        player.Play();
        ASSERT_TRUE(StepUntil([&] { return log.Lines().size() == 1; }));
        Step(10, 0);
        EXPECT_FALSE(player.isPrepared());
        EXPECT_FALSE(player.isPlaying());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(path), std::string::npos) << log.Lines()[0];
        EXPECT_EQ(VideoDecoder::Probe(path).Ok(), false);
    }
}

TEST_F(VideoPlayerTest, TheWorkerEndsWithThePlayer) {
    VideoPlayer& player = MakePlayer(Clip("promo-640x360.mp4"));
    player.Play();
    ASSERT_TRUE(StepUntil([&] { return player.isPrepared(); }));
    player.GetNode().SetActive(false);  // stops and joins the worker
    EXPECT_FALSE(player.isPrepared());
    EXPECT_EQ(player.DecoderCpuSeconds(), 0);
    player.GetNode().SetActive(true);  // plays again from the start (playOnAwake)
    ASSERT_TRUE(StepUntil([&] { return player.isPrepared(); }));
    scene.Destroy(player.GetNode());
    Step(1, 0);
}

}  // namespace
