// Replays the stage fuzzer's regression inputs (stage-fuzz/) and one real stage through the function its
// libFuzzer entry calls: each plays its three frames, or is refused, without harm (the sanitizer builds
// check the memory).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/CheckedFile.h"
#include "platform/store/SettingsStore.h"
#include "tests/e2e/StageFuzzTarget.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

TEST(StageFuzzReplay, RegressionInputsAndARealStagePlayOrAreRefusedWithoutHarm) {
    struct Case {
        fs::path file;
        bool played;
    } cases[] = {
        {fs::path(LIMBER_CONTENT_DIR) / "stages/01-reach.json", true},
        {fs::path(LIMBER_STAGE_FUZZ_INPUTS) / "far-floor.json", true},  // its floor is left out of physics
        {fs::path(LIMBER_STAGE_FUZZ_INPUTS) / "swapped-handles.json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        auto bytes = platform::CheckedFile::Read(c.file, 1u << 20);
        ASSERT_TRUE(bytes) << bytes.ErrorMessage();
        EXPECT_EQ(
            FuzzStage(reinterpret_cast<const std::uint8_t*>(bytes.Value().data()), bytes.Value().size()),
            c.played);
    }
    platform::SettingsStore::SetDataDir("");
}

}  // namespace
}  // namespace game::testing
