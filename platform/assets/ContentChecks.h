// Checks that other modules hang on content loading. A component check runs on every component a load
// has read, once the whole tree stands (an animation's tracks against the nodes below it); its error
// fails the load. A file check lets `limber-content check` test asset files that are not node trees
// ("animations/Fade.clip").
#pragma once

#include <functional>
#include <string_view>

#include "platform/core/Result.h"

namespace platform {

class Component;

class ContentChecks {
public:
    /// Returns an error for a component that cannot work; ignores components of other types.
    using ComponentCheck = std::function<Result<void>(Component& component)>;
    /// Loads the asset `name` (its path under the content folder without the extension).
    using FileCheck = std::function<Result<void>(std::string_view name)>;

    static void AddComponentCheck(ComponentCheck check);
    /// Every component check on `component`; the first error.
    static Result<void> CheckComponent(Component& component);

    /// Registers (or replaces) the check for files ending in `extension` (".clip").
    static void SetFileCheck(std::string_view extension, FileCheck check);
    /// The check for `extension`, or null.
    static const FileCheck* FindFileCheck(std::string_view extension);
};

}  // namespace platform
