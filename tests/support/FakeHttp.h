#pragma once
// A scripted HTTP transport for tests: a route table answers each request with a status and
// a body after some polls (or never), and every request is recorded for assertions. Answers
// come from engine::io::pollAll(), never from inside send().
#include "engine/base/IoPoll.h"
#include "engine/network/HttpTransport.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class FakeHttp : public engine::HttpTransport {
public:
    struct Reply {
        int status = 200; // 0: the exchange fails as if the network were down
        std::string body; // with status 0: the transport's error text ("" = "connection failed")
        int delayPolls = 1; // answered on this poll after the request (at least the next one)
        int chunks = 1;     // the body comes in this many slices, one per poll
        bool never = false; // no answer at all, as with a server that hangs
    };
    struct Request {
        std::string method, url, body; // url in full, query included
        std::vector<std::pair<std::string, std::string>> headers;
        double timeoutSeconds = 0, connectTimeoutSeconds = 0;
        uint64_t maxBodyBytes = 0;
        std::string path() const; // url without query
    };
    using Predicate = std::function<bool(const Request&)>;
    using Responder = std::function<Reply(const Request&)>;

    ~FakeHttp() override;

    // Later routes win over earlier ones; an empty method matches any. Unmatched requests get 404.
    // `prefix` and `url` are matched against the address without its query.
    void route(const std::string& method, const std::string& prefix, Reply reply);
    void routeExact(const std::string& method, const std::string& url, Reply reply);
    void route(Predicate match, Responder respond);
    void clearRoutes() { routes_.clear(); }

    const std::vector<Request>& requests() const { return requests_; }
    // Requests whose address without query starts with `prefix`.
    std::vector<Request> requestsTo(const std::string& prefix) const;
    size_t pendingCount() const { return pending_.size(); }
    // Forgets every unanswered transfer without calling it back. A request in flight
    // holds its transport, so a test's leftover requests would otherwise keep both alive.
    void abandonPending();

    Id start(engine::HttpTransfer transfer, engine::HttpTransferHandler handler) override;
    void cancel(Id id) override;

private:
    struct Route {
        Predicate match;
        Responder respond;
    };
    struct Pending {
        Reply reply;
        engine::HttpTransferHandler handler;
        int wait = 1;
        int chunksSent = 0;
        size_t bytesSent = 0;
        uint64_t maxBody = 0;
        bool cancelled = false;
    };
    void poll();
    void deliver(Id id, Pending& p);

    std::vector<Route> routes_;
    std::vector<Request> requests_;
    std::map<Id, std::shared_ptr<Pending>> pending_;
    Id next_ = 1;
    std::optional<engine::io::PollerId> poller_;
    // Expires with this object: a request whose answer drops the last owner of the
    // transport (a fire-and-forget request outliving its test) ends the poll safely.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Puts a fresh FakeHttp in place of the process-wide transport for its lifetime.
class ScopedFakeHttp {
public:
    ScopedFakeHttp();
    ~ScopedFakeHttp();
    ScopedFakeHttp(const ScopedFakeHttp&) = delete;
    ScopedFakeHttp& operator=(const ScopedFakeHttp&) = delete;
    FakeHttp* operator->() const { return fake_.get(); }
    FakeHttp& operator*() const { return *fake_; }

private:
    std::shared_ptr<FakeHttp> fake_;
    std::shared_ptr<engine::HttpTransport> previous_;
};

// Runs engine::io::pollAll() until `done` holds, at most `maxPolls` times, pausing between
// polls (for real sockets). Returns whether `done` held.
bool pollUntil(const std::function<bool()>& done, int maxPolls = 1000,
               std::chrono::milliseconds pause = std::chrono::milliseconds(0));

} // namespace testsupport
