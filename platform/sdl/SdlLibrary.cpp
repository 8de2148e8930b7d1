#include "platform/sdl/SdlLibrary.h"

#include "platform/library/LazyLibrary.h"

namespace platform {

namespace {

// The libraries' run-time names (their ABI versions), as the link step would have recorded them.
LazyLibrary& LibraryOf(SdlLibrary::Part part) {
    static LazyLibrary core("libSDL2-2.0.so.0");
    static LazyLibrary mixer("libSDL2_mixer-2.0.so.0");
    return part == SdlLibrary::Part::Core ? core : mixer;
}

}  // namespace

void* SdlLibrary::Symbol(Part part, const char* name) {
    return LibraryOf(part).Symbol(name);
}

bool SdlLibrary::IsOpen(Part part) {
    return LibraryOf(part).IsMapped();
}

std::string SdlLibrary::OpenError() {
    std::string core = LibraryOf(Part::Core).Error();
    std::string mixer = LibraryOf(Part::Mixer).Error();
    if (core.empty() || mixer.empty()) return core + mixer;
    return core + "; " + mixer;
}

}  // namespace platform
