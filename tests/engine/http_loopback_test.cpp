// HttpRequest over the real network transport against a small server on 127.0.0.1.
#include <gtest/gtest.h>

// The packaged server library is built with these; its header must see the same.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include "engine/base/Log.h"
#include "engine/network/HttpRequest.h"
#include "support/FakeHttp.h"

#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using engine::HttpRequest;
using engine::RefPtr;
using namespace std::chrono_literals;

namespace {

// A port that was free a moment ago and has nothing listening on it.
int unusedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

class LoopbackServer {
public:
    LoopbackServer()
    {
        server_.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("hello " + req.get_param_value("name"), "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Tag") + ":" + req.body, "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("gone", "text/plain");
        });
        server_.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            ++hangs_;
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, 5s, [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1 << 20, 'b'), "text/plain");
        });
        // No length: only the reader's cap ends it (and a bound here, should the cap fail).
        server_.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [sent = size_t(0)](size_t, httplib::DataSink& sink) mutable {
                std::string chunk(16 << 10, 'e');
                sent += chunk.size();
                return sent < (64u << 20) && sink.write(chunk.data(), chunk.size());
            });
        });
        // One request per connection, so that stopping never waits for an idle keep-alive.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stopping a server that has not begun listening would be lost, and join would hang.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer()
    {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }
    int hangs() const { return hangs_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> hangs_{0};
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

class HttpLoopback : public ::testing::Test {
protected:
    void SetUp() override { engine::setHttpTransport(nullptr); }

    struct Seen {
        int calls = 0, status = -1;
        std::string text;
    };
    RefPtr<HttpRequest> request(const std::string& method, const std::string& url, Seen& seen)
    {
        auto r = HttpRequest::create();
        EXPECT_TRUE(r->open(method, url));
        r->setOnReadyStateChange([&seen](HttpRequest& req) {
            ++seen.calls;
            EXPECT_EQ(req.getReadyState(), HttpRequest::kDone);
            seen.status = req.getStatus();
            seen.text = req.getResponseText();
        });
        return r;
    }
    // Bounded: at most about five seconds of 1 ms pauses.
    static bool waitFor(const std::function<bool()>& done) { return testsupport::pollUntil(done, 5000, 1ms); }

    LoopbackServer server;
};

TEST_F(HttpLoopback, GetAndPost)
{
    Seen get, post, missing;
    auto g = request("GET", server.url("/hello?name=%E6%B5%8B"), get);
    auto p = request("POST", server.url("/echo?x=1"), post);
    p->setRequestHeader("X-Tag", "t");
    auto m = request("GET", server.url("/missing"), missing);
    g->send(), p->send("body bytes"), m->send();
    ASSERT_TRUE(waitFor([&] { return get.calls && post.calls && missing.calls; }));
    EXPECT_EQ(get.status, 200);
    EXPECT_EQ(get.text, "hello 测");
    EXPECT_EQ(post.status, 200);
    EXPECT_EQ(post.text, "t:body bytes");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.text, "gone");
    EXPECT_EQ(get.calls + post.calls + missing.calls, 3);
}

TEST_F(HttpLoopback, RefusedConnectionAndOtherProtocolsEndWithStatusZero)
{
    int freePort = unusedPort();
    Seen refused, file;
    auto a = request("GET", "http://127.0.0.1:" + std::to_string(freePort) + "/", refused);
    auto b = request("GET", "file:///etc/hostname", file);
    a->send(), b->send();
    ASSERT_TRUE(waitFor([&] { return refused.calls && file.calls; }));
    EXPECT_EQ(refused.status, 0);
    EXPECT_EQ(file.status, 0);
    EXPECT_EQ(file.text, "");
}

TEST_F(HttpLoopback, TimeOutEndsWithStatusZero)
{
    Seen seen;
    auto r = request("GET", server.url("/hang"), seen);
    r->setTimeout(0.05);
    r->send();
    ASSERT_TRUE(waitFor([&] { return seen.calls > 0; }));
    EXPECT_EQ(seen.status, 0);
    EXPECT_EQ(seen.text, "");
}

TEST_F(HttpLoopback, RepliesPastTheBodyCapFailWithTheCauseLogged)
{
    std::vector<std::string> lines;
    auto previous =
        engine::logging::setSink([&](engine::LogLevel, const std::string& s) { lines.push_back(s); });
    engine::HttpLimits limits{2, 5, 64 << 10};
    Seen declared, endless, small;
    auto a = request("GET", server.url("/big"), declared);
    auto b = request("GET", server.url("/endless"), endless);
    auto c = request("GET", server.url("/hello?name=x"), small);
    for (auto* r : {a.get(), b.get(), c.get()}) r->setLimits(limits);
    a->send(), b->send(), c->send();
    bool done = waitFor([&] { return declared.calls && endless.calls && small.calls; });
    engine::logging::setSink(previous);
    ASSERT_TRUE(done);
    EXPECT_EQ(declared.status, 0);
    EXPECT_EQ(declared.text, "");
    EXPECT_EQ(endless.status, 0);
    EXPECT_EQ(endless.text, "");
    EXPECT_EQ(small.status, 200);
    EXPECT_EQ(small.text, "hello x");
    int causes = 0;
    for (const auto& line : lines) causes += line.find(engine::bodyOverCapError(64 << 10)) != std::string::npos;
    EXPECT_EQ(causes, 2);
}

TEST_F(HttpLoopback, AbortedRequestNeverCallsBack)
{
    Seen seen;
    auto r = request("GET", server.url("/hang"), seen);
    r->send();
    ASSERT_TRUE(waitFor([&] { return server.hangs() > 0; }));
    r->abort();
    EXPECT_EQ(r->getReferenceCount(), 1);
    // A second request to the same server finishing proves the loop kept running.
    Seen other;
    auto o = request("GET", server.url("/hello"), other);
    o->send();
    ASSERT_TRUE(waitFor([&] { return other.calls > 0; }));
    for (int i = 0; i < 20; ++i) engine::io::pollAll();
    EXPECT_EQ(seen.calls, 0);
}

TEST_F(HttpLoopback, LogShowsHostAndPathButNeverQueriesOrUserInfo)
{
    std::vector<std::string> lines;
    auto previous =
        engine::logging::setSink([&](engine::LogLevel, const std::string& s) { lines.push_back(s); });
    engine::logging::setMinLevel(engine::LogLevel::Debug);
    Seen ok, refused;
    std::string authority = "user:pw@127.0.0.1:";
    auto a = request("GET", "http://" + authority + std::to_string(server.port()) + "/hello?sign=SECRET", ok);
    auto b = request("POST", "http://" + authority + std::to_string(unusedPort()) + "/login?token=SECRET",
                     refused);
    a->send(), b->send("password=SECRET");
    bool done = waitFor([&] { return ok.calls && refused.calls; });
    engine::logging::setMinLevel(engine::LogLevel::Info);
    engine::logging::setSink(previous);
    ASSERT_TRUE(done);

    bool sawPath = false;
    for (const auto& l : lines) {
        EXPECT_EQ(l.find("SECRET"), std::string::npos) << l;
        EXPECT_EQ(l.find("pw"), std::string::npos) << l;
        sawPath =
            sawPath || l.find("127.0.0.1:" + std::to_string(server.port()) + "/hello") != std::string::npos;
    }
    EXPECT_TRUE(sawPath);
}

} // namespace
