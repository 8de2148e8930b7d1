/*
 * Puts the level editor over a scene that is already loaded. Open resolves the name from --edit to
 * a path, gets the stage's text from that file or from a plain stage of the chosen kind, and only
 * then adds the editor bar, so a bad name or an unreadable file leaves the scene untouched. The
 * bar's StageEditor receives the path, text, stage number and, for some runs, the figures in one
 * session.
 */
#include "app/limber/EditorLaunch.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/limber/CommandLine.h"
#include "game/editor/StageEditor.h"
#include "game/editor/StageFigures.h"
#include "game/editor/StageFile.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/CheckedFile.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace limber {

namespace fs = std::filesystem;
using platform::MakeError;

fs::path EditorLaunch::Resolve(const std::string& name, bool newStage) {
    std::error_code ec;
    fs::path given(name);
    fs::path folder = given.parent_path().empty() ? fs::path(".") : given.parent_path();
    // A new stage stays at the path as given when its folder exists, unless the content folder
    // already has a file of that name. Then the content path is returned, and Open refuses it as
    // existing.
    if (fs::is_regular_file(given, ec) || given.is_absolute() ||
        (newStage && fs::is_directory(folder, ec) &&
         !fs::exists(platform::AssetDatabase::Root() / given, ec)))
        return given;
    return platform::AssetDatabase::Root() / given;
}

int EditorLaunch::StageNumber(const fs::path& file) {
    std::vector<std::string> names{file.filename().string()};
    std::error_code ec;
    // A folder that cannot be opened gives an empty loop, and the number is then 1.
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
        std::string n = entry.path().filename().string();
        if (entry.path().extension() == ".json" && n.find(".proof.") == std::string::npos &&
            std::find(names.begin(), names.end(), n) == names.end())
            names.push_back(n);
    }
    // Names sort as text, so "10-a.json" comes before "9-b.json". With 01-a.json and 02-b.json in
    // the folder, a new 03-c.json sits at index 2 and gets number 3; the search finds it, though
    // not yet on disk, because names began with it.
    std::sort(names.begin(), names.end());
    return int(std::find(names.begin(), names.end(), file.filename().string()) - names.begin()) + 1;
}

platform::Result<void> EditorLaunch::Open(const CommandLine& cl, platform::Scene& scene) {
    fs::path file = Resolve(cl.edit, cl.newStage);
    std::error_code ec;
    if (file.extension() != ".json") return MakeError("--edit " + cl.edit + ": a stage file ends in .json");
    std::string text;
    if (cl.newStage) {
        // A new stage never replaces a file; the designer opens an existing one without --new.
        if (fs::exists(file, ec))
            return MakeError("--edit " + file.string() + ": exists already (open it without --new)");
        auto plain = platform::AssetDatabase::ReadFile(fs::path("editor/plain") / (cl.kind + ".json"));
        if (!plain) return MakeError("--kind " + cl.kind + ": " + plain.ErrorMessage());
        text = std::move(plain).Value();
    } else {
        auto read = platform::CheckedFile::Read(file, game::StageFile::kMaxBytes);
        if (!read) return MakeError("--edit " + read.ErrorMessage());
        text = std::move(read).Value();
    }

    auto bar = platform::AssetDatabase::LoadTemplate("editor/EditorBar");
    if (!bar) return MakeError(bar.ErrorMessage());
    platform::Node& made = platform::Instantiate(*bar.Value(), scene);
    auto* editor = made.GetComponent<game::StageEditor>();
    // The bar is in the scene by now and is not taken out again; main ends the program on this
    // error.
    if (!editor) return MakeError("editor/EditorBar: no StageEditor on its root");

    game::StageEditor::Session session;
    session.file = file;
    session.text = std::move(text);
    session.stageNumber = StageNumber(file);
    // The figures come from the stage tool beside this program, for a stage the game plays (one in
    // the content folder's stages); a headless run (a test) measures nothing.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    fs::path tool = self.parent_path() / "limber-stage";
    // equivalent compares the folders themselves, not their spelling, so a relative path or a link
    // to stages also counts. If either folder is missing the result is false.
    bool played = fs::equivalent(file.parent_path(), platform::AssetDatabase::Root() / "stages", ec);
    if (!cl.headless && played && fs::is_regular_file(tool, ec)) {
        game::StageFigures::Options options;
        options.limber = self;
        options.stageTool = tool;
        options.stageName = file.stem().string();
        options.stageNumber = session.stageNumber;
        session.figures = std::make_shared<game::StageFigures>(options);
    }
    return editor->Open(std::move(session));
}

}  // namespace limber
