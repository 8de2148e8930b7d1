// Replays the fuzz seed corpus through the same entry the libFuzzer binary uses.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "tests/platform/assets/TestComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(ContentFuzzCorpus, EverySeedLoadsOrFailsCleanly) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LIMBER_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string data = bytes.str();
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), 0);
        ++seeds;
    }
    EXPECT_GE(seeds, 5);
    platform::AssetDatabase::SetRoot(LIMBER_CONTENT_DIR);
}

TEST(ContentFuzzCorpus, TheSeedsThatReachFramesStillLoad) {
    // These seeds give the fuzzer trees that run: UI layout and text, physics, deep nesting. If one
    // stopped loading, fuzzing would quietly stop reaching that code.
    platform::AssetDatabase::SetRoot(LIMBER_TEST_FIXTURES);
    assetstest::RegisterTuneAssets();
    for (const char* name : {"ui.json", "physics.json", "deep-nodes.json", "every-kind.json", "scene.json"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::filesystem::path(LIMBER_FUZZ_CORPUS) / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        platform::Scene scene("Seed", /*live=*/false);
        auto roots = platform::ContentLoader::LoadFile(name, text.str(), scene);
        EXPECT_TRUE(roots.Ok()) << roots.ErrorMessage();
    }
    platform::AssetDatabase::SetRoot(LIMBER_CONTENT_DIR);
}

}  // namespace
