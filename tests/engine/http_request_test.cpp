// HttpRequest over the scripted transport: callback timing, abort, lifetime, and the fake's
// own routing and records.
#include "engine/network/HttpRequest.h"
#include "support/FakeHttp.h"

#include <gtest/gtest.h>

using engine::HttpRequest;
using engine::RefPtr;
using testsupport::FakeHttp;
using testsupport::pollUntil;

namespace {

class HttpRequestTest : public ::testing::Test {
protected:
    testsupport::ScopedFakeHttp http;

    // A request whose callback records what it saw.
    struct Seen {
        int calls = 0, readyState = -1, status = -1;
        std::string text;
    };
    RefPtr<HttpRequest> request(const std::string& method, const std::string& url, Seen& seen)
    {
        auto r = HttpRequest::create();
        EXPECT_TRUE(r->open(method, url));
        r->setOnReadyStateChange([&seen](HttpRequest& req) {
            ++seen.calls;
            seen.readyState = req.getReadyState();
            seen.status = req.getStatus();
            seen.text = req.getResponseText();
        });
        return r;
    }
};

TEST_F(HttpRequestTest, AnswerArrivesOnALaterPollExactlyOnce)
{
    http->route("GET", "http://svc/list", {206, "[1,2]"});
    Seen seen;
    auto r = request("GET", "http://svc/list?sig=abc", seen);
    EXPECT_EQ(r->getReadyState(), HttpRequest::kOpened);
    ASSERT_TRUE(r->send());
    EXPECT_EQ(seen.calls, 0);
    EXPECT_FALSE(r->send()) << "already in flight";

    engine::io::pollAll();
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.readyState, HttpRequest::kDone);
    EXPECT_EQ(seen.status, 206);
    EXPECT_EQ(seen.text, "[1,2]");
    for (int i = 0; i < 3; ++i) engine::io::pollAll();
    EXPECT_EQ(seen.calls, 1);
}

TEST_F(HttpRequestTest, FailuresEndDoneWithStatusZeroOrTheServersStatus)
{
    http->route("GET", "http://svc/down", {0, "ignored"});
    http->route("GET", "http://svc/missing", {404, "not here"});
    Seen down, missing, unrouted;
    auto a = request("GET", "http://svc/down", down);
    auto b = request("GET", "http://svc/missing", missing);
    auto c = request("GET", "http://other/", unrouted);
    a->send(), b->send(), c->send();
    engine::io::pollAll();
    EXPECT_EQ(down.readyState, 4);
    EXPECT_EQ(down.status, 0);
    EXPECT_EQ(down.text, "");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.text, "not here");
    EXPECT_EQ(unrouted.status, 404);
}

TEST_F(HttpRequestTest, PostCarriesBodyHeadersAndTimeOut)
{
    http->route("POST", "http://svc/order", {200, "ok"});
    Seen seen;
    auto r = request("POST", "http://svc/order?a=1&b=2", seen);
    r->setRequestHeader("Content-Type", "text/plain");
    r->setTimeout(120);
    r->send("payload");
    ASSERT_EQ(http->requests().size(), 1u);
    const auto& rec = http->requests()[0];
    EXPECT_EQ(rec.method, "POST");
    EXPECT_EQ(rec.url, "http://svc/order?a=1&b=2");
    EXPECT_EQ(rec.body, "payload");
    EXPECT_EQ(rec.timeoutSeconds, 120);
    ASSERT_EQ(rec.headers.size(), 1u);
    EXPECT_EQ(rec.headers[0].second, "text/plain");
    engine::io::pollAll();
    EXPECT_EQ(seen.text, "ok");
}

TEST_F(HttpRequestTest, EveryRequestIsBoundedAndAReplyPastItsCapFails)
{
    http->route("GET", "http://svc/big", {200, std::string(5000, 'x'), 1, 4});
    Seen unbounded, capped, fits;
    auto a = request("GET", "http://svc/big", unbounded);
    auto b = request("GET", "http://svc/big", capped);
    auto c = request("GET", "http://svc/big", fits);
    b->setLimits({1, 2, 4096});
    c->setLimits({1, 2, 5000});
    a->send(), b->send(), c->send();
    ASSERT_EQ(http->requests().size(), 3u);
    // Nobody bounded the first: it still has a connect and a total time-out and a cap.
    const auto& first = http->requests()[0];
    EXPECT_GT(first.connectTimeoutSeconds, 0);
    EXPECT_GT(first.timeoutSeconds, 0);
    EXPECT_GT(first.maxBodyBytes, 0u);
    const auto& second = http->requests()[1];
    EXPECT_EQ(second.connectTimeoutSeconds, 1);
    EXPECT_EQ(second.timeoutSeconds, 2);
    EXPECT_EQ(second.maxBodyBytes, 4096u);
    ASSERT_TRUE(testsupport::pollUntil([&] { return unbounded.calls && capped.calls && fits.calls; }, 20));
    EXPECT_EQ(unbounded.status, 200);
    EXPECT_EQ(capped.status, 0);
    EXPECT_EQ(capped.text, "");
    EXPECT_EQ(fits.status, 200);
    EXPECT_EQ(fits.text.size(), 5000u);
}

TEST_F(HttpRequestTest, OnlyGetAndPostOpen)
{
    auto r = HttpRequest::create();
    EXPECT_FALSE(r->open("DELETE", "http://svc/"));
    EXPECT_EQ(r->getReadyState(), HttpRequest::kUnsent);
    EXPECT_FALSE(r->send()) << "not opened";
    EXPECT_TRUE(http->requests().empty());
}

TEST_F(HttpRequestTest, AbortSilencesEvenAnAnswerDueInTheSamePoll)
{
    http->route("GET", "http://svc/", {200, "x"});
    Seen first, second;
    auto a = request("GET", "http://svc/a", first);
    auto b = request("GET", "http://svc/b", second);
    // Both answers are due in the same poll; the first callback aborts the second request.
    a->setOnReadyStateChange([&](HttpRequest&) {
        ++first.calls;
        b->abort();
    });
    a->send(), b->send();
    engine::io::pollAll();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(b->getReadyState(), HttpRequest::kUnsent);
    EXPECT_EQ(http->pendingCount(), 0u);
    EXPECT_EQ(b->getReferenceCount(), 1) << "the in-flight hold went with the abort";
}

TEST_F(HttpRequestTest, AbortBeforeTheAnswerAndReuse)
{
    http->route("GET", "http://svc/", {200, "late", 3});
    Seen seen;
    auto r = request("GET", "http://svc/slow", seen);
    r->send();
    engine::io::pollAll();
    r->abort();
    for (int i = 0; i < 5; ++i) engine::io::pollAll();
    EXPECT_EQ(seen.calls, 0);

    // The same object can be opened and sent again.
    ASSERT_TRUE(r->open("GET", "http://svc/again"));
    r->send();
    EXPECT_TRUE(pollUntil([&] { return seen.calls > 0; }, 10));
    EXPECT_EQ(seen.text, "late");
}

TEST_F(HttpRequestTest, ClearedHandlerMeansNoCallbackAndTheRequestStillEnds)
{
    http->route("GET", "http://svc/", {200, "x"});
    Seen seen;
    auto r = request("GET", "http://svc/a", seen);
    r->send();
    r->clearOnReadyStateChange();
    engine::io::pollAll();
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(r->getReadyState(), HttpRequest::kDone);
}

TEST_F(HttpRequestTest, KeepsItselfAliveWhileInFlightOnly)
{
    http->route("GET", "http://svc/report", {200, ""});
    auto r = HttpRequest::create();
    r->open("GET", "http://svc/report?mac=00");
    r->send();
    EXPECT_EQ(r->getReferenceCount(), 2);
    engine::io::pollAll();
    EXPECT_EQ(r->getReferenceCount(), 1);

    // Fire and forget: no owner, no callback; it frees itself once answered (checked by the
    // leak checker in the sanitizer build).
    {
        auto f = HttpRequest::create();
        f->open("GET", "http://svc/report?mac=11");
        f->send();
    }
    engine::io::pollAll();
    EXPECT_EQ(http->requests().size(), 2u);
    EXPECT_EQ(http->pendingCount(), 0u);
}

TEST_F(HttpRequestTest, HandlerMayDropItsRequestOrSendItAgain)
{
    http->route("GET", "http://svc/", {200, "x"});
    RefPtr<HttpRequest> held = HttpRequest::create();
    held->open("GET", "http://svc/a");
    held->setOnReadyStateChange([&](HttpRequest&) { held.reset(); });
    held->send();
    engine::io::pollAll();
    EXPECT_FALSE(held);

    int calls = 0;
    auto again = HttpRequest::create();
    again->open("GET", "http://svc/b");
    again->setOnReadyStateChange([&](HttpRequest& req) {
        if (++calls == 1) {
            req.open("GET", "http://svc/c");
            req.send();
        }
    });
    again->send();
    EXPECT_TRUE(pollUntil([&] { return calls == 2; }, 5));
    EXPECT_EQ(http->requests().back().url, "http://svc/c");
}

// The fake transport itself.

TEST_F(HttpRequestTest, FakeRoutesLaterWinExactAndPredicate)
{
    http->route("", "http://svc/", {200, "any"});
    http->route("GET", "http://svc/a", {200, "prefix"});
    http->routeExact("GET", "http://svc/a", {200, "exact"});
    http->route([](const FakeHttp::Request& r) { return r.body == "magic"; },
                [](const FakeHttp::Request& r) {
                    return FakeHttp::Reply{201, "echo:" + r.url};
                });
    struct Case {
        const char* method;
        const char* url;
        const char* body;
        int status;
        const char* text;
    } cases[] = {
        {"GET", "http://svc/a?x=1", "", 200, "exact"},
        {"GET", "http://svc/ab", "", 200, "prefix"},
        {"POST", "http://svc/ab", "", 200, "any"},
        {"POST", "http://svc/z", "magic", 201, "echo:http://svc/z"},
        {"GET", "http://elsewhere/", "", 404, ""},
    };
    for (const auto& c : cases) {
        Seen seen;
        auto r = request(c.method, c.url, seen);
        r->send(c.body);
        engine::io::pollAll();
        EXPECT_EQ(seen.status, c.status) << c.url;
        EXPECT_EQ(seen.text, c.text) << c.url;
    }
    EXPECT_EQ(http->requestsTo("http://svc/a").size(), 3u) << "prefix match";
}

TEST_F(HttpRequestTest, FakeDelaysChunksAndNever)
{
    FakeHttp::Reply slow{200, "abcdef", 3, 3};
    http->route("GET", "http://svc/slow", slow);
    FakeHttp::Reply hang;
    hang.never = true;
    http->route("GET", "http://svc/hang", hang);
    Seen a, b;
    auto ra = request("GET", "http://svc/slow", a);
    auto rb = request("GET", "http://svc/hang", b);
    ra->send(), rb->send();
    int polls = 0;
    while (a.calls == 0 && polls < 20) {
        engine::io::pollAll();
        ++polls;
        if (a.calls == 0 && polls >= 3) {
            EXPECT_EQ(ra->getReadyState(), HttpRequest::kLoading);
        }
    }
    EXPECT_EQ(polls, 5) << "first slice on the third poll, then one slice per poll";
    EXPECT_EQ(a.text, "abcdef");
    for (int i = 0; i < 20; ++i) engine::io::pollAll();
    EXPECT_EQ(b.calls, 0);
    EXPECT_EQ(http->pendingCount(), 1u);
    rb->abort();
    EXPECT_EQ(http->pendingCount(), 0u);
}

} // namespace
