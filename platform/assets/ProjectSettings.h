// content/project.json: product name, layer table, tags, window defaults and publishing settings.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace platform {

struct ProjectSettings {
    std::string productName;
    std::string companyName;
    std::string version;
    /// Layer names by number; empty for unnamed layers.
    std::array<std::string, 32> layers;
    /// Tags nodes may carry besides "Untagged".
    std::vector<std::string> tags;
    int windowWidth = 540;
    int windowHeight = 960;
    /// Samples per pixel of the window's picture ("msaa" in the window block: 0 or 1 for none, up to
    /// 16); empty ("auto" or not given): the window decides by its renderer (GlWindow::Options).
    std::optional<int> windowMultisampling;
    int referenceWidth = 1080;
    int referenceHeight = 1920;
    int targetFrameRate = 60;
    /// Publishing values (bundle id, store ids, ...), as written.
    std::map<std::string, std::string> publishing;

    static constexpr std::size_t kMaxBytes = 1u << 20;

    /// Reads a project file's text; `file` names it in messages.
    static Result<ProjectSettings> Parse(std::string_view file, std::string_view text);
    /// Reads `path` (a regular file of at most kMaxBytes).
    static Result<ProjectSettings> Load(const std::filesystem::path& path);
    /// Puts the layer names into Layers.
    void ApplyLayers() const;
    bool HasTag(std::string_view tag) const;
};

}  // namespace platform
