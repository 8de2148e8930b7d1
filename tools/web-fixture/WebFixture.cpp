#include "tools/web-fixture/WebFixture.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace tools {
namespace {

// Gives the port in host byte order, or -1 for other address families, so that a Unix socket, for
// example, can't match a TCP port.
int PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// httplib does not hand a handler its socket; the server's end of this request's connection is the one
// socket here whose own port is the server's and whose peer's port is the client's.
int FindServerSocket(int localPort, int remotePort) {
    int limit = int(::sysconf(_SC_OPEN_MAX));
    // Tries every descriptor number up to the process limit, capped at 65536; numbers that aren't
    // open sockets fail getsockname and are skipped.
    for (int fd = 0; fd < limit && fd < 65536; ++fd) {
        sockaddr_storage own{}, peer{};
        socklen_t ownLength = sizeof own, peerLength = sizeof peer;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &ownLength) != 0) continue;
        if (PortOf(own) != localPort) continue;
        // The listening socket shares the server's port but has no peer, so it drops out here. A
        // client in the same process has the two ports the other way round and fails the check
        // before.
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
        if (PortOf(peer) == remotePort) return fd;
    }
    return -1;
}

// Resets the connection once what was sent has left: disconnecting a TCP socket (connect to AF_UNSPEC)
// sends a reset and leaves the descriptor to httplib, which closes it as usual.
void ResetConnection(int fd) {
    // A reset throws away data still queued, so this waits for the queue to empty first. It polls
    // at most 200 times 10 ms, about 2 seconds, then resets anyway so that a client that doesn't
    // read can't hold the thread.
    for (int i = 0; i < 200; ++i) {
        int unsent = 0;
        if (::ioctl(fd, SIOCOUTQ, &unsent) != 0 || unsent == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    sockaddr unspec{};
    unspec.sa_family = AF_UNSPEC;
    ::connect(fd, &unspec, sizeof unspec);
}

bool SafeRelative(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part == "..") return false;
    return true;
}

// Chooses the type by a case-sensitive suffix: "/a.png" gives image/png, while "/a.PNG" gets the
// generic binary type.
std::string ContentType(const std::string& path) {
    auto ends = [&](const char* ext) {
        std::string e(ext);
        return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
    };
    if (ends(".txt")) return "text/plain; charset=utf-8";
    if (ends(".png")) return "image/png";
    if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
    if (ends(".mp4")) return "video/mp4";
    if (ends(".webm")) return "video/webm";
    return "application/octet-stream";
}

}  // namespace

struct WebFixture::Impl {
    struct FaultEntry {
        WebFault fault = WebFault::None;
        // Requests still to be spoiled; negative means no limit. Zero is never stored, because
        // SetFault erases the entry instead.
        int times = -1;
    };

    std::filesystem::path root;
    std::unique_ptr<httplib::Server> owned;
    // Refers to the object held by `owned`, which may be an SSLServer. It must stay declared after
    // `owned`, since members are initialised in declaration order.
    httplib::Server& server;
    bool tls = false;

    explicit Impl(std::unique_ptr<httplib::Server> made) : owned(std::move(made)), server(*owned) {}
    std::thread thread;
    int port = 0;

    // Guards the fields below it. TakeFault and FindBody expect the caller to hold it already;
    // Pause takes it itself, so it must be called without it.
    mutable std::mutex mutex;
    std::condition_variable wake;  // stalled and dripping answers wait on it, so Stop ends them
    bool stopping = false;
    std::map<std::string, std::string> bodies;
    std::map<std::string, FaultEntry> faults;
    std::map<std::string, std::string> redirects;
    std::map<std::string, int> hits;
    int dripMilliseconds = 20;
    std::size_t dripBytes = 16;

    // Waits up to `milliseconds` unless the server stops first; false once it is stopping.
    bool Pause(int milliseconds) {
        std::unique_lock lock(mutex);
        wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return stopping; });
        return !stopping;
    }

    // Uses up one count of the path's fault. With times = 2, the first request leaves 1, the
    // second erases the entry, and the third finds none; a negative count is never decremented.
    WebFault TakeFault(const std::string& path) {
        auto it = faults.find(path);
        if (it == faults.end()) return WebFault::None;
        WebFault fault = it->second.fault;
        if (it->second.times > 0 && --it->second.times == 0) faults.erase(it);
        return fault;
    }

    // A body set in code wins over a file of the same path, and an empty root turns file lookup
    // off.
    bool FindBody(const std::string& path, std::string& body) {
        if (auto it = bodies.find(path); it != bodies.end()) {
            body = it->second;
            return true;
        }
        if (root.empty() || !SafeRelative(path)) return false;
        std::filesystem::path file = root / path.substr(1);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) return false;
        std::ifstream in(file, std::ios::binary);
        body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return bool(in) || in.eof();
    }

    void Handle(const httplib::Request& request, httplib::Response& response) {
        const std::string& path = request.path;
        WebFault fault;
        std::string redirect, body;
        bool found;
        int dripPause;
        std::size_t dripPiece;
        {
            // Counting the hit and taking the fault under one lock means that two simultaneous
            // requests can't both use a fault's last count.
            std::lock_guard lock(mutex);
            ++hits[path];
            fault = TakeFault(path);
            if (auto it = redirects.find(path); it != redirects.end()) redirect = it->second;
            found = FindBody(path, body);
            dripPause = dripMilliseconds;
            dripPiece = dripBytes;
        }
        if (fault == WebFault::RedirectLoop) redirect = path;
        // A configured redirect borrows the RedirectLoop case to send its 302, but only when no
        // fault was taken. With a redirect to "/b" and one ServerError set on "/a", the first
        // request gets 500 and the second goes to "/b".
        if (!redirect.empty() && fault == WebFault::None) fault = WebFault::RedirectLoop;
        switch (fault) {
            case WebFault::RedirectLoop:
                response.set_redirect(redirect.empty() ? path : redirect, 302);
                return;
            case WebFault::NotFound:
                response.status = 404;
                response.set_content("not found", "text/plain");
                return;
            case WebFault::ServerError:
                response.status = 500;
                response.set_content("server error", "text/plain");
                return;
            default:
                break;
        }
        // Only the body faults and plain answers get this far; with no body to spoil, even a
        // faulty path gives 404, and its count has still been used.
        if (!found) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        std::string type = ContentType(path);
        if (fault == WebFault::None) {
            response.set_content(body, type);
            return;
        }
        // The provider runs after Handle has returned, so it shares ownership of the body rather
        // than referring to a local.
        auto shared = std::make_shared<std::string>(std::move(body));
        std::size_t half = shared->size() / 2;
        int localPort = request.local_port, remotePort = request.remote_port;
        response.set_content_provider(
            shared->size(), type,
            [this, shared, half, fault, localPort, remotePort, dripPause, dripPiece](
                std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (fault == WebFault::Drip) {
                    // `offset` is how much has been sent. A 40-byte body in 16-byte pieces goes
                    // out as 16, 16 and 8, with a pause before the second and third; a stop during
                    // a pause cuts the answer off.
                    std::size_t n = std::min(dripPiece, shared->size() - offset);
                    if (offset > 0 && !Pause(dripPause)) return false;
                    return sink.write(shared->data() + offset, n);
                }
                // The first call sends the first half and the next one, at offset `half`, carries
                // out the fault: 5 of 10 bytes, or 2 of 5. A one-byte body has half 0, so its
                // fault comes at once. ShortBody needs no branch of its own below.
                if (offset == 0 && half > 0) return sink.write(shared->data(), half);
                if (fault == WebFault::ResetMidBody) {
                    int fd = FindServerSocket(localPort, remotePort);
                    if (fd >= 0) ResetConnection(fd);
                } else if (fault == WebFault::Stall) {
                    std::unique_lock lock(mutex);
                    // Waiting releases the mutex, so other requests and the setters carry on while
                    // this answer hangs.
                    wake.wait(lock, [&] { return stopping; });
                }
                return false;  // httplib closes the connection short of the announced length
            });
    }
};

WebFixture::WebFixture(std::filesystem::path root, const WebFixtureTls& tls)
    : impl(std::make_unique<Impl>(
          std::make_unique<httplib::SSLServer>(tls.certificateFile.c_str(), tls.privateKeyFile.c_str()))) {
    impl->tls = true;
    Setup(std::move(root));
}

WebFixture::WebFixture(std::filesystem::path root)
    : impl(std::make_unique<Impl>(std::make_unique<httplib::Server>())) {
    Setup(std::move(root));
}

void WebFixture::Setup(std::filesystem::path root) {
    impl->root = std::move(root);
    // One request per connection: a client's idle connection never holds Stop up for the keep-alive wait.
    impl->server.set_keep_alive_max_count(1);
    impl->server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        impl->Handle(request, response);
    });
}

// Joins the thread before Impl goes away, since handlers use it and destroying a joinable
// std::thread ends the process.
WebFixture::~WebFixture() {
    Stop();
}

int WebFixture::Start(int port) {
    // When already started, returns the current port and ignores the argument.
    if (impl->thread.joinable()) return impl->port;
    {
        std::lock_guard lock(impl->mutex);
        impl->stopping = false;
    }
    // Binding happens on the caller's thread, so the port or a failure is known before the
    // listening thread exists.
    int bound = port == 0 ? impl->server.bind_to_any_port("127.0.0.1")
                          : (impl->server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) return 0;
    impl->port = bound;
    impl->thread = std::thread([this] { impl->server.listen_after_bind(); });
    // A stop before the accept loop runs would be lost (the loop would then never end): wait for it.
    for (int i = 0; i < 10000 && !impl->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

void WebFixture::Stop() {
    {
        std::lock_guard lock(impl->mutex);
        // Set under the mutex so that a waiter can't miss it between testing the flag and going to
        // sleep. The flag and the wake-up must come before the join, which would otherwise wait on
        // a stalled answer.
        impl->stopping = true;
    }
    impl->wake.notify_all();
    impl->server.stop();
    if (impl->thread.joinable()) impl->thread.join();
}

int WebFixture::Port() const {
    return impl->port;
}

// Meaningful only after a successful Start; until then the port is 0.
std::string WebFixture::Url(const std::string& path) const {
    return (impl->tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(impl->port) + path;
}

void WebFixture::SetBody(const std::string& path, std::string body) {
    std::lock_guard lock(impl->mutex);
    impl->bodies[path] = std::move(body);
}

// Replaces any earlier fault and its remaining count. None or zero times removes the fault but
// leaves a redirect on the path in place.
void WebFixture::SetFault(const std::string& path, WebFault fault, int times) {
    std::lock_guard lock(impl->mutex);
    if (fault == WebFault::None || times == 0)
        impl->faults.erase(path);
    else
        impl->faults[path] = {fault, times};
}

// An empty target has the effect of no redirect, because Handle tests for an empty string.
void WebFixture::SetRedirect(const std::string& path, const std::string& target) {
    std::lock_guard lock(impl->mutex);
    impl->redirects[path] = target;
}

// Drops redirects as well as faults; bodies, hit counts and drip settings stay.
void WebFixture::ClearFaults() {
    std::lock_guard lock(impl->mutex);
    impl->faults.clear();
    impl->redirects.clear();
}

// Answers already dripping keep the values they started with. The piece size is at least 1, since
// a zero-byte piece would never move the offset forward.
void WebFixture::SetDrip(int intervalMilliseconds, std::size_t pieceBytes) {
    std::lock_guard lock(impl->mutex);
    impl->dripMilliseconds = std::max(intervalMilliseconds, 0);
    impl->dripBytes = std::max<std::size_t>(pieceBytes, 1);
}

// Looks the path up without inserting it; one never requested counts 0.
int WebFixture::Hits(const std::string& path) const {
    std::lock_guard lock(impl->mutex);
    auto it = impl->hits.find(path);
    return it == impl->hits.end() ? 0 : it->second;
}

}  // namespace tools
