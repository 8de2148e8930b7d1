// The SDL and SDL_mixer functions the engine calls, each forwarding to the library SdlLibrary opens on
// first use. A function missing here shows up as an undefined symbol when an executable is linked: add
// it to the table below with the library's own signature.
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <type_traits>

#include "platform/library/EntryPoint.h"
#include "platform/sdl/SdlLibrary.h"

namespace {

using platform::SdlLibrary;

template <class F>
F Resolve(SdlLibrary::Part part, const char* name) {
    return reinterpret_cast<F>(SdlLibrary::Symbol(part, name));
}

// SDL's own failure value for a function of that result type: -1 for a status, null for a handle,
// SDL_FALSE for a yes or no, 0 for an id.
template <class R>
R Failed(SdlLibrary::Part part) {
    // The mixer reports its errors through SDL's error text; where only the mixer is missing, put the
    // reason there.
    if (part == SdlLibrary::Part::Mixer && SdlLibrary::IsOpen(SdlLibrary::Part::Core))
        if (auto setError = Resolve<int (*)(const char*, ...)>(SdlLibrary::Part::Core, "SDL_SetError"))
            setError("%s", SdlLibrary::OpenError().c_str());
    if constexpr (std::is_enum_v<R>)
        return R{};
    else
        return platform::detail::FailedCall<R>();
}

}  // namespace

#define LIMBER_SDL_ENTRY(part, name, params, args)                                              \
    extern "C" platform::detail::ReturnOf<decltype(&::name)>::type name params {                \
        using Fn = decltype(&::name);                                                           \
        static const Fn real = Resolve<Fn>(SdlLibrary::Part::part, #name);                      \
        if (!real) return Failed<platform::detail::ReturnOf<Fn>::type>(SdlLibrary::Part::part); \
        return real args;                                                                       \
    }

// Where libSDL2 itself cannot be opened there is no SDL error text to read: the reason is given instead.
extern "C" const char* SDL_GetError(void) {
    static const auto real = Resolve<decltype(&::SDL_GetError)>(SdlLibrary::Part::Core, "SDL_GetError");
    if (real) return real();
    thread_local std::string reason;
    reason = SdlLibrary::OpenError();
    return reason.c_str();
}

// clang-format off
LIMBER_SDL_ENTRY(Core, SDL_InitSubSystem, (Uint32 flags), (flags))
LIMBER_SDL_ENTRY(Core, SDL_QuitSubSystem, (Uint32 flags), (flags))
LIMBER_SDL_ENTRY(Core, SDL_SetHint, (const char* name, const char* value), (name, value))
LIMBER_SDL_ENTRY(Core, SDL_GetHint, (const char* name), (name))
LIMBER_SDL_ENTRY(Core, SDL_SetHintWithPriority, (const char* name, const char* value, SDL_HintPriority priority),
                 (name, value, priority))
LIMBER_SDL_ENTRY(Core, SDL_GetCurrentVideoDriver, (void), ())
LIMBER_SDL_ENTRY(Core, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))
LIMBER_SDL_ENTRY(Core, SDL_GetDisplayDPI, (int displayIndex, float* ddpi, float* hdpi, float* vdpi),
                 (displayIndex, ddpi, hdpi, vdpi))
LIMBER_SDL_ENTRY(Core, SDL_GetDesktopDisplayMode, (int displayIndex, SDL_DisplayMode* mode), (displayIndex, mode))
LIMBER_SDL_ENTRY(Core, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                 (title, x, y, w, h, flags))
LIMBER_SDL_ENTRY(Core, SDL_DestroyWindow, (SDL_Window* window), (window))
LIMBER_SDL_ENTRY(Core, SDL_ShowWindow, (SDL_Window* window), (window))
LIMBER_SDL_ENTRY(Core, SDL_GetWindowSize, (SDL_Window* window, int* w, int* h), (window, w, h))
LIMBER_SDL_ENTRY(Core, SDL_GetWindowID, (SDL_Window* window), (window))
LIMBER_SDL_ENTRY(Core, SDL_GetWindowDisplayIndex, (SDL_Window* window), (window))
LIMBER_SDL_ENTRY(Core, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
LIMBER_SDL_ENTRY(Core, SDL_GL_CreateContext, (SDL_Window* window), (window))
LIMBER_SDL_ENTRY(Core, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
LIMBER_SDL_ENTRY(Core, SDL_GL_MakeCurrent, (SDL_Window* window, SDL_GLContext context), (window, context))
LIMBER_SDL_ENTRY(Core, SDL_GL_GetDrawableSize, (SDL_Window* window, int* w, int* h), (window, w, h))
LIMBER_SDL_ENTRY(Core, SDL_GL_SetSwapInterval, (int interval), (interval))
LIMBER_SDL_ENTRY(Core, SDL_GL_SwapWindow, (SDL_Window* window), (window))
LIMBER_SDL_ENTRY(Core, SDL_PollEvent, (SDL_Event* event), (event))
LIMBER_SDL_ENTRY(Core, SDL_PushEvent, (SDL_Event* event), (event))
LIMBER_SDL_ENTRY(Core, SDL_FlushEvents, (Uint32 minType, Uint32 maxType), (minType, maxType))
LIMBER_SDL_ENTRY(Core, SDL_IsScreenSaverEnabled, (void), ())
LIMBER_SDL_ENTRY(Core, SDL_EnableScreenSaver, (void), ())
LIMBER_SDL_ENTRY(Core, SDL_DisableScreenSaver, (void), ())
LIMBER_SDL_ENTRY(Core, SDL_RWFromConstMem, (const void* mem, int size), (mem, size))
LIMBER_SDL_ENTRY(Core, SDL_NumHaptics, (void), ())
LIMBER_SDL_ENTRY(Core, SDL_HapticOpen, (int deviceIndex), (deviceIndex))
LIMBER_SDL_ENTRY(Core, SDL_HapticClose, (SDL_Haptic* haptic), (haptic))
LIMBER_SDL_ENTRY(Core, SDL_HapticRumbleInit, (SDL_Haptic* haptic), (haptic))
LIMBER_SDL_ENTRY(Core, SDL_HapticRumblePlay, (SDL_Haptic* haptic, float strength, Uint32 length),
                 (haptic, strength, length))

LIMBER_SDL_ENTRY(Mixer, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
                 (frequency, format, channels, chunksize))
LIMBER_SDL_ENTRY(Mixer, Mix_CloseAudio, (void), ())
LIMBER_SDL_ENTRY(Mixer, Mix_AllocateChannels, (int numchans), (numchans))
LIMBER_SDL_ENTRY(Mixer, Mix_LoadWAV_RW, (SDL_RWops* src, int freesrc), (src, freesrc))
LIMBER_SDL_ENTRY(Mixer, Mix_FreeChunk, (Mix_Chunk* chunk), (chunk))
LIMBER_SDL_ENTRY(Mixer, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops))
LIMBER_SDL_ENTRY(Mixer, Mix_HaltChannel, (int channel), (channel))
LIMBER_SDL_ENTRY(Mixer, Mix_Volume, (int channel, int volume), (channel, volume))
// clang-format on
