/*
 * Plays the part of the network for tests: start() picks a scripted reply for a request at once,
 * and later polls hand it to the request's handler slice by slice. A started transfer lives in a
 * map under its id, where poll() counts down its delay and calls deliver(), until it is finished,
 * cancelled or abandoned. Handlers may start or cancel requests, or drop the transport, while a
 * poll is running, and much of the order of steps here exists for that. ScopedFakeHttp installs
 * such a transport and puts the former one back.
 */
#include "support/FakeHttp.h"

#include <algorithm>
#include <thread>

namespace testsupport {

namespace {
std::string withoutQuery(const std::string& url)
{
    return url.substr(0, url.find_first_of("?#"));
}
} // namespace

std::string FakeHttp::Request::path() const
{
    return withoutQuery(url);
}

FakeHttp::~FakeHttp()
{
    // The poller's callback holds a plain pointer to this object, so it must not outlive it.
    if (poller_) engine::io::removePoller(*poller_);
}

void FakeHttp::route(const std::string& method, const std::string& prefix, Reply reply)
{
    route(
        [=](const Request& r) {
            return (method.empty() || r.method == method) && r.path().starts_with(prefix);
        },
        [reply](const Request&) { return reply; });
}

// Compares with the address already stripped of its query, so a `url` that itself contains "?"
// never matches.
void FakeHttp::routeExact(const std::string& method, const std::string& url, Reply reply)
{
    route([=](const Request& r) { return (method.empty() || r.method == method) && r.path() == url; },
          [reply](const Request&) { return reply; });
}

void FakeHttp::route(Predicate match, Responder respond)
{
    routes_.push_back({std::move(match), std::move(respond)});
}

std::vector<FakeHttp::Request> FakeHttp::requestsTo(const std::string& prefix) const
{
    std::vector<Request> out;
    std::copy_if(requests_.begin(), requests_.end(), std::back_inserter(out),
                 [&](const Request& r) { return r.path().starts_with(prefix); });
    return out;
}

FakeHttp::Id FakeHttp::start(engine::HttpTransfer transfer, engine::HttpTransferHandler handler)
{
    Request request{transfer.method,         transfer.url,
                    transfer.body,           transfer.headers,
                    transfer.timeoutSeconds, transfer.connectTimeoutSeconds,
                    transfer.maxBodyBytes};
    Reply reply{404, "", 1, 1, false};
    // Walks backwards so that the route added last is tried first; with no match the 404 above
    // stands.
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
        if (it->match(request)) {
            reply = it->respond(request);
            break;
        }
    }
    // Recorded only after the responder has run, so a responder that looks at requests() sees the
    // earlier requests but not its own.
    requests_.push_back(std::move(request));

    auto p = std::make_shared<Pending>();
    // A delay of 0 or less counts as 1, which keeps the answer out of this call. It is read before
    // the reply is moved away on the next step.
    p->wait = std::max(1, reply.delayPolls);
    p->reply = std::move(reply);
    // deliver() divides by this number, so it must be at least 1.
    p->reply.chunks = std::max(1, p->reply.chunks);
    p->handler = std::move(handler);
    p->maxBody = transfer.maxBodyBytes;
    Id id = next_++;
    pending_.emplace(id, std::move(p));
    if (!poller_) poller_ = engine::io::addPoller([this] { poll(); });
    return id;
}

void FakeHttp::cancel(Id id)
{
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    // The flag is for a deliver() that is running a callback of this very transfer: it still holds
    // the object after the erase and stops when it sees the flag. An unknown or finished id is
    // ignored.
    it->second->cancelled = true;
    pending_.erase(it);
}

void FakeHttp::poll()
{
    // Works on a copy of the ids, because callbacks may change the map. A request started by a
    // callback is not in the copy and waits for the next poll.
    std::vector<Id> ids;
    for (auto& [id, p] : pending_) ids.push_back(id);
    std::weak_ptr<int> alive = alive_;
    for (Id id : ids) {
        auto it = pending_.find(id);
        if (it == pending_.end()) continue; // cancelled by an earlier callback of this poll
        auto p = it->second;                // kept alive while its callbacks run
        // With delayPolls 3 the count goes 2, 1, 0 and the third poll answers. A reply marked
        // `never` stays pending until it is cancelled or abandoned.
        if (p->reply.never || --p->wait > 0) continue;
        deliver(id, *p);
        if (alive.expired()) return; // the callback released the last owner of this transport
    }
    // The poller stays once added, like a real transport's: re-adding it would move it
    // behind the pollers that send requests, and answers would come a poll later.
}

void FakeHttp::deliver(Id id, Pending& p)
{
    const Reply& reply = p.reply;
    auto& h = p.handler;
    bool last = true;
    if (reply.status != 0 && !reply.body.empty()) {
        size_t size = reply.body.size();
        // Rounds up so that the slices cover the body: 10 bytes in 3 chunks give 4, 4 and 2. A
        // body shorter than the number of chunks takes one poll a byte.
        size_t slice = (size + static_cast<size_t>(reply.chunks) - 1) / static_cast<size_t>(reply.chunks);
        size_t count = std::min(slice, size - p.bytesSent);
        // A cap of 0 means no cap. With a cap of 5 and slices of 4, the first slice is delivered
        // and the second, reaching 8, ends the transfer with an error.
        if (p.maxBody && p.bytesSent + count > p.maxBody) {
            // As the network transport does: the slice that would pass the cap is refused.
            pending_.erase(id);
            engine::HttpResult over;
            over.error = engine::bodyOverCapError(p.maxBody);
            if (h.onDone) h.onDone(over);
            return;
        }
        std::string chunk = reply.body.substr(p.bytesSent, count);
        p.bytesSent += count;
        last = p.bytesSent == size;
        if (h.onData) h.onData(chunk);
        // The callback may have cancelled the transfer; then neither progress nor onDone may
        // follow.
        if (p.cancelled) return;
        if (h.onProgress) h.onProgress(p.bytesSent, size);
        if (p.cancelled) return;
    }
    if (!last) {
        p.wait = 1;
        return;
    }
    // Taken out before onDone runs, so a handler that cancels its own id or reads pendingCount()
    // finds the transfer already gone. The caller's shared pointer keeps `p` valid.
    pending_.erase(id);
    engine::HttpResult result;
    result.status = reply.status;
    if (reply.status == 0) result.error = reply.body.empty() ? "connection failed" : reply.body;
    if (h.onDone) h.onDone(result);
}

ScopedFakeHttp::ScopedFakeHttp()
    : fake_(std::make_shared<FakeHttp>()), previous_(engine::setHttpTransport(fake_))
{}

void FakeHttp::abandonPending()
{
    // Moved to a local map first, so that a cancel() made while the handlers are destroyed finds
    // an empty map instead of one being cleared.
    auto dropped = std::move(pending_);
    pending_.clear();
    if (poller_) {
        engine::io::removePoller(*poller_);
        // Emptied so that the next start() adds a new poller.
        poller_.reset();
    }
    dropped.clear(); // the requests' handlers go last, outside the map
}

ScopedFakeHttp::~ScopedFakeHttp()
{
    fake_->abandonPending();
    engine::setHttpTransport(previous_);
}

bool pollUntil(const std::function<bool()>& done, int maxPolls, std::chrono::milliseconds pause)
{
    // Checks before polling, so a condition that already holds costs no poll, and once more after
    // the last one. With maxPolls 0 it only checks.
    for (int i = 0; i < maxPolls; ++i) {
        if (done()) return true;
        engine::io::pollAll();
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
    }
    return done();
}

} // namespace testsupport
