#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundPool.h"
#include "platform/core/Log.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

// A mono 16-bit WAV of `frames` silent samples at `rate`, with the fields a test wants to spoil.
std::string Wav(uint32_t frames, uint32_t rate = 1000 * 22, uint16_t format = 1, uint16_t bits = 16,
                uint16_t channels = 1) {
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const uint32_t dataBytes = frames * channels * (bits / 8);
    std::string fmt = u16(format) + u16(channels) + u32(rate) + u32(rate * channels * bits / 8) +
                      u16(uint16_t(channels * bits / 8)) + u16(bits);
    std::string body =
        "WAVEfmt " + u32(uint32_t(fmt.size())) + fmt + "data" + u32(dataBytes) + std::string(dataBytes, '\0');
    return "RIFF" + u32(uint32_t(body.size())) + body;
}

class AudioTest : public limber::testing::EngineFixture {
protected:
    void SetUp() override { AudioDevice::UseSilent("tests"); }
    std::shared_ptr<AudioClip> Clip(float seconds) {
        auto clip = AudioClip::FromWav("test.wav", Wav(uint32_t(seconds * 22000)));
        EXPECT_TRUE(clip) << clip.ErrorMessage();
        return clip ? clip.Value() : nullptr;
    }
};

TEST_F(AudioTest, TheSilentDeviceSaysSoOnce) {
    EXPECT_TRUE(AudioDevice::IsSilent());
    LogCapture log;
    AudioDevice::UseSilent("again");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioTest, ContentSoundsLoadAndBadFilesAreRefusedWithTheirReason) {
    auto button = AudioClip::Load("sounds/Button");
    ASSERT_TRUE(button) << button.ErrorMessage();
    EXPECT_NEAR(button.Value()->Length(), 0.06f, 0.001f);
    EXPECT_EQ(button.Value()->Frequency(), 22050);

    std::string truncatedChunk = Wav(10);
    truncatedChunk[16] = char(0x7f);  // the format chunk claims more bytes than the file has
    struct Case {
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"", "no RIFF WAVE header"},
        {std::string("RIFF\x04\0\0\0AVI ", 12), "no RIFF WAVE header"},
        {Wav(10, 22000, 3), "not PCM (format 3)"},
        {Wav(10, 22000, 1, 24), "24-bit samples"},
        {Wav(10, 22000, 1, 16, 6), "6 channels"},
        {Wav(10, 100), "sample rate 100"},
        {Wav(0), "no samples"},
        {Wav(10).substr(0, 36), "no sample data"},
        {truncatedChunk, "bad format chunk"},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::FromWav("bad.wav", c.bytes);
        ASSERT_FALSE(clip) << c.reason;
        EXPECT_EQ(clip.ErrorMessage(), std::string("bad.wav: not a usable WAV sound: ") + c.reason);
    }
    EXPECT_FALSE(AudioClip::Load("../CMakeLists.txt"));
    EXPECT_FALSE(AudioClip::Load("sounds/NoSuchSound"));
}

// A content clip is known from its file's header; a header that other chunks push past the first
// kilobytes is read whole, and a bad one is refused as a bad file is.
TEST_F(AudioTest, ContentClipsAreReadFromTheirHeader) {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("limber-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "sounds");
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(root / "sounds" / name, std::ios::binary) << bytes;
    };
    std::string late = Wav(11000);
    // A 6000-byte chunk of another kind between the header and the format.
    std::string extra = "LIST" + std::string{char(0x70), char(0x17), 0, 0} + std::string(6000, 'x');
    late.insert(12, extra);
    std::uint32_t riff = std::uint32_t(late.size() - 8);
    for (int i = 0; i < 4; ++i) late[4 + i] = char(riff >> (8 * i));
    write("late.wav", late);
    write("second.wav", Wav(22000));
    write("bad.wav", Wav(10, 22000, 3));
    write("cut.wav", Wav(22000).substr(0, 5000));  // a cut file plays what is there
    std::filesystem::path original = AssetDatabase::Root();
    AssetDatabase::SetRoot(root);
    struct Case {
        const char* name;
        float seconds;  // < 0: refused
    } cases[] = {{"sounds/late", 0.5f}, {"sounds/second", 1.0f}, {"sounds/bad", -1}, {"sounds/cut", 0.1126f}};
    for (const Case& c : cases) {
        auto clip = AudioClip::Load(c.name);
        if (c.seconds < 0) {
            ASSERT_FALSE(clip) << c.name;
            EXPECT_EQ(clip.ErrorMessage(), "sounds/bad.wav: not a usable WAV sound: not PCM (format 3)");
        } else {
            ASSERT_TRUE(clip) << c.name << ": " << clip.ErrorMessage();
            EXPECT_NEAR(clip.Value()->Length(), c.seconds, 1e-3f) << c.name;
        }
    }
    AssetDatabase::SetRoot(original);
    std::filesystem::remove_all(root);
}

TEST_F(AudioTest, SourcePlaysForItsClipsLengthOrLoopsUntilStopped) {
    Node& node = scene.CreateNode("Speaker");
    auto& source = node.AddComponent<AudioSource>();
    EXPECT_FALSE(source.IsPlaying());
    source.Play();  // no clip: nothing
    EXPECT_FALSE(source.IsPlaying());
    source.clip = Clip(0.5f);
    source.Play();
    Step(20);  // 0.33 s
    EXPECT_TRUE(source.IsPlaying());
    Step(20);
    EXPECT_FALSE(source.IsPlaying());

    source.SetLoop(true);
    source.Play();
    Step(120);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    source.Stop();  // harmless

    source.Play();
    node.SetActive(false);  // a source switched off falls silent
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, PoolPlaysOnAtMostItsStreamsAndTakesTheOldestWhenFull) {
    SoundPool pool(6);
    int file = pool.Load("sounds/Ring");
    ASSERT_GT(file, 0);
    EXPECT_EQ(pool.Load("sounds/NoSuchSound"), 0);
    EXPECT_EQ(pool.Play(file + 1, 1, -1, 1, 0, 1), 0);
    EXPECT_EQ(pool.Load("sounds/Ring.wav"), file + 1);  // the file named with its extension

    std::vector<int> ids;
    for (int i = 0; i < 6; ++i) {
        ids.push_back(pool.Play(file, 1, -1, 1, 0, 1));
        Step();
    }
    EXPECT_EQ(pool.PlayingCount(), 6);
    int seventh = pool.Play(file, 1, -1, 1, 0, 1);
    EXPECT_EQ(pool.PlayingCount(), 6);
    EXPECT_FALSE(pool.IsPlaying(ids[0]));  // the first one started gave way
    EXPECT_TRUE(pool.IsPlaying(ids[1]));
    EXPECT_TRUE(pool.IsPlaying(seventh));

    pool.SetVolume(seventh, 0.5f, -1);
    EXPECT_FLOAT_EQ(pool.StreamVolume(seventh), 0.5f);
    pool.Stop(seventh);
    EXPECT_FALSE(pool.IsPlaying(seventh));
    pool.Stop(seventh);  // a stopped stream, and ids naming none, are harmless
    pool.Stop(0);
    pool.Stop(12345);
    pool.SetVolume(12345, 0.1f, -1);

    Step(90);  // 1.5 s: the ring (1.4 s) has ended on every stream
    EXPECT_EQ(pool.PlayingCount(), 0);
    int looped = pool.Play(file, 1, -1, 1, 1, 1);  // one repeat: two passes
    Step(120);
    EXPECT_TRUE(pool.IsPlaying(looped));
    Step(60);
    EXPECT_FALSE(pool.IsPlaying(looped));
}

}  // namespace

namespace {

TEST(AudioDeviceTest, WithoutADeviceTheFirstUseSaysOnceThatSoundIsSilent) {
    AudioDevice::Close();
    LogCapture log;
    bool silent = AudioDevice::IsSilent();
    AudioDevice::AcquireChannel();
    AudioDevice::IsSilent();
    int said = 0;
    for (const std::string& line : log.Lines())
        if (line.rfind("audio: no audio device (", 0) == 0) ++said;
    EXPECT_EQ(said, silent ? 1 : 0);
}

}  // namespace

namespace {

// Sound files come from content: every cut of a real one must load or be refused, never read past.
TEST(AudioClipTest, EveryTruncationOfARealSoundLoadsOrIsRefused) {
    auto bytes = platform::AssetDatabase::ReadFile("sounds/Button.wav");
    ASSERT_TRUE(bytes);
    int loaded = 0;
    for (size_t size = 0; size <= bytes.Value().size(); ++size) {
        auto clip = AudioClip::FromWav("cut.wav", bytes.Value().substr(0, size));
        if (clip) {
            ++loaded;
            EXPECT_LE(clip.Value()->Length(), 0.0601f);
        }
    }
    EXPECT_GT(loaded, 0);
}

}  // namespace
