/*
 * Finds content files below one root folder and keeps what has been loaded from them. Names are
 * checked by PathOf before a file is opened for them. Templates are built into a scene that is not
 * live and are cached by name, while other assets come from a loader registered per type and are
 * cached by type and name. All of it sits in one static State with no locking, and Clear or
 * SetRoot empties the caches.
 */
#include "platform/assets/AssetDatabase.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/assets/ContentFolder.h"
#include "platform/assets/ContentLoader.h"
#include "platform/assets/JsonDocument.h"
#include "platform/assets/ProjectSettings.h"
#include "platform/core/CheckedFile.h"
#include "platform/core/Log.h"
#include "platform/core/ShownText.h"

namespace platform {

namespace {

struct State {
    std::filesystem::path root = DefaultContentFolder();
    std::unique_ptr<Scene> store;
    // Points at nodes built in `store`, so entries must not outlive it. The transparent comparison
    // allows lookup by string_view without building a string.
    std::map<std::string, Node*, std::less<>> templates;
    std::vector<std::string> loading;  // templates being built, outermost first (cycle check)
    std::optional<ProjectSettings> project;
    std::map<std::type_index, std::function<Result<std::shared_ptr<void>>(std::string_view)>> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets;
    bool projectRead = false;
};

State& S() {
    static State state;
    return state;
}

void ReadProject() {
    State& s = S();
    // Set before anything can fail, so a missing or broken project file is not read and logged
    // again by each call to Project. SetRoot does read again.
    s.projectRead = true;
    s.project.reset();
    std::error_code ec;
    if (!std::filesystem::exists(s.root / "project.json", ec)) return;
    Result<std::string> text = AssetDatabase::ReadFile("project.json");
    if (!text) {
        LogError(text.ErrorMessage());
        return;
    }
    Result<ProjectSettings> loaded = ProjectSettings::Parse("project.json", text.Value());
    if (!loaded) {
        LogError(loaded.ErrorMessage());
        return;
    }
    s.project = std::move(loaded.Value());
    s.project->ApplyLayers();
}

// The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be negative there
// and fail the comparison with 0x20.
bool IsPlainChar(char c) {
    return static_cast<unsigned char>(c) >= 0x20 && c != '\\' && c != 0x7f;
}

}  // namespace

const std::filesystem::path& AssetDatabase::Root() {
    return S().root;
}

// Cached content belongs to the old root, so it is dropped before the root changes. ReadProject
// comes last because it reads through the new root.
void AssetDatabase::SetRoot(std::filesystem::path root) {
    Clear();
    S().root = std::move(root);
    ReadProject();
}

// Null when there is no project file or it could not be read. The pointer refers to the shared
// state, so it does not survive a later SetRoot.
const ProjectSettings* AssetDatabase::Project() {
    if (!S().projectRead) ReadProject();
    return S().project ? &*S().project : nullptr;
}

// Template pointers go before the store that holds their nodes, and pointers handed out by
// LoadTemplate are no longer valid afterwards. Assets still held elsewhere live on through their
// shared_ptr. Loaders and project settings stay.
void AssetDatabase::Clear() {
    State& s = S();
    s.templates.clear();
    s.assets.clear();
    s.store.reset();
}

Scene& AssetDatabase::TemplateStore() {
    State& s = S();
    if (!s.store) s.store = std::make_unique<Scene>("Templates", /*live=*/false);
    return *s.store;
}

Result<std::filesystem::path> AssetDatabase::PathOf(std::string_view name, std::string_view extension) {
    std::string shown = JsonDocument::Quote(name);  // a name from a file: never shown whole
    if (name.empty() || name.size() > 512) return Error{"bad asset name " + shown};
    if (name.front() == '/') return Error{"asset name " + shown + " must be relative to the content folder"};
    std::filesystem::path path = Root();
    std::size_t start = 0;
    // The test is <= so that a trailing slash is caught: "ui/" leaves start at 3, equal to its
    // size, and the empty last part is refused. For "ui/button" the last step puts start at 10,
    // past the size of 9, and the loop ends.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." ||
            !std::all_of(part.begin(), part.end(), IsPlainChar))
            return Error{"bad asset name " + shown};
        start = end + 1;
    }
    path /= std::string(name) + std::string(extension);
    return path;
}

Result<std::string> AssetDatabase::ReadFile(const std::filesystem::path& relativePath) {
    return CheckedFile::ReadInside(Root(), relativePath, kMaxFileBytes);
}

// PathOf serves only as the name check here. The read takes the relative name, because ReadFile
// applies the root itself.
Result<std::string> AssetDatabase::ReadAsset(std::string_view name, std::string_view extension) {
    Result<std::filesystem::path> path = PathOf(name, extension);
    if (!path) return Error{path.ErrorMessage()};
    return ReadFile(std::string(name) + std::string(extension));
}

Result<std::string> AssetDatabase::ReadAssetHead(std::string_view name, std::string_view extension,
                                                 std::size_t headBytes, std::size_t& fileBytes) {
    Result<std::filesystem::path> path = PathOf(name, extension);
    if (!path) return Error{path.ErrorMessage()};
    return CheckedFile::ReadHeadInside(Root(), std::string(name) + std::string(extension), kMaxFileBytes,
                                       headBytes, fileBytes);
}

bool AssetDatabase::IsTemplateLoaded(std::string_view name) {
    return S().templates.contains(name);
}

Result<Node*> AssetDatabase::LoadTemplate(std::string_view name) {
    State& s = S();
    // Only names that passed PathOf and were built get into the cache, so a hit needs no further
    // check.
    if (auto it = s.templates.find(name); it != s.templates.end()) return it->second;
    Result<std::filesystem::path> path = PathOf(name, ".json");
    if (!path) return Error{path.ErrorMessage()};
    // A template enters `templates` only once it is built, so one met again while loading shows up
    // here. If a uses b and b uses a, the message lists a -> b -> a.
    if (std::find(s.loading.begin(), s.loading.end(), name) != s.loading.end()) {
        std::string chain;
        for (const std::string& t : s.loading) chain += t + " -> ";
        return Error{"template cycle: " + chain + std::string(name)};
    }
    // Each nested template is a nested load on the stack: a long chain would exhaust it.
    if (s.loading.size() >= std::size_t(ContentLoader::kMaxTemplateNesting))
        return Error{"templates nest deeper than " + std::to_string(ContentLoader::kMaxTemplateNesting) +
                     " levels (from " + s.loading.front() + ")"};
    std::string file = std::string(name) + ".json";
    Result<std::string> text = ReadFile(file);
    if (!text) return Error{"missing template " + QuotedText(name) + " (" + text.ErrorMessage() + ")"};
    Scene& store = TemplateStore();
    // Pushed before the build so that nested loads see this name, and popped before the result is
    // examined so that a failed build does not leave it behind as a false cycle.
    s.loading.emplace_back(name);
    Result<Node*> built = ContentLoader::LoadTree(file, text.Value(), store);
    s.loading.pop_back();
    if (!built) return built;
    s.templates.emplace(std::string(name), built.Value());
    return built;
}

Result<std::string> AssetDatabase::LoadText(std::string_view name) {
    Result<std::filesystem::path> path = PathOf(name);
    if (!path) return Error{path.ErrorMessage()};
    std::error_code ec;
    std::string file(name);
    // The exact name wins: "notes/intro" is read as it stands if that is a regular file, otherwise
    // as "notes/intro.txt". Passing `ec` keeps the test from throwing.
    if (!std::filesystem::is_regular_file(path.Value(), ec)) file += ".txt";
    Result<std::string> text = ReadFile(file);
    if (!text) return Error{"missing text resource " + QuotedText(name)};
    return text;
}

void AssetDatabase::SetLoader(std::type_index type, ErasedLoader loader) {
    S().loaders[type] = std::move(loader);
}

// The type is part of the key, so one name can be cached once for each type. Failures and null
// results are not cached, and the next call runs the loader again.
Result<std::shared_ptr<void>> AssetDatabase::Load(std::type_index type, std::string_view name) {
    State& s = S();
    auto key = std::pair{type, std::string(name)};
    if (auto it = s.assets.find(key); it != s.assets.end()) return it->second;
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) return Error{"no loader for assets like " + QuotedText(name)};
    Result<std::filesystem::path> path = PathOf(name);
    if (!path) return Error{path.ErrorMessage()};
    Result<std::shared_ptr<void>> made = loader->second(name);
    if (!made) return made;
    if (!made.Value()) return Error{"missing asset " + QuotedText(name)};
    s.assets.emplace(std::move(key), made.Value());
    return made;
}

}  // namespace platform
