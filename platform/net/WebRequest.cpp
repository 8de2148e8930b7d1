/*
 * Takes a request from Created to its transfer or straight to Done with an error. Send checks the
 * address and hands the request to a client, which reports back through the request's own fields.
 */
#include "platform/net/WebRequest.h"

#include "platform/net/WebClient.h"

namespace platform {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

WebRequest::WebRequest(std::string url, WebRequestLimits limits) : url(std::move(url)), limits(limits) {}

WebRequest::~WebRequest() {
    if (client) client->Abort(*this);
}

// Leaves the transfer alone, so a request in flight must be unlinked by its client first.
void WebRequest::Fail(std::string message) {
    state = State::Done;
    error = std::move(message);
}

WaitUntil WebRequest::Send() {
    if (state != State::Created) return Wait();
    WebClient* current = WebClient::Current();
    if (!current) {
        Fail("no engine to run web requests");
        return Wait();
    }
    return Send(*current);
}

WaitUntil WebRequest::Send(WebClient& webClient) {
    if (state != State::Created) return Wait();
    // Checked here as well as by the transfer, for a message that says what is wrong.
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) {
        Fail("only http and https addresses are fetched: " + url);
        return Wait();
    }
    webClient.Start(*this);
    return Wait();
}

}  // namespace platform
