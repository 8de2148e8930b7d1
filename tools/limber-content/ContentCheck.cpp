#include "tools/limber-content/ContentCheck.h"

#include <algorithm>
#include <system_error>

#include "game/play/PlayScript.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentChecks.h"
#include "platform/assets/ContentLoader.h"
#include "platform/assets/ProjectSettings.h"
#include "platform/assets/TemplateRef.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Font.h"
#include "platform/ui/SpriteAtlas.h"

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

/// A stage's proof ("stages/NN-name.proof.json") is a play script, not a node file.
bool IsProof(const fs::path& relative) {
    return relative.filename().string().ends_with(".proof.json");
}

void CheckProof(const fs::path& relative, std::vector<std::string>& errors) {
    std::string name = relative.generic_string();
    platform::Result<std::string> text = AssetDatabase::ReadFile(relative);
    if (!text) {
        errors.push_back(name + ": (file): " + text.ErrorMessage());
        return;
    }
    auto script = game::PlayScript::Parse(name, text.Value());
    if (!script) errors.push_back(script.ErrorMessage());
}

/// Node files are the .json files outside Data/ (text resources) that do not describe another asset
/// of the same name (a sprite atlas's list beside its image).
bool IsNodeFile(const fs::path& root, const fs::path& relative) {
    if (relative.extension() != ".json" || IsProof(relative)) return false;
    auto first = relative.begin();
    if (first == relative.end() || *first == "Data") return false;
    std::error_code ec;
    fs::path stem = (root / relative).replace_extension();
    for (const auto& entry : fs::directory_iterator((root / relative).parent_path(), ec))
        if (entry.path().stem() == stem.filename() && entry.path().extension() != ".json") return false;
    return true;
}

/// Pictures (with the sprite list beside them, if any) and fonts load through the game's own loaders,
/// so one that no content file names yet is checked too.
void CheckAsset(const fs::path& relative, std::vector<std::string>& errors) {
    std::string name = relative.generic_string();
    std::string asset = fs::path(relative).replace_extension().generic_string();
    std::string error;
    if (relative.extension() == ".png") {
        auto atlas = AssetDatabase::Load<platform::SpriteAtlas>(asset);
        if (!atlas) error = atlas.ErrorMessage();
        // The game decodes a picture's pixels when first drawn; a check decodes them now.
        else if (auto texture = atlas.Value()->LoadTexture(); !texture)
            error = texture.ErrorMessage();
    } else if (relative.extension() == ".ttf") {
        auto font = AssetDatabase::Load<platform::Font>(asset);
        if (!font) error = font.ErrorMessage();
    }
    if (error.empty()) return;
    // The loaders name the file they read (the picture, or the sprite list beside it) themselves.
    errors.push_back(error.rfind(asset + ".", 0) == 0 ? error : name + ": (file): " + error);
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
    // The game reads a template reference (a stage in the stage list) when it is first played; a check
    // reads every one now, so a bad one fails the file that names it.
    struct LoadWhenRead {
        bool was = platform::TemplateRefBase::LoadsWhenRead();
        LoadWhenRead() { platform::TemplateRefBase::SetLoadWhenRead(true); }
        ~LoadWhenRead() { platform::TemplateRefBase::SetLoadWhenRead(was); }
    } loadWhenRead;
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
        std::vector<std::string> folders;  // named like content files: a file was surely meant
        if (fs::is_directory(path, ec)) {
            if (path.extension() == ".json") folders.push_back(fs::relative(path, root, ec).generic_string());
            for (auto it = fs::recursive_directory_iterator(path, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                if (it->is_regular_file(ec))
                    files.push_back(fs::relative(it->path(), root, ec));
                else if (it->is_directory(ec) && it->path().extension() == ".json")
                    folders.push_back(fs::relative(it->path(), root, ec).generic_string());
            }
        } else {
            files.push_back(fs::relative(path, root, ec));
        }
        std::sort(files.begin(), files.end());
        std::sort(folders.begin(), folders.end());
        for (const std::string& folder : folders)
            errors.push_back(folder + ": (file): a folder, where a content file of that name is expected");
        for (const fs::path& relative : files) {
            if (IsProof(relative)) {
                CheckProof(relative, errors);
            } else if (IsNodeFile(root, relative)) {
                CheckFile(root, relative, errors);
            } else if (const auto* check =
                           platform::ContentChecks::FindFileCheck(relative.extension().string())) {
                // Asset files of other kinds (clips, controllers) load through their own readers.
                fs::path name = relative;
                platform::Result<void> checked = (*check)(name.replace_extension().generic_string());
                if (!checked) errors.push_back(checked.ErrorMessage());
            } else {
                CheckAsset(relative, errors);
            }
        }
    }
    return errors;
}

}  // namespace tools
