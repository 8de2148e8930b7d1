// libFuzzer entry: any bytes as a sprite list (see AssetFuzzTargets.h).
#include "tests/platform/ui/AssetFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    limber::testing::FuzzSpriteList(data, size);
    return 0;
}
