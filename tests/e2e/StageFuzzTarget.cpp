/*
 * Plays arbitrary bytes as a stage inside a complete headless game and reports whether they became
 * the live stage. Each call builds a new engine and main scene over an emptied data folder, offers
 * the parsed tree to the world as stage 1, and steps a few frames whether or not it was accepted.
 * The engine lives in an inner block, so it is gone before the shared store is closed and the
 * asset database cleared.
 */
#include "tests/e2e/StageFuzzTarget.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/flow/MainScene.h"
#include "game/flow/Stage.h"
#include "game/flow/World.h"
#include "platform/analytics/Analytics.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/store/SettingsStore.h"

namespace game::testing {

bool FuzzStage(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    constexpr int kFrames = 3;
    // The game's own content, and a data folder of this process's own that each input starts afresh.
    static const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("limber-fuzz-stage-" + std::to_string(getpid()));
    if (AssetDatabase::Root() != LIMBER_CONTENT_DIR) AssetDatabase::SetRoot(LIMBER_CONTENT_DIR);
    std::filesystem::remove_all(dataDir);
    SettingsStore::SetDataDir(dataDir.string());
    Analytics::SetDir(dataDir.string());
    LogCapture quiet;  // refused stages are expected here
    bool played = false;
    {
        // The engine is built on the backend, so the backend is declared first and destroyed last.
        HeadlessBackend backend;
        Engine engine(backend);
        Scene& scene = engine.CreateScene("Game");
        // The game must load whatever the input: a main scene that does not is a fault of its own.
        if (!ContentLoader::LoadScene(scene, "scenes/main")) std::abort();
        Node* root = scene.FindWithTag("MainScene");
        MainScene* main = root ? root->GetComponent<MainScene>() : nullptr;
        if (!main || !main->world) std::abort();
        World& world = *main->world;
        std::string_view text(reinterpret_cast<const char*>(data), size);
        Result<Node*> loaded = ContentLoader::LoadTree("stages/fuzz.json", text, scene);
        if (loaded) {
            Node& made = *loaded.Value();
            // Bytes can load as a valid tree and still carry no Stage; that tree is destroyed and
            // the result stays false.
            if (Stage* stage = made.GetComponent<Stage>()) {
                made.SetParent(&world.GetNode(), false);
                // The instance is registered under number 1 before Init(1), so that Init can pick
                // it up.
                world.SetStageInstance(1, *stage);
                world.Init(1);
                // Loading alone does not count: the world must have made this very instance its
                // live stage.
                played = world.stage == stage;
            } else {
                scene.Destroy(made);
            }
        }
        for (int i = 0; i < kFrames; ++i) engine.Step(1.0f / 60.0f);
    }
    SettingsStore::CloseShared();
    AssetDatabase::Clear();
    return played;
}

}  // namespace game::testing
