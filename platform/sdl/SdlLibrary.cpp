#include "platform/sdl/SdlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {

namespace {

// The libraries' run-time names (their ABI versions), as the link step would have recorded them.
constexpr const char* kCoreSoname = "libSDL2-2.0.so.0";
constexpr const char* kMixerSoname = "libSDL2_mixer-2.0.so.0";

struct Library {
    explicit Library(const char* soname) : soname(soname) {}
    const char* soname;
    std::once_flag opened;
    void* handle = nullptr;
};

struct State {
    Library core{kCoreSoname};
    Library mixer{kMixerSoname};
    std::mutex errorMutex;
    std::string error;
};

State& TheState() {
    static State state;
    return state;
}

Library& LibraryOf(SdlLibrary::Part part) {
    State& state = TheState();
    return part == SdlLibrary::Part::Core ? state.core : state.mixer;
}

void SetError(std::string message) {
    State& state = TheState();
    std::lock_guard lock(state.errorMutex);
    state.error = std::move(message);
}

void* Opened(Library& library) {
    std::call_once(library.opened, [&library] {
        // Never closed: SDL keeps threads and atexit work of its own, and a second open would cost the
        // same start-up again. Local binding keeps its symbols from answering anyone else's lookups.
        library.handle = dlopen(library.soname, RTLD_NOW | RTLD_LOCAL);
        if (!library.handle) {
            const char* reason = dlerror();
            SetError(std::string(library.soname) +
                     ": cannot be loaded: " + (reason ? reason : "unknown reason"));
        }
    });
    return library.handle;
}

}  // namespace

void* SdlLibrary::Symbol(Part part, const char* name) {
    Library& library = LibraryOf(part);
    void* handle = Opened(library);
    if (!handle) return nullptr;
    void* address = dlsym(handle, name);
    if (!address) SetError(std::string(library.soname) + ": has no " + name + " (too old a version)");
    return address;
}

bool SdlLibrary::IsOpen(Part part) {
    const char* soname = LibraryOf(part).soname;
    // Asks the loader rather than our own flag, so a library mapped by someone else counts too.
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

std::string SdlLibrary::OpenError() {
    State& state = TheState();
    std::lock_guard lock(state.errorMutex);
    return state.error;
}

}  // namespace platform
