// FFmpeg's libraries (formats, codecs, scaling, utilities), which the video player maps when it opens its
// first clip rather than at start-up: with the codecs, network protocols and devices they depend on they
// are well over a hundred libraries, most of what a start would otherwise load. The player's calls go
// through FfmpegEntryPoints.cpp.
#pragma once

#include <array>

#include "platform/core/Result.h"
#include "platform/library/LazyLibrary.h"

namespace platform {

/// Maps the four libraries (a call once they are mapped costs a lookup); an error naming the first that
/// cannot be loaded.
Result<void> OpenFfmpegLibraries();
/// The four libraries, for checks that a run left them unmapped.
std::array<LazyLibrary*, 4> FfmpegLibraries();

}  // namespace platform
