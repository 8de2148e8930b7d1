// Where the content folder is when nothing names one. The game must run from wherever it was built,
// installed or moved to, so the folder is found at run time from the executable's own place; no path
// is compiled in.
#pragma once

#include <filesystem>

namespace platform {

/// The first folder holding a project.json of: `content/` beside the running executable, the install
/// prefix's `share/limber/content` (the executable in `bin/`), then `content/` in one of the next three
/// folders up (test programs deep in a build folder, whose top links the source tree's content). Empty
/// when none is found.
std::filesystem::path DefaultContentFolder();

/// The folder holding the running executable; empty when the system cannot tell.
std::filesystem::path ExecutableFolder();

}  // namespace platform
