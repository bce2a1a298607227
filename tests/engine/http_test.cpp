/*
 * Runs the HTTP client against a small server on the loopback interface, so no outside network is
 * needed. A test sets routes on the server, sends requests and then polls, because callbacks run
 * only inside poll. Together the tests fix what counts as success, how size, redirect and time
 * limits turn into failures, the order of callbacks, and what destroying the client cancels.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "support/LoopbackHttpServer.h"

namespace {

using dtest::LoopbackHttpServer;
using eng::HttpClient;
using eng::HttpRequest;
using eng::HttpResponse;

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }
    void TearDown() override {
        // The client goes first, so that no transfer is still open when the server stops. It is a
        // singleton, and destroying it also gives the next test a fresh one.
        HttpClient::destroyInstance();
        server.stop();
    }

    // Sends and polls (as the frame loop would) until the answer arrives; gives up
    // after a generous bound so that a fault cannot hang the test run.
    HttpResponse fetch(HttpRequest req) {
        HttpResponse got;
        bool done = false;
        req.onResponse = [&](const HttpResponse& r) {
            got = r;
            done = true;
        };
        HttpClient::getInstance()->send(req);
        pollUntil([&] { return done; });
        // A function that returns a value cannot use ASSERT, so a missing answer is recorded here
        // and a default response is returned.
        EXPECT_TRUE(done) << "no answer for " << req.url;
        return got;
    }
    template <class Fn>
    void pollUntil(Fn fn) {
        // 3000 rounds with 5 ms of sleep give up after about 15 seconds.
        for (int i = 0; i < 3000 && !fn(); ++i) {
            HttpClient::getInstance()->poll();
            // The condition is checked again after the poll, so there is no needless sleep once
            // the answer has come.
            if (!fn()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    static std::string text(const HttpResponse& r) { return std::string(r.body.begin(), r.body.end()); }

    // gtest builds a new fixture for each test, so routes and recorded requests start out empty.
    LoopbackHttpServer server;
};

TEST_F(HttpClientTest, AnswersFollowTheServerAndTheLimits) {
    const std::string big(5000, 'x');
    struct Case {
        const char* name;
        // By position, as the cases use them: status, body, delay, whether the server stays
        // silent, redirect target, and whether the body's length is declared. The binary body is
        // built with an explicit length of 4, since its zero byte would otherwise end the string
        // after "a".
        LoopbackHttpServer::Response response;
        size_t cap;
        bool succeeded;
        long status;
        std::string body;
    } cases[] = {
        {"ok", {200, "hello\n", 0, false, "", true}, 1024, true, 200, "hello\n"},
        {"empty body", {200, "", 0, false, "", true}, 1024, true, 200, ""},
        {"binary body", {200, std::string("a\0b\xff", 4), 0, false, "", true}, 1024, true, 200,
         std::string("a\0b\xff", 4)},
        {"not found", {404, "nope", 0, false, "", true}, 1024, false, 404, ""},
        {"server error", {500, "boom", 0, false, "", true}, 1024, false, 500, ""},
        {"exactly at the cap", {200, big, 0, false, "", true}, big.size(), true, 200, big},
        {"one byte over the declared cap", {200, big, 0, false, "", true}, big.size() - 1, false, 200, ""},
        {"over the cap without a length", {200, big, 0, false, "", false}, 100, false, 200, ""},
        {"within the cap without a length", {200, big, 0, false, "", false}, big.size(), true, 200, big},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A path of its own for each case keeps one case's route from answering another.
        const std::string path = "/case" + std::to_string(n++);
        server.route(path, c.response);
        HttpRequest req;
        req.url = server.url(path);
        // The cap is inclusive: 5000 bytes pass with a cap of 5000 and fail with 4999. Without a
        // declared length the client can only notice the excess while the body is arriving.
        req.maxBodyBytes = c.cap;
        req.tag = c.name;
        const HttpResponse r = fetch(req);
        EXPECT_EQ(r.succeeded, c.succeeded) << r.error;
        // The tag comes back on failures as well, so a caller can always tell which request an
        // answer belongs to.
        EXPECT_EQ(r.tag, c.name);
        if (c.succeeded) {
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(text(r), c.body);
        } else {
            // A failure carries an error text and no body, even when the server sent one, as with
            // "nope" for the 404.
            EXPECT_TRUE(r.body.empty());
            EXPECT_FALSE(r.error.empty());
        }
    }
}

TEST_F(HttpClientTest, RedirectsAreFollowedUpToTheLimitAndOnlyToWebAddresses) {
    // Each hop points to the one below it, so /hop3 needs exactly three redirects to reach /final
    // and passes a limit of 3, while /hop4 needs four and fails. With a limit of 0 the first
    // redirect is already too many.
    server.route("/final", {200, "arrived", 0, false, "", true});
    server.route("/hop1", {302, "", 0, false, "/final", true});
    server.route("/hop2", {302, "", 0, false, "/hop1", true});
    server.route("/hop3", {302, "", 0, false, "/hop2", true});
    server.route("/hop4", {302, "", 0, false, "/hop3", true});
    // This redirect is well within the limit, so its failure comes from the target's scheme alone.
    server.route("/tofile", {302, "", 0, false, "file:///etc/hostname", true});
    struct Case {
        const char* path;
        long maxRedirects;
        bool succeeded;
    } cases[] = {
        {"/hop1", 3, true},  {"/hop3", 3, true},  {"/hop4", 3, false},
        {"/hop1", 0, false}, {"/tofile", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.maxRedirects));
        HttpRequest req;
        req.url = server.url(c.path);
        req.maxRedirects = c.maxRedirects;
        const HttpResponse r = fetch(req);
        EXPECT_EQ(r.succeeded, c.succeeded) << r.error;
        if (c.succeeded) {
            EXPECT_EQ(text(r), "arrived");
        }
    }
}

TEST_F(HttpClientTest, AddressesThatAreNotWebAddressesFailInPollNotInSend) {
    // Besides foreign schemes, the list holds an empty address and one with no scheme at all;
    // neither is completed to a web address.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "", "gopher://x", "127.0.0.1/x"}) {
        SCOPED_TRACE(url);
        bool called = false, ok = true;
        HttpRequest req;
        req.url = url;
        req.onResponse = [&](const HttpResponse& r) {
            called = true;
            ok = r.succeeded;
        };
        HttpClient::getInstance()->send(req);
        EXPECT_FALSE(called) << "a callback must only run inside poll()";
        // One poll is enough, because a refused address needs no network traffic.
        HttpClient::getInstance()->poll();
        EXPECT_TRUE(called);
        EXPECT_FALSE(ok);
    }
}

TEST_F(HttpClientTest, ASilentServerTimesOutAsAFailure) {
    server.route("/silent", {200, "", 0, true, "", true});
    HttpRequest req;
    req.url = server.url("/silent");
    // Far shorter than the 15 seconds that fetch waits, so it is the client's own timeout that
    // ends the request.
    req.totalTimeoutMs = 300;
    const HttpResponse r = fetch(req);
    EXPECT_FALSE(r.succeeded);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpClientTest, NothingListeningIsAFailure) {
    // Starting and stopping a second server yields a port number that was just free, without
    // guessing one.
    LoopbackHttpServer closed;
    ASSERT_TRUE(closed.start());
    const std::string url = closed.url("/x");
    closed.stop();   // the port is now (very likely) refused
    HttpRequest req;
    req.url = url;
    req.connectTimeoutMs = 1000;
    req.totalTimeoutMs = 2000;
    EXPECT_FALSE(fetch(req).succeeded);
}

TEST_F(HttpClientTest, CallbacksComeInTheOrderAnswersArriveAndOnlyFromPoll) {
    server.route("/slow", {200, "slow", 300, false, "", true});
    server.route("/medium", {200, "medium", 150, false, "", true});
    server.route("/fast", {200, "fast", 0, false, "", true});
    std::vector<std::string> order;
    // Sent slowest first, so the order of arrival is the reverse of the order of sending.
    for (const char* p : {"/slow", "/medium", "/fast"}) {
        HttpRequest req;
        req.url = server.url(p);
        req.onResponse = [&order](const HttpResponse& r) { order.push_back(std::string(r.body.begin(), r.body.end())); };
        HttpClient::getInstance()->send(req);
    }
    // A request counts as pending from send on, before any poll has run.
    EXPECT_EQ(HttpClient::getInstance()->pending(), 3u);
    pollUntil([&] { return order.size() == 3; });
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "medium", "slow"}));
    EXPECT_EQ(HttpClient::getInstance()->pending(), 0u);
}

TEST_F(HttpClientTest, ACallbackMaySendTheNextRequest) {
    server.route("/first", {200, "1", 0, false, "", true});
    server.route("/second", {200, "2", 0, false, "", true});
    std::vector<std::string> got;
    HttpRequest second;
    second.url = server.url("/second");
    second.onResponse = [&](const HttpResponse& r) { got.push_back(text(r)); };
    HttpRequest first;
    first.url = server.url("/first");
    first.onResponse = [&](const HttpResponse& r) {
        got.push_back(text(r));
        // This send happens while poll is still delivering answers, so poll must cope with new
        // requests being added in the middle of its work.
        HttpClient::getInstance()->send(second);
    };
    HttpClient::getInstance()->send(first);
    pollUntil([&] { return got.size() == 2; });
    EXPECT_EQ(got, (std::vector<std::string>{"1", "2"}));
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsWithoutCallingBack) {
    server.route("/slow", {200, "late", 200, false, "", true});
    int calls = 0;
    HttpRequest req;
    req.url = server.url("/slow");
    req.onResponse = [&](const HttpResponse&) { ++calls; };
    HttpClient::getInstance()->send(req);
    HttpRequest bad;
    bad.url = "file:///x";
    bad.onResponse = req.onResponse;
    HttpClient::getInstance()->send(bad);
    HttpClient::getInstance()->poll();   // may start the transfer; the refusal answers here
    // Up to here the refusal may have called back. The count is taken now so that only calls after
    // the destruction can make the test fail.
    const int before = calls;
    HttpClient::getInstance()->send(req);
    // These two are never polled, so the destruction must drop both a waiting transfer and a
    // refusal that has not been delivered.
    HttpClient::getInstance()->send(bad);
    HttpClient::destroyInstance();
    // A fresh client knows nothing of the cancelled transfers.
    for (int i = 0; i < 100; ++i) {
        // 100 rounds of 5 ms make at least half a second, longer than the 200 delay of /slow, so a
        // late callback would have time to show up.
        HttpClient::getInstance()->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(calls, before);
    EXPECT_EQ(HttpClient::getInstance()->pending(), 0u);
}

TEST_F(HttpClientTest, TheServerSeesTheQueryAsSent) {
    server.route("/file.txt", {200, "x", 0, false, "", true});
    HttpRequest req;
    req.url = server.url("/file.txt?dl=1");
    EXPECT_TRUE(fetch(req).succeeded);
    // The route is registered without the query and still matches, while the recorded request
    // keeps it unchanged. The single entry also shows that the request was sent once.
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/file.txt?dl=1"}));
}

}  // namespace
