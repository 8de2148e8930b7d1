// Content by name: templates (node trees, loaded on first use and kept for the run), text resources and
// the assets later modules add (sprites, audio clips, fonts, curves) through typed loaders. Names are
// paths under the content folder without extension ("characters/Hero", "Data/countries"); a name can
// never reach outside that folder.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/assets/ProjectSettings.h"
#include "platform/core/Result.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace platform {

class AssetDatabase {
public:
    /// The content folder: DefaultContentFolder() (found from the executable's place) until SetRoot.
    static const std::filesystem::path& Root();
    /// Switches to another content folder: drops every cached template and asset, then reads that
    /// folder's project.json (layer names) when it has one.
    static void SetRoot(std::filesystem::path root);
    /// The content folder's project.json, read (and its layer names applied) on first use; null when
    /// the folder has none or it is bad (logged).
    static const ProjectSettings* Project();
    /// Drops every cached template and asset (the loaders stay).
    static void Clear();

    /// The file for `name` with `extension` (".json"), or an error when the name is not a plain relative
    /// path (empty, absolute, "..", "\\", control characters). The file need not exist.
    static Result<std::filesystem::path> PathOf(std::string_view name, std::string_view extension = "");

    /// Template by name, loaded from `name`.json on first use and cached. The tree lives in a store
    /// scene that never runs; copy it with Instantiate. Errors read "file: node path: message".
    static Result<Node*> LoadTemplate(std::string_view name);
    /// True when the template is already cached.
    static bool IsTemplateLoaded(std::string_view name);
    /// The scene that holds loaded templates (not live).
    static Scene& TemplateStore();

    /// A text resource: the file `name`, or `name`.txt. The library asks for packaged texts as
    /// "Data/" + name.
    static Result<std::string> LoadText(std::string_view name);
    /// Reads a whole content file by its path relative to the root: a regular file of at most
    /// kMaxFileBytes that, with every symlink resolved, lies inside the content folder. Errors name the
    /// relative path ("ui/x.png: is a directory, not a file").
    static Result<std::string> ReadFile(const std::filesystem::path& relativePath);
    /// ReadFile for asset `name` + `extension`, after the name passed PathOf's checks.
    static Result<std::string> ReadAsset(std::string_view name, std::string_view extension = "");
    /// The first `headBytes` bytes of asset `name` + `extension` with ReadAsset's checks, and the whole
    /// file's size in `fileBytes` (see CheckedFile::ReadHeadInside).
    static Result<std::string> ReadAssetHead(std::string_view name, std::string_view extension,
                                             std::size_t headBytes, std::size_t& fileBytes);
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    /// Registers how assets of type T are made from a name (a later module's sprite, clip, font or
    /// curve loader). A second call replaces the first.
    template <class T>
    static void SetLoader(std::function<Result<std::shared_ptr<T>>(std::string_view name)> loader) {
        SetLoader(typeid(T),
                  [loader = std::move(loader)](std::string_view name) -> Result<std::shared_ptr<void>> {
                      Result<std::shared_ptr<T>> made = loader(name);
                      if (!made) return Error{made.ErrorMessage()};
                      return std::shared_ptr<void>(std::move(made.Value()));
                  });
    }
    /// Asset of type T by name, made by its loader on first use and cached.
    template <class T>
    static Result<std::shared_ptr<T>> Load(std::string_view name) {
        Result<std::shared_ptr<void>> found = Load(typeid(T), name);
        if (!found) return Error{found.ErrorMessage()};
        return std::static_pointer_cast<T>(found.Value());
    }

private:
    using ErasedLoader = std::function<Result<std::shared_ptr<void>>(std::string_view)>;
    static void SetLoader(std::type_index type, ErasedLoader loader);
    static Result<std::shared_ptr<void>> Load(std::type_index type, std::string_view name);
};

}  // namespace platform
