// The one way outside files are read whole: only regular files (never a directory, pipe or device), at
// most a given number of bytes, and, for content, only files that stay inside their folder once every
// symlink is resolved. Nothing here throws; every refusal is an error that names the file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/MappedFile.h"
#include "platform/core/Result.h"

namespace platform {

class CheckedFile {
public:
    /// The bytes of the regular file at `path` (symlinks followed), at most `maxBytes` of them. Errors
    /// begin with `shown` (the path when empty).
    static Result<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes,
                                    std::string_view shown = {});
    /// Like Read, but maps the file read-only instead of copying it (see MappedFile): for large
    /// installed files that are only partly used.
    static Result<MappedFile> Map(const std::filesystem::path& path, std::size_t maxBytes,
                                  std::string_view shown = {});
    /// Like Read, for `relative` under `root`: refused unless the file, with every symlink on the way
    /// resolved, lies inside `root` (itself resolved). Errors begin with `relative`.
    static Result<std::string> ReadInside(const std::filesystem::path& root,
                                          const std::filesystem::path& relative, std::size_t maxBytes);
    /// The first `headBytes` bytes of what ReadInside would read (all of a shorter file), with the same
    /// checks; `fileBytes` gets the whole file's size. For a header that says what the rest holds.
    static Result<std::string> ReadHeadInside(const std::filesystem::path& root,
                                              const std::filesystem::path& relative, std::size_t maxBytes,
                                              std::size_t headBytes, std::size_t& fileBytes);
    /// Appends `line` (a newline is added if it has none) to the regular file at `path`, made if missing,
    /// with one write: a write cut short (a full disk, a file-size limit) is taken back, and a last line
    /// left unended by an earlier cut is ended first, so every line stands on its own. A pipe or device
    /// is refused without waiting on it. Errors begin with `shown` (the path when empty).
    static Result<void> AppendLine(const std::filesystem::path& path, std::string_view line,
                                   std::string_view shown = {});
    /// A write past the process's file-size limit fails as a write instead of ending the process
    /// (the signal is ignored); every writer of files calls this first. Safe to call often.
    static void IgnoreFileSizeSignal();
    /// True when `path`, fully resolved, lies inside `root`, fully resolved (false when either is missing).
    static bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path);
};

}  // namespace platform
