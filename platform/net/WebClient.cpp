/*
 * Steps HTTP downloads through one libcurl multi handle. Start sets up an easy handle and links
 * its request into a list of active ones; Poll then drives the transfers, AppendBody collects the
 * bytes, and Finish stores the outcome in the request. Request and handle point at each other, so
 * Unlink takes the request off the list and frees the handle in one go, whether the transfer
 * ended, was aborted or the client closes.
 */
#include "platform/net/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/app/Engine.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/WebRequest.h"

namespace platform {
namespace {

void InitCurlOnce() {
    // curl_global_init is not thread-safe and must run once per process before any handle is made; a
    // caller that set its own allocators (a benchmark counting them) initialised it first, and curl keeps
    // a count, so this call then changes nothing.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* Multi(void* p) {
    return static_cast<CURLM*>(p);
}

// A return value other than the number of bytes offered makes curl stop the transfer with a write
// error, which is how the size cap takes effect.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& request = *static_cast<WebRequest*>(user);
    std::size_t bytes = size * count;
    return WebClient::AppendBody(request, data, bytes) ? bytes : 0;
}

}  // namespace

WebClient::WebClient() {
    InitCurlOnce();
    multi = curl_multi_init();
}

WebClient::~WebClient() {
    // Abort unlinks the head of the list, so the loop moves on to the next request. It leaves the
    // state as it was, so Fail must follow, or a routine waiting on the request would not resume.
    while (firstActive) {
        WebRequest& request = *firstActive;
        Abort(request);
        request.Fail("web client closed");
    }
    if (multi) curl_multi_cleanup(Multi(multi));
}

WebClient* WebClient::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->GetService<WebClient>() : nullptr;
}

bool WebClient::AppendBody(WebRequest& request, const char* data, std::size_t bytes) {
    std::string& body = request.body;
    // The stored body never exceeds the cap, so this subtraction cannot wrap. With a cap of 1000
    // and 900 stored, a piece of 100 fits and one of 101 is refused whole.
    if (bytes > request.limits.maxBodyBytes - body.size()) {
        request.bodyTooLarge = true;
        return false;
    }
    if (body.empty()) {
        // One allocation for the whole body when its length is announced (the cap bounds it).
        curl_off_t length = -1;
        curl_easy_getinfo(static_cast<CURL*>(request.transfer), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length > 0 && std::size_t(length) <= request.limits.maxBodyBytes)
            body.reserve(std::size_t(length));
    }
    body.append(data, bytes);
    return true;
}

void WebClient::Start(WebRequest& request) {
    if (Result<void> loaded = CurlLibrary().Open(); !loaded) {
        request.Fail(loaded.ErrorMessage());
        return;
    }
    CURL* easy = curl_easy_init();
    if (!multi || !easy) {
        if (easy) curl_easy_cleanup(easy);
        request.Fail("cannot start a web transfer");
        return;
    }
    const WebRequestLimits& limits = request.limits;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // A negative limit becomes 0 here, since curl reads -1 as unlimited redirects.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(std::clamp(limits.maxRedirects, 0, 5)));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // The floor gives at least 1 ms: curl takes 0 as its own default here, and as no limit for the
    // total timeout below.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     long(std::max(limits.connectTimeoutSeconds, 0.001f) * 1000));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(std::max(limits.totalTimeoutSeconds, 0.001f) * 1000));
    // Stops a response whose announced length is over the cap; AppendBody also covers one that
    // announces no length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBodyBytes));
    // No signals: timers run inside Poll on the main thread, never by SIGALRM.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Limber/1.0");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &request);
    request.errorBuffer[0] = '\0';
    if (curl_multi_add_handle(Multi(multi), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        request.Fail("cannot start a web transfer");
        return;
    }
    // Set only once curl has accepted the handle: a non-null client means the request is in that
    // client's list, which Abort and the request's destructor rely on.
    request.transfer = easy;
    request.client = this;
    request.state = WebRequest::State::InProgress;
    request.nextActive = firstActive;
    if (firstActive) firstActive->prevActive = &request;
    firstActive = &request;
    ++activeCount;
}

void WebClient::Unlink(WebRequest& request) {
    if (request.prevActive)
        request.prevActive->nextActive = request.nextActive;
    else
        firstActive = request.nextActive;
    if (request.nextActive) request.nextActive->prevActive = request.prevActive;
    request.prevActive = request.nextActive = nullptr;
    --activeCount;
    auto* easy = static_cast<CURL*>(request.transfer);
    curl_multi_remove_handle(Multi(multi), easy);
    curl_easy_cleanup(easy);
    request.transfer = nullptr;
    request.client = nullptr;
}

void WebClient::Abort(WebRequest& request) {
    if (request.client == this) Unlink(request);
}

void WebClient::Finish(WebRequest& request, int curlCode) {
    auto* easy = static_cast<CURL*>(request.transfer);
    long status = 0;
    // The status has to be read before Unlink frees the handle.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    request.responseCode = status;
    std::string error;
    // Tested first, because a body cut off by AppendBody arrives here as a plain write error.
    if (request.bodyTooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
        error = "response larger than " + std::to_string(request.limits.maxBodyBytes) + " bytes";
    } else if (curlCode != CURLE_OK) {
        error = curl_easy_strerror(CURLcode(curlCode));
        if (request.errorBuffer[0] && std::strcmp(request.errorBuffer, error.c_str()) != 0)
            error += std::string(": ") + request.errorBuffer;
    } else if (status >= 400) {
        // To curl an HTTP error is a completed transfer, so curlCode is CURLE_OK and the body
        // received with it is kept.
        error = "HTTP " + std::to_string(status);
    }
    Unlink(request);
    request.state = WebRequest::State::Done;
    request.error = std::move(error);
    if (!request.error.empty() && request.bodyTooLarge) request.body.clear();
}

void WebClient::Poll() {
    if (!multi || activeCount == 0) return;
    int running = 0;
    curl_multi_perform(Multi(multi), &running);
    int queued = 0;
    // Each read takes one message off curl's queue, so several transfers that end in the same step
    // are all finished in this call.
    while (CURLMsg* message = curl_multi_info_read(Multi(multi), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        WebRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        // Read the code before Finish frees the handle the message points into.
        int code = message->data.result;
        if (request) Finish(*request, code);
    }
}

void WebClient::WaitForActivity(int milliseconds) {
    // With no transfers curl_multi_poll would sleep for the whole time, so an idle client returns
    // at once.
    if (!multi || activeCount == 0) return;
    curl_multi_poll(Multi(multi), nullptr, 0, milliseconds, nullptr);
}

}  // namespace platform
