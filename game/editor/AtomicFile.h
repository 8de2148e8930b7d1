// Writes a whole file so that it is either the old file or the new one, never a mix: the text goes to a
// temporary file beside it, is flushed to disk, and is renamed over the old one.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/core/Result.h"

namespace game {

/// Writes `text` to `path` as above; the file keeps its permissions (a new one gets rw-r--r--). On any
/// failure the old file is untouched and no temporary file is left.
platform::Result<void> WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

}  // namespace game
