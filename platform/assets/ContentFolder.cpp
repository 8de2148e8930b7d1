/*
 * Finds the executable's folder through the /proc/self/exe link, then probes places around it for
 * a project.json and returns the first hit; failed lookups give an empty path, not an exception.
 */
#include "platform/assets/ContentFolder.h"

#include <system_error>
#include <vector>

namespace platform {

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path DefaultContentFolder() {
    std::filesystem::path here = ExecutableFolder();
    if (here.empty()) return {};
    std::vector<std::filesystem::path> candidates = {here / "content",
                                                     here.parent_path() / "share" / "limber" / "content"};
    std::filesystem::path up = here;
    // From /a/b the loop adds /a/content and /content, then stops, because the root folder is its
    // own parent.
    for (int level = 0; level < 3 && up.has_parent_path() && up != up.parent_path(); ++level) {
        up = up.parent_path();
        candidates.push_back(up / "content");
    }
    std::error_code ec;
    for (const auto& candidate : candidates)
        if (std::filesystem::is_regular_file(candidate / "project.json", ec)) return candidate.lexically_normal();
    return {};
}

}  // namespace platform
