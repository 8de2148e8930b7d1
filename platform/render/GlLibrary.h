// libepoxy, through which the GL calls of Gl.h reach the current context's driver; mapped by the first
// window rather than at start-up.
#pragma once

#include "platform/library/LazyLibrary.h"

namespace platform {

/// The library; a window opens it first (LazyLibrary::Open) so that one that cannot be loaded is
/// reported by name.
LazyLibrary& GlLibrary();
/// The current context's OpenGL version times ten (33 for 3.3); 0 when the library cannot be opened.
int GlVersion();

}  // namespace platform
