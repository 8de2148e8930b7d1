#include "platform/library/LazyLibrary.h"

#include <dlfcn.h>

namespace platform {

Result<void> LazyLibrary::Open() {
    std::call_once(opened, [this] {
        // Never closed: these libraries keep threads and exit work of their own, and opening one again
        // would cost the same loading again. Local binding keeps their symbols from answering anyone
        // else's lookups (and from being taken for the entry points of the same names).
        handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            openFailure = std::string(soname) + ": cannot be loaded: " + (reason ? reason : "unknown reason");
            SetError(openFailure);
        }
    });
    if (!handle) return MakeError(openFailure);
    return {};
}

void* LazyLibrary::Symbol(const char* name) {
    if (!Open()) return nullptr;
    void* address = dlsym(handle, name);
    if (!address) SetError(std::string(soname) + ": has no " + name + " (too old a version)");
    return address;
}

bool LazyLibrary::IsMapped() const {
    // Asks the loader rather than our own handle, so a library mapped by someone else counts too.
    void* mapped = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    if (mapped) dlclose(mapped);
    return mapped != nullptr;
}

std::string LazyLibrary::Error() const {
    std::lock_guard lock(errorMutex);
    return error;
}

void LazyLibrary::SetError(std::string message) {
    std::lock_guard lock(errorMutex);
    error = std::move(message);
}

}  // namespace platform
