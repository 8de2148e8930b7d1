// libFuzzer entry: any bytes as a image (see AssetFuzzTargets.h).
#include "tests/platform/ui/AssetFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    limber::testing::FuzzImage(data, size);
    return 0;
}
