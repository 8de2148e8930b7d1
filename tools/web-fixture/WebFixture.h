// A web server on the loopback interface for tests and local play: serves a folder (and bodies set in
// code) over HTTP on 127.0.0.1 and a free port, and can be told, per path, to misbehave in the ways real
// servers do. Requests are handled on the server's own threads; every call here is thread-safe.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace tools {

enum class WebFault {
    None,
    NotFound,      // answers 404
    ServerError,   // answers 500
    ResetMidBody,  // sends half the body, then resets the connection
    ShortBody,     // announces the whole length, sends half the body and closes
    Stall,         // sends half the body, then nothing until the server stops
    Drip,          // sends the whole body, a few bytes every dripInterval
    RedirectLoop   // redirects the path to itself
};

/// PEM files of a certificate and its private key, for a fixture that speaks HTTPS.
struct WebFixtureTls {
    std::string certificateFile;
    std::string privateKeyFile;
};

class WebFixture {
public:
    /// Serves the files under `root` (may be empty: only bodies set with SetBody).
    explicit WebFixture(std::filesystem::path root = {});
    /// The same over HTTPS with the given certificate (Url then gives https addresses).
    WebFixture(std::filesystem::path root, const WebFixtureTls& tls);
    /// Stops the server (same as Stop).
    ~WebFixture();
    WebFixture(const WebFixture&) = delete;
    WebFixture& operator=(const WebFixture&) = delete;

    /// Starts listening on 127.0.0.1 at `port` (0: a free one chosen by the system) and returns the port;
    /// 0 when the server could not start.
    int Start(int port = 0);
    /// Ends every stalled or dripping answer, stops listening and waits for the server's threads.
    void Stop();
    int Port() const;
    /// "http://127.0.0.1:PORT" + `path` (path starts with "/"); https for a TLS fixture.
    std::string Url(const std::string& path) const;

    /// Serves `body` at `path` ("/list.txt"), in place of any file there.
    void SetBody(const std::string& path, std::string body);
    /// The next `times` requests for `path` get `fault` (negative: every request, until cleared); the
    /// answers after those are normal again.
    void SetFault(const std::string& path, WebFault fault, int times = -1);
    /// `path` answers 302 with Location `target` (a path on this server or a whole address).
    void SetRedirect(const std::string& path, const std::string& target);
    void ClearFaults();
    /// Gap between the pieces of a dripped body (default 20 ms) and the size of each (default 16 bytes).
    void SetDrip(int intervalMilliseconds, std::size_t pieceBytes);
    /// Requests that reached `path` so far, faulty ones included.
    int Hits(const std::string& path) const;

private:
    struct Impl;
    void Setup(std::filesystem::path root);
    std::unique_ptr<Impl> impl;
};

}  // namespace tools
