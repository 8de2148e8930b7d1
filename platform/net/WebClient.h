// Runs the engine's web transfers: every request in flight is stepped without blocking once per frame
// (EndOfFrame), and finished ones are marked done with their status, error and body. One per engine,
// made on first use (Current); a tool without an engine may own one and call Poll itself.
#pragma once

#include <cstddef>

#include "platform/app/EngineService.h"

namespace platform {

class WebRequest;

class WebClient : public EngineService {
public:
    WebClient();
    /// Requests still in flight fail with "web client closed" and keep their body so far.
    ~WebClient() override;
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    /// The current engine's client (made on first use); null without an engine.
    static WebClient* Current();

    /// Moves every transfer on as far as it can go now, without waiting, and finishes the ones that ended.
    void Poll();
    void EndOfFrame() override { Poll(); }

    /// Blocks for at most `milliseconds` until a transfer has something to do (tests and benchmarks
    /// that drive frames as fast as the network allows; the engine itself never waits).
    void WaitForActivity(int milliseconds);

    /// Requests in flight.
    int ActiveCount() const { return activeCount; }

    /// Adds a piece of `request`'s body; false (the transfer then fails) past its size cap. Called by the
    /// transfer's write callback.
    static bool AppendBody(WebRequest& request, const char* data, std::size_t bytes);

private:
    friend class WebRequest;
    void Start(WebRequest& request);
    void Abort(WebRequest& request);
    void Finish(WebRequest& request, int curlCode);
    void Unlink(WebRequest& request);

    void* multi = nullptr;
    WebRequest* firstActive = nullptr;
    int activeCount = 0;
};

}  // namespace platform
