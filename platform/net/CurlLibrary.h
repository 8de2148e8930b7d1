// libcurl, which web requests map with the first request rather than at start-up (with its TLS, HTTP/2,
// LDAP and SSH libraries it is a few dozen libraries). The client's calls go through CurlEntryPoints.cpp.
#pragma once

#include "platform/library/LazyLibrary.h"

namespace platform {

/// The library, mapped by its first use (LazyLibrary::Open for its error).
LazyLibrary& CurlLibrary();

}  // namespace platform
