// libFuzzer entry: any bytes as a stage file played by the game (see StageFuzzTarget.h).
#include "tests/e2e/StageFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)game::testing::FuzzStage(data, size);
    return 0;
}
