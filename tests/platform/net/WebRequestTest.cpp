/*
 * Runs web requests against a local fixture server that can be told to serve bodies, redirects and
 * faults. A test sets up the server first, then sends a request and steps engine frames until it
 * reports being done, since the transfer advances with the frames; after that it reads success,
 * status, error and body. Later tests tie a request's life to the coroutine that holds it and to
 * the client that runs it. The last two use no engine fixture: one polls its own client, the other
 * has none.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"
#include "platform/scene/Behaviour.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/WebSteps.h"
#include "tools/web-fixture/WebFixture.h"

namespace {

using platform::WebRequest;
using platform::WebRequestLimits;
using tools::WebFault;

// A body long enough to be cut in half, with a recognisable end.
std::string Body(std::size_t size) {
    std::string body(size, 'x');
    // The letters repeat after 26 bytes, so byte 26 is 'a' again and a 200-byte body ends in 'r'
    // (199 % 26 = 17). A piece lost from the middle shifts what follows, unless its length is a
    // multiple of 26.
    for (std::size_t i = 0; i < size; ++i) body[i] = char('a' + i % 26);
    return body;
}

class WebRequestTest : public limber::testing::EngineFixture {
protected:
    // A failed assertion here makes GoogleTest skip the test body, so no test runs against a
    // server that did not start.
    void SetUp() override { ASSERT_NE(server.Start(), 0); }

    // Sends `request` and steps frames until it is done.
    void Run(WebRequest& request) {
        request.Send();
        // A fatal assertion in a helper returns from the helper alone; the calling test goes on to
        // its own checks.
        ASSERT_TRUE(limber::testing::StepUntil(engine, [&] { return request.IsDone(); }))
            << request.Url() << " never finished";
    }

    tools::WebFixture server;
};

TEST_F(WebRequestTest, BringsBackTheBodyAsTextAndBytes) {
    server.SetBody("/hello.txt", "hello, world");
    WebRequest request(server.Url("/hello.txt"));
    EXPECT_EQ(request.GetState(), WebRequest::State::Created);
    Run(request);
    EXPECT_TRUE(request.Succeeded()) << request.Error();
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_EQ(request.Text(), "hello, world");
    ASSERT_EQ(request.Bytes().size(), 12u);
    EXPECT_EQ(request.Bytes()[0], 'h');
    // A finished request no longer counts as active, although the request object itself is still
    // alive here.
    EXPECT_EQ(engine.GetService<platform::WebClient>().ActiveCount(), 0);
}

// Each way a server can fail ends the request as a failure with a reason, never as a success with a
// partial body.
TEST_F(WebRequestTest, EveryServerFaultIsAFailure) {
    struct Case {
        WebFault fault;
        long status;
        const char* errorPart;
    };
    // The status does not decide the outcome: the reset, short and stalled bodies keep the 200
    // that came ahead of them and must still end as failures.
    const Case cases[] = {
        {WebFault::NotFound, 404, "HTTP 404"}, {WebFault::ServerError, 500, "HTTP 500"},
        {WebFault::ResetMidBody, 200, ""},     {WebFault::ShortBody, 200, ""},
        {WebFault::Stall, 200, "Timeout"},     {WebFault::RedirectLoop, 302, "redirect"},
    };
    server.SetBody("/data.bin", Body(64 * 1024));
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.fault));
        server.SetFault("/data.bin", c.fault);
        WebRequestLimits limits;
        // The same two-second limit applies to the other cases as well; they are expected to end
        // by their own fault.
        limits.totalTimeoutSeconds = 2;  // the stall ends here
        WebRequest request(server.Url("/data.bin"), limits);
        Run(request);
        EXPECT_FALSE(request.Succeeded());
        EXPECT_NE(request.Error(), "");
        EXPECT_NE(request.Error().find(c.errorPart), std::string::npos) << request.Error();
        EXPECT_EQ(request.ResponseCode(), c.status);
    }
    // Once the fault clears, the same address answers whole.
    server.ClearFaults();
    WebRequest request(server.Url("/data.bin"));
    Run(request);
    EXPECT_TRUE(request.Succeeded()) << request.Error();
    EXPECT_EQ(request.Text(), Body(64 * 1024));
}

TEST_F(WebRequestTest, ASlowButSteadyBodyArrivesWhole) {
    server.SetBody("/slow.txt", Body(200));
    server.SetFault("/slow.txt", WebFault::Drip);
    server.SetDrip(5, 10);
    WebRequest request(server.Url("/slow.txt"));
    Run(request);
    EXPECT_TRUE(request.Succeeded()) << request.Error();
    EXPECT_EQ(request.Text(), Body(200));
}

TEST_F(WebRequestTest, FollowsFiveRedirectsAndRefusesTheSixth) {
    server.SetBody("/end.txt", "arrived");
    // /r1 -> /r2 -> ... -> /r6 -> /end.txt: six hops from /r1, five from /r2.
    for (int i = 1; i <= 6; ++i)
        server.SetRedirect("/r" + std::to_string(i), i == 6 ? "/end.txt" : "/r" + std::to_string(i + 1));
    // Both requests walk the same chain. From /r2 the fifth redirect lands on /end.txt; from /r1
    // the fifth lands on /r6, whose own redirect would be the sixth.
    WebRequest five(server.Url("/r2"));
    Run(five);
    EXPECT_TRUE(five.Succeeded()) << five.Error();
    EXPECT_EQ(five.Text(), "arrived");
    WebRequest six(server.Url("/r1"));
    Run(six);
    EXPECT_FALSE(six.Succeeded());
    EXPECT_NE(six.Error(), "");
}

TEST_F(WebRequestTest, OnlyHttpAndHttpsAreFetched) {
    server.SetRedirect("/to-file", "file:///etc/hostname");
    // The last address is a plain web one that redirects to a file, so the scheme rule has to hold
    // for a redirect's destination as well as for the address given.
    for (std::string url : {std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1/x"),
                            std::string("gopher://127.0.0.1/"), std::string("/etc/hostname"), std::string(""),
                            server.Url("/to-file")}) {
        SCOPED_TRACE(url);
        WebRequest request(url);
        Run(request);
        EXPECT_FALSE(request.Succeeded());
        EXPECT_NE(request.Error(), "");
        EXPECT_TRUE(request.Text().empty());
    }
}

// The cap counts the body's bytes: exactly the cap is accepted, one more is refused and dropped.
TEST_F(WebRequestTest, TheBodyCapIsExact) {
    server.SetBody("/cap", Body(1000));
    for (std::size_t cap : {std::size_t(1000), std::size_t(999)}) {
        WebRequestLimits limits;
        limits.maxBodyBytes = cap;
        WebRequest request(server.Url("/cap"), limits);
        Run(request);
        EXPECT_EQ(request.Succeeded(), cap == 1000) << request.Error();
        if (cap == 999) {
            EXPECT_EQ(request.Error(), "response larger than 999 bytes");
            EXPECT_TRUE(request.Bytes().empty());
        }
    }
    // The presets in bytes are 1048576 for text, 8388608 for images and 67108864 for video.
    EXPECT_EQ(WebRequestLimits::Text().maxBodyBytes, 1u << 20);
    EXPECT_EQ(WebRequestLimits::Image().maxBodyBytes, 8u << 20);
    EXPECT_EQ(WebRequestLimits::Video().maxBodyBytes, 64u << 20);
}

TEST_F(WebRequestTest, ANoAnswerPortFailsFast) {
    // Read the port while the server runs: the request then goes to a port that was in use a
    // moment ago.
    int port = server.Port();
    server.Stop();  // nothing listens there now
    WebRequest request("http://127.0.0.1:" + std::to_string(port) + "/x");
    Run(request);
    EXPECT_FALSE(request.Succeeded());
    // No response came, so there is no HTTP status to report and the code stays 0.
    EXPECT_EQ(request.ResponseCode(), 0);
    EXPECT_NE(request.Error(), "");
}

// A routine that waits for a stalled download, as a loader does.
struct Downloader : platform::Behaviour {
    std::string url;
    bool finished = false;
    // The request is a local of the coroutine and therefore lives in its frame; destroying the
    // suspended frame destroys the request too.
    platform::Routine Fetch() {
        WebRequest request(url);
        co_await request.Send();
        finished = true;
    }
};

TEST_F(WebRequestTest, ARequestEndsWithTheRoutineThatOwnsIt) {
    server.SetBody("/stall", Body(4096));
    server.SetFault("/stall", WebFault::Stall);
    auto& node = scene.CreateNode("Loader");
    auto& loader = node.AddComponent<Downloader>();
    loader.url = server.Url("/stall");
    loader.StartRoutine(loader.Fetch());
    auto& client = engine.GetService<platform::WebClient>();
    // Wait for the server to count the request, so that it is truly under way when the node is
    // switched off.
    ASSERT_TRUE(limber::testing::StepUntil(engine, [&] { return server.Hits("/stall") == 1; }));
    EXPECT_EQ(client.ActiveCount(), 1);
    node.SetActive(false);  // ends the routine, and with its frame the request
    // No frame runs between the switch and this check, so the request must be gone at once.
    EXPECT_EQ(client.ActiveCount(), 0);
    // Further frames would give a routine that was still alive the chance to resume and set its
    // flag.
    Step(3);
    EXPECT_FALSE(loader.finished);
}

TEST(WebClientTest, RequestsStillRunningFailWhenTheirClientCloses) {
    tools::WebFixture server;
    ASSERT_NE(server.Start(), 0);
    server.SetBody("/stall", Body(4096));
    server.SetFault("/stall", WebFault::Stall);
    // Declared outside the client's block, so the request outlives the client and can be asked how
    // it ended.
    WebRequest request(server.Url("/stall"));
    {
        platform::WebClient client;
        request.Send(client);
        EXPECT_EQ(client.ActiveCount(), 1);
        client.Poll();
    }
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Error(), "web client closed");
}

// No fixture means no running engine, and the request must be done as soon as Send returns,
// without a frame or a poll.
TEST(WebClientTest, WithoutAnEngineARequestFailsAtOnce) {
    WebRequest request("http://127.0.0.1:1/x");
    request.Send();
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Error(), "no engine to run web requests");
}

}  // namespace
