// limber-content check [paths]: loads every content file (default: the content folder) and prints each
// failure as "file: node path: message". Exit status 1 when any file fails, 2 on bad usage.
#include <cstdio>
#include <string_view>

#include "platform/assets/AssetDatabase.h"
#include "tools/limber-content/ContentCheck.h"

int main(int argc, char** argv) {
    if (argc < 2 || std::string_view(argv[1]) != "check") {
        std::fprintf(stderr, "usage: limber-content check [paths]\n");
        return 2;
    }
    std::vector<std::filesystem::path> paths;
    for (int i = 2; i < argc; ++i) paths.emplace_back(argv[i]);
    if (paths.empty()) paths.push_back(platform::AssetDatabase::Root());
    std::vector<std::string> errors = tools::ContentCheck::Run(paths);
    for (const std::string& error : errors) std::printf("%s\n", error.c_str());
    if (!errors.empty()) {
        std::fprintf(stderr, "%zu content file(s) failed\n", errors.size());
        return 1;
    }
    return 0;
}
