#include "tools/limber-content/ContentCheck.h"

#include <algorithm>
#include <system_error>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentChecks.h"
#include "platform/assets/ContentLoader.h"
#include "platform/assets/ProjectSettings.h"
#include "platform/scene/Scene.h"

namespace tools {

namespace {

namespace fs = std::filesystem;
using platform::AssetDatabase;

fs::path ContentRootOf(const fs::path& path) {
    std::error_code ec;
    fs::path start = fs::is_directory(path, ec) ? path : path.parent_path();
    for (fs::path dir = start; !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "project.json", ec)) return dir;
        if (dir == dir.parent_path()) break;
    }
    return start;
}

/// Node files are the .json files outside Data/ (text resources) that do not describe another asset
/// of the same name (a sprite atlas's list beside its image).
bool IsNodeFile(const fs::path& root, const fs::path& relative) {
    if (relative.extension() != ".json") return false;
    auto first = relative.begin();
    if (first == relative.end() || *first == "Data") return false;
    std::error_code ec;
    fs::path stem = (root / relative).replace_extension();
    for (const auto& entry : fs::directory_iterator((root / relative).parent_path(), ec))
        if (entry.path().stem() == stem.filename() && entry.path().extension() != ".json") return false;
    return true;
}

void CheckFile(const fs::path& root, const fs::path& relative, std::vector<std::string>& errors) {
    std::string name = relative.generic_string();
    if (name == "project.json") {
        platform::Result<platform::ProjectSettings> project =
            platform::ProjectSettings::Load(root / relative);
        if (!project) errors.push_back(project.ErrorMessage());
        return;
    }
    platform::Result<std::string> text = AssetDatabase::ReadFile(relative);
    if (!text) {
        errors.push_back(name + ": (file): " + text.ErrorMessage());
        return;
    }
    // A scratch scene that never runs: checking builds the trees but wakes nothing.
    platform::Scene scratch("Check", /*live=*/false);
    auto loaded = platform::ContentLoader::LoadFile(name, text.Value(), scratch);
    if (!loaded) errors.push_back(loaded.ErrorMessage());
}

}  // namespace

std::vector<std::string> ContentCheck::Run(const std::vector<fs::path>& paths) {
    std::vector<std::string> errors;
    for (const fs::path& given : paths) {
        std::error_code ec;
        fs::path path = fs::weakly_canonical(given, ec);
        if (ec || !fs::exists(path, ec)) {
            errors.push_back(given.string() + ": (file): no such file or folder");
            continue;
        }
        fs::path root = ContentRootOf(path);
        if (AssetDatabase::Root() != root) AssetDatabase::SetRoot(root);
        std::vector<fs::path> files;
        if (fs::is_directory(path, ec)) {
            for (auto it = fs::recursive_directory_iterator(path, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
                if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), root, ec));
        } else {
            files.push_back(fs::relative(path, root, ec));
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& relative : files) {
            if (IsNodeFile(root, relative)) {
                CheckFile(root, relative, errors);
            } else if (const auto* check =
                           platform::ContentChecks::FindFileCheck(relative.extension().string())) {
                // Asset files of other kinds (clips, controllers) load through their own readers.
                fs::path name = relative;
                platform::Result<void> checked = (*check)(name.replace_extension().generic_string());
                if (!checked) errors.push_back(checked.ErrorMessage());
            }
        }
    }
    return errors;
}

}  // namespace tools
