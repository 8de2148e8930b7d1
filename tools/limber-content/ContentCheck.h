// Loads content files the way the game does and reports every file that fails.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

class ContentCheck {
public:
    /// Checks the content files at `paths` (files, or folders searched recursively): node files load as
    /// the game loads them (and every template they name, even those the game reads only when first
    /// used), pictures with their sprite lists and fonts load through their loaders, and a
    /// folder named like a content file ("x.json") is reported. Each path's content root is the nearest
    /// folder at or above it holding project.json. Returns one line per failing file, "file: node path:
    /// message"; empty when all load.
    static std::vector<std::string> Run(const std::vector<std::filesystem::path>& paths);
};

}  // namespace tools
