// libjpeg-turbo, which decodes JPEG pictures (downloaded photos); mapped by the first JPEG decoded rather
// than at start-up. The decoder's calls go through JpegEntryPoints.cpp.
#pragma once

#include "platform/library/LazyLibrary.h"

namespace platform {

/// The library, mapped by its first use (LazyLibrary::Open for its error).
LazyLibrary& JpegLibrary();

}  // namespace platform
