// libFuzzer entry: any bytes as a font (see AssetFuzzTargets.h).
#include "tests/platform/ui/AssetFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    limber::testing::FuzzFont(data, size);
    return 0;
}
