// Replays the fuzz seed corpus through the same entry the libFuzzer binary uses.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/assets/AssetDatabase.h"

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

}  // namespace
