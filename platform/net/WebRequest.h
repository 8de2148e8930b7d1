// One GET request for an address. The transfer runs inside the engine's web client, stepped once per
// frame on the main thread: nothing blocks a frame, and no thread of ours is involved. A routine sends
// it and awaits the wait Send returns:
//
//     WebRequest request(url, WebRequestLimits::Image());
//     co_await request.Send();
//     if (request.Succeeded()) Use(request.Bytes());
//     else Log(request.Error());
//
// Only http and https addresses are fetched, TLS peers are verified, redirects (to http and https only)
// are followed up to the limit, and an HTTP status of 400 or more is an error. Destroying a request ends
// its transfer at once, so a request held by a routine's frame ends cleanly when the routine's owner goes
// away. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/net/WebRequestLimits.h"
#include "platform/time/Routine.h"

namespace platform {

class WebClient;

class WebRequest {
public:
    enum class State : std::uint8_t { Created, InProgress, Done };

    explicit WebRequest(std::string url, WebRequestLimits limits = WebRequestLimits::Text());
    /// Ends a transfer still in flight.
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// Starts the transfer on the current engine's web client (or `client`) and returns the wait for its
    /// end. A second call only returns the wait. An address that is not http or https, or no engine, ends
    /// the request at once with an error (the wait still resumes no earlier than the next frame).
    WaitUntil Send();
    WaitUntil Send(WebClient& client);
    /// Resumes a routine on the first frame on which the request is done.
    WaitUntil Wait() const { return {&IsDoneThunk, this}; }

    const std::string& Url() const { return url; }
    const WebRequestLimits& Limits() const { return limits; }
    State GetState() const { return state; }
    bool IsDone() const { return state == State::Done; }
    /// Done with a whole body and a status below 400.
    bool Succeeded() const { return state == State::Done && error.empty(); }
    /// The HTTP status of the last response (after redirects); 0 when none arrived.
    long ResponseCode() const { return responseCode; }
    /// Why the request failed ("HTTP 404", "Timeout was reached: …"); empty while running or on success.
    const std::string& Error() const { return error; }
    /// The body received so far (all of it once Succeeded), as bytes or as text.
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
    }
    std::string_view Text() const { return body; }
    /// Moves the body out (the request keeps an empty one).
    std::string TakeBody() { return std::move(body); }

private:
    friend class WebClient;
    static bool IsDoneThunk(const void* self) { return static_cast<const WebRequest*>(self)->IsDone(); }
    void Fail(std::string message);

    std::string url;
    WebRequestLimits limits;
    std::string body;
    std::string error;
    long responseCode = 0;
    State state = State::Created;
    bool bodyTooLarge = false;  // the body went past maxBodyBytes and was cut off
    // While in flight: the client running it and the transfer's handle there.
    WebClient* client = nullptr;
    void* transfer = nullptr;
    WebRequest* prevActive = nullptr;  // the client's list of requests in flight
    WebRequest* nextActive = nullptr;
    char errorBuffer[256] = {};  // the transfer's own detail of a failure
};

}  // namespace platform
