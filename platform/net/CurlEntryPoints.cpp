// The libcurl functions the web client calls, each forwarding to the library, mapped on first use.
#include <curl/curl.h>

#include <cstdarg>

#include "platform/library/EntryPoint.h"
#include "platform/net/CurlLibrary.h"

namespace platform {

LazyLibrary& CurlLibrary() {
    // Its run-time name has stayed the same since curl 7.16.
    static LazyLibrary library("libcurl.so.4");
    return library;
}

}  // namespace platform

using platform::CurlLibrary;
using platform::detail::ResolveEntry;

// The options and queries take one value after the name, whose type the name's range gives; each is
// passed on as the type curl itself reads for it. The name is an int-sized enumeration, which variadic
// calls pass unchanged (clang's warning is about enumerations in general), as curl's own definition
// of these functions takes it.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif
extern "C" CURLcode(curl_easy_setopt)(CURL* curl, CURLoption option, ...) {
    using Fn = decltype(&::curl_easy_setopt);
    static const Fn real = ResolveEntry<Fn>(CurlLibrary(), "curl_easy_setopt");
    if (!real) return CURLE_FAILED_INIT;
    va_list values;
    va_start(values, option);
    CURLcode code;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        code = real(curl, option, va_arg(values, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        code = real(curl, option, va_arg(values, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        code = real(curl, option, va_arg(values, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        code = real(curl, option, va_arg(values, curl_off_t));
    else
        code = real(curl, option, va_arg(values, void*));
    va_end(values);
    return code;
}

extern "C" CURLcode(curl_easy_getinfo)(CURL* curl, CURLINFO info, ...) {
    using Fn = decltype(&::curl_easy_getinfo);
    static const Fn real = ResolveEntry<Fn>(CurlLibrary(), "curl_easy_getinfo");
    if (!real) return CURLE_FAILED_INIT;
    // Every query writes through a pointer to the caller's value.
    va_list values;
    va_start(values, info);
    CURLcode code = real(curl, info, va_arg(values, void*));
    va_end(values);
    return code;
}

// clang-format off
LIMBER_ENTRY_POINT_OR(CurlLibrary(), curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
LIMBER_ENTRY_POINT(CurlLibrary(), curl_easy_init, (void), ())
LIMBER_ENTRY_POINT(CurlLibrary(), curl_easy_cleanup, (CURL* curl), (curl))
LIMBER_ENTRY_POINT_OR(CurlLibrary(), curl_easy_strerror, (CURLcode code), (code), "libcurl cannot be loaded")
LIMBER_ENTRY_POINT(CurlLibrary(), curl_multi_init, (void), ())
LIMBER_ENTRY_POINT_OR(CurlLibrary(), curl_multi_cleanup, (CURLM* multi), (multi), CURLM_INTERNAL_ERROR)
LIMBER_ENTRY_POINT_OR(CurlLibrary(), curl_multi_add_handle, (CURLM* multi, CURL* easy), (multi, easy),
                      CURLM_INTERNAL_ERROR)
LIMBER_ENTRY_POINT_OR(CurlLibrary(), curl_multi_remove_handle, (CURLM* multi, CURL* easy), (multi, easy),
                      CURLM_INTERNAL_ERROR)
LIMBER_ENTRY_POINT_OR(CurlLibrary(), curl_multi_perform, (CURLM* multi, int* running), (multi, running),
                      CURLM_INTERNAL_ERROR)
LIMBER_ENTRY_POINT(CurlLibrary(), curl_multi_info_read, (CURLM* multi, int* queued), (multi, queued))
LIMBER_ENTRY_POINT_OR(CurlLibrary(), curl_multi_poll,
                      (CURLM* multi, struct curl_waitfd extra_fds[], unsigned int extra_nfds, int timeout_ms,
                       int* ret),
                      (multi, extra_fds, extra_nfds, timeout_ms, ret), CURLM_INTERNAL_ERROR)
// clang-format on
