// limber --edit: the stage file to edit, found and read, and the editor bar put over the game's main
// scene with that stage in its world.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Result.h"

namespace platform {
class Scene;
}

namespace limber {

struct CommandLine;

class EditorLaunch {
public:
    /// The stage file `name` names: as given when it exists (or its folder does, for a new one), else
    /// under the content folder ("stages/07-flower.json").
    static std::filesystem::path Resolve(const std::string& name, bool newStage);
    /// The stage's number in play order: its place among the stage files of its folder, by name.
    static int StageNumber(const std::filesystem::path& file);
    /// Adds the editor bar to `scene` (which holds the main scene) and opens the stage in it; the
    /// error says why it cannot (no such file, a new file that exists already, a broken stage).
    static platform::Result<void> Open(const CommandLine& cl, platform::Scene& scene);
};

}  // namespace limber
