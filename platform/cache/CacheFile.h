// Files in the app's cache folder. A write goes to a temporary file in the same folder, is flushed to disk
// and renamed over the old file, so a crash or a full disk mid-write leaves the old file whole and never
// a truncated one that would win over the web. Names taken from addresses are reduced to safe names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace platform {

class CacheFile {
public:
    /// Longest name SafeName returns.
    static constexpr std::size_t kMaxNameLength = 100;

    /// Replaces (or creates) the file at `path` with `bytes`, atomically. The folder must exist; on any
    /// failure the old file is untouched and no temporary file is left behind.
    static Result<void> WriteAtomic(const std::string& path, std::string_view bytes);
    /// The whole regular file at `path`, at most `maxBytes`; an error when absent, not a regular file or
    /// larger.
    static Result<std::string> Read(const std::string& path, std::size_t maxBytes);
    /// True when `path` names a regular file (symlinks followed).
    static bool Exists(const std::string& path);
    /// Creates the folder that holds `path` (everything up to its last "/"), with missing parents; an
    /// existing folder is left as it is. A path without "/" needs no folder.
    static Result<void> CreateFolderFor(const std::string& path);

    /// A file name for `url` that stays inside any folder: its last path segment without query or
    /// fragment, each byte other than a letter, digit, '.', '-' or '_' made '_', no leading dot, at most
    /// kMaxNameLength characters. When any of that changed the segment (or it was empty), eight hex
    /// digits of a hash of the whole address go before the extension, so such names differ by address.
    static std::string SafeName(std::string_view url);
    /// `name` inside the app's temporary cache folder (Application::TemporaryCachePath()).
    static std::string PathInCache(std::string_view name);
};

}  // namespace platform
