// A shared library the process maps the first time one of its functions is needed. The executable records
// no dependency on it, so a run that never needs it (headless runs, most tests, the tools) never pays the
// dynamic loader for it nor for the dozens of libraries it brings along.
//
// A module calls such a library as usual: an entry-point table in the module (EntryPoint.h) defines each
// function it calls under the library's own name and forwards it here.
#pragma once

#include <mutex>
#include <string>

#include "platform/core/Result.h"

namespace platform {

class LazyLibrary {
public:
    /// `soname`: the library's run-time name with its ABI version ("libcurl.so.4"), as a link step would
    /// record it; the text must outlive the object (a literal).
    constexpr explicit LazyLibrary(const char* soname) : soname(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    /// Maps the library on the first call (later calls only report); an error "SONAME: cannot be loaded:
    /// reason" when it cannot be.
    Result<void> Open();
    /// The address of `name`, mapping the library first; null when it cannot be mapped or has no such
    /// symbol (Error says which).
    void* Symbol(const char* name);
    /// True once the library is mapped into the process, by Open or by anyone else.
    bool IsMapped() const;
    /// Why the last open or lookup failed, naming the library; empty when none has failed.
    std::string Error() const;
    const char* Soname() const { return soname; }

private:
    void SetError(std::string message);

    const char* soname;
    std::once_flag opened;
    void* handle = nullptr;   // written once, inside `opened`
    std::string openFailure;  // likewise
    mutable std::mutex errorMutex;
    std::string error;
};

}  // namespace platform
