// Replays the asset fuzzers' seeds through the same functions their libFuzzer entries call. The seeds
// are well-formed files, so each must also load; inputs a fuzzer found harmful go in the same folders.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/CheckedFile.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/SpriteAtlas.h"
#include "tests/platform/ui/AssetFuzzTargets.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// Returns how many files were read, so a caller can demand a minimum: an empty folder gives 0 and
// fails the caller's EXPECT_GE instead of passing unnoticed.
template <class F>
int ForEachSeed(const char* folder, F&& f) {
    int seeds = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(LIMBER_ASSET_FUZZ_SEEDS) / folder)) {
        auto bytes = CheckedFile::Read(entry.path(), 16u << 20);
        EXPECT_TRUE(bytes) << bytes.ErrorMessage();
        // An unreadable seed has already failed the test above; skipping it lets the rest still
        // run and keeps it out of the count.
        if (!bytes) continue;
        // Lives until the end of this pass, so a failure inside f names the seed it came from.
        SCOPED_TRACE(entry.path().filename().string());
        f(bytes.Value());
        ++seeds;
    }
    return seeds;
}

// The pointer borrows the string's storage, so it is good only while that string lives unchanged.
const std::uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

TEST(AssetFuzzSeeds, EverySeedLoadsAndRunsThroughItsTarget) {
    EXPECT_GE(ForEachSeed("font",
                          [](const std::string& b) {
                              EXPECT_TRUE(Font::FromBytes("Seed", b, "seed.ttf"));
                              limber::testing::FuzzFont(Bytes(b), b.size());
                          }),
              1);
    EXPECT_GE(ForEachSeed("image",
                          [](const std::string& b) {
                              auto decoded = Texture::Decode(Bytes(b), b.size(), "seed.png");
                              EXPECT_TRUE(decoded) << decoded.ErrorMessage();
                              limber::testing::FuzzImage(Bytes(b), b.size());
                          }),
              3);
    EXPECT_GE(ForEachSeed("sprite_list",
                          [](const std::string& b) {
                              auto parsed = SpriteAtlas::ParseList("seed.json", b, vec2(64, 32));
                              EXPECT_TRUE(parsed) << parsed.ErrorMessage();
                              limber::testing::FuzzSpriteList(Bytes(b), b.size());
                          }),
              3);
}

// At size 100 the font's 1000 units give 10 units per pixel, so the advance is 700 / 10 = 70, and
// the box of 10 to 60 by 0 to 70 pixels matches 100 to 600 by 0 to 700 units.
TEST(AssetFuzzSeeds, TheTinyFontMeasuresItsTwoGlyphs) {
    auto bytes = CheckedFile::Read(fs::path(LIMBER_ASSET_FUZZ_SEEDS) / "font/tiny.ttf", 4096);
    ASSERT_TRUE(bytes);
    auto font = Font::FromBytes("Tiny", bytes.Value(), "tiny.ttf");
    ASSERT_TRUE(font) << font.ErrorMessage();
    Font& f = *font.Value();
    // 1000 units from descent to ascent; "A" advances 700 of them.
    EXPECT_FLOAT_EQ(f.Advance('A', 100), 70);
    EXPECT_TRUE(f.HasCharacter('B'));
    EXPECT_FALSE(f.HasCharacter('C'));
    // Requested at size 100, the same size the metrics are then asked for.
    f.RequestCharactersInTexture("A", 100);
    CharacterInfo a;
    ASSERT_TRUE(f.GetCharacterInfo('A', a, 100));
    EXPECT_EQ(a.minX, 10);
    EXPECT_EQ(a.maxX, 60);
    EXPECT_EQ(a.maxY, 70);
    EXPECT_EQ(a.minY, 0);
}

}  // namespace
