// The loader's fuzz entry: any bytes as a content file. Built into a libFuzzer binary by
// scripts/fuzz-content and replayed over fuzz-corpus/ by the normal test run.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    // Templates named by the input resolve against the fixture folder.
    if (AssetDatabase::Root() != LIMBER_TEST_FIXTURES) AssetDatabase::SetRoot(LIMBER_TEST_FIXTURES);
    LogCapture quiet;  // failed loads are expected here; keep the output readable
    Scene scene("Fuzz", /*live=*/true);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<std::vector<Node*>> roots = ContentLoader::LoadFile("fuzz.json", text, scene);
    if (roots) {
        // A tree that loads must also copy and run its hooks without harm.
        for (Node* root : roots.Value()) Instantiate(*root, scene);
    }
    return 0;
}
