// SDL and SDL_mixer, opened the first time the engine calls into them. A run that never opens a window,
// an audio device or a haptic device (headless runs, most tests, tools) then maps neither library nor the
// dozens they depend on (X11, Wayland, the audio servers, every sound codec), which is most of what the
// dynamic loader would otherwise do at start-up.
//
// The engine's modules call SDL as usual; the entry points they use are defined in SdlEntryPoints.cpp and
// forward to the library through this class. Where a library cannot be opened, each entry point fails the
// way SDL itself reports failure (-1, null, SDL_FALSE) and SDL_GetError() says which library and why.
#pragma once

#include <string>

namespace platform {

class SdlLibrary {
public:
    enum class Part {
        Core,   // libSDL2: video, events, audio, haptics
        Mixer,  // libSDL2_mixer (opens libSDL2 with it)
    };

    /// The address of `name` in the part's library, opening the library on first use; null when the
    /// library cannot be opened or has no such symbol (OpenError says which).
    static void* Symbol(Part part, const char* name);
    /// True once the part's library is mapped into the process.
    static bool IsOpen(Part part);
    /// Why the last open or lookup failed, naming the library; empty when none has failed.
    static std::string OpenError();
};

}  // namespace platform
