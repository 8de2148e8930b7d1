// The loader's fuzz entry: any bytes as a content file, loaded into a live headless scene, copied, and
// run for a few frames so layout, text and physics see whatever values loaded. Built into a libFuzzer
// binary by scripts/fuzz and replayed over fuzz-corpus/ by the normal test run.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/app/Engine.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Log.h"
#include "tests/platform/assets/TestComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    constexpr int kFrames = 3;
    // Templates, pictures and fonts named by the input resolve against the fixture folder.
    if (AssetDatabase::Root() != LIMBER_TEST_FIXTURES) AssetDatabase::SetRoot(LIMBER_TEST_FIXTURES);
    static const bool tunes = (assetstest::RegisterTuneAssets(), true);
    (void)tunes;
    LogCapture quiet;  // failed loads are expected here; keep the output readable
    // Each input starts from nothing the last one left: the hook log would otherwise grow for the run.
    assetstest::HookLog().clear();
    HeadlessBackend backend;
    Engine engine(backend);
    Scene& scene = engine.CreateScene("Fuzz");
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<std::vector<Node*>> roots = ContentLoader::LoadFile("fuzz.json", text, scene);
    if (roots) {
        // A tree that loads must also copy, run its hooks and live a few frames without harm.
        for (Node* root : roots.Value()) Instantiate(*root, scene);
        for (int i = 0; i < kFrames; ++i) engine.Step(1.0f / 60.0f);
    }
    // Cached templates and assets go too, so an input's memory is all freed when it ends and the
    // fuzzer's leak check stays on.
    assetstest::HookLog().clear();
    AssetDatabase::Clear();
    return 0;
}
