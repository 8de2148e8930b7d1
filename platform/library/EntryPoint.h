// Entry-point tables for libraries opened on first use (LazyLibrary.h). A module's table defines, for each
// function the module calls, a function of the library's own name and signature that forwards to the
// library, so callers are written as for a linked library. A function missing from a table shows up as an
// undefined symbol when an executable is linked: add it with the library's own signature.
//
// Where the library cannot be opened an entry point returns FailedCall's value; a caller that must say
// why opens the library first and reports its error.
#pragma once

#include <type_traits>

#include "platform/library/LazyLibrary.h"

namespace platform::detail {

template <class F>
struct ReturnOf;
template <class R, class... A>
struct ReturnOf<R (*)(A...)> {
    using type = R;
};

template <class F>
F ResolveEntry(LazyLibrary& library, const char* name) {
    return reinterpret_cast<F>(library.Symbol(name));
}

/// The usual failure value for a result of type R: null for a handle, -1 for a signed status, zero
/// otherwise. An enumeration's failure is the library's own (its zero is often success): a table names it
/// with LIMBER_ENTRY_POINT_OR.
template <class R>
R FailedCall() {
    static_assert(!std::is_enum_v<R>, "name this library's failure value with LIMBER_ENTRY_POINT_OR");
    if constexpr (std::is_void_v<R>)
        return;
    else if constexpr (std::is_pointer_v<R>)
        return nullptr;
    else if constexpr (std::is_integral_v<R> && std::is_signed_v<R>)
        return -1;
    else
        return R{};
}

}  // namespace platform::detail

/// Defines `name` (declared by the library's header) to forward to the symbol of that name in `library`
/// (an expression giving a LazyLibrary&), resolved on the first call; `failed` is returned where it cannot
/// be.
#define LIMBER_ENTRY_POINT_OR(library, name, params, args, failed)                   \
    extern "C" ::platform::detail::ReturnOf<decltype(&::name)>::type name params {   \
        using Fn = decltype(&::name);                                                \
        static const Fn real = ::platform::detail::ResolveEntry<Fn>(library, #name); \
        if (!real) return failed;                                                    \
        return real args;                                                            \
    }

/// LIMBER_ENTRY_POINT_OR with the usual failure value (FailedCall).
#define LIMBER_ENTRY_POINT(library, name, params, args) \
    LIMBER_ENTRY_POINT_OR(library, name, params, args,  \
                          ::platform::detail::FailedCall<::platform::detail::ReturnOf<Fn>::type>())
