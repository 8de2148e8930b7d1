// Bounds on one web request: how long it may take and how much it may bring back.
#pragma once

#include <cstddef>

namespace platform {

struct WebRequestLimits {
    static constexpr std::size_t kTextBodyBytes = std::size_t(1) << 20;
    static constexpr std::size_t kImageBodyBytes = std::size_t(8) << 20;
    static constexpr std::size_t kVideoBodyBytes = std::size_t(64) << 20;

    /// Seconds of real time to open the connection (name lookup and TLS handshake included).
    float connectTimeoutSeconds = 15;
    /// Seconds of real time for the whole transfer, redirects included; a stalled server fails here.
    float totalTimeoutSeconds = 60;
    /// Largest body accepted, in bytes; a longer one fails the request and is dropped.
    std::size_t maxBodyBytes = kTextBodyBytes;
    /// Redirects followed (0 to 5); one more fails the request.
    int maxRedirects = 5;

    static WebRequestLimits Text() { return {}; }
    static WebRequestLimits Image() { return {15, 120, kImageBodyBytes, 5}; }
    static WebRequestLimits Video() { return {15, 600, kVideoBodyBytes, 5}; }
};

}  // namespace platform
