#pragma once
// The seam under HttpRequest and Downloader: something that carries HTTP exchanges, each
// known by an id, and reports back on the poll loop. The default goes over the
// network; tests put a scripted one in its place.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The bounds of one kind of exchange. Zero in a field means no bound.
struct HttpLimits {
    double connectTimeoutSeconds = 0;
    double timeoutSeconds = 0; // the whole exchange, connect included
    uint64_t maxBodyBytes = 0; // a longer reply body fails the exchange
};

// The failure text of a reply body over its cap, the same for every transport.
std::string bodyOverCapError(uint64_t cap);

struct HttpTransfer {
    std::string method = "GET"; // GET or POST
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Zero means no limit. A stalled transfer (no bytes for this long) fails like a time-out.
    double timeoutSeconds = 0;
    double connectTimeoutSeconds = 0;
    double stallTimeoutSeconds = 0;
    uint64_t maxBodyBytes = 0; // zero means no cap

    void applyLimits(const HttpLimits& limits)
    {
        timeoutSeconds = limits.timeoutSeconds;
        connectTimeoutSeconds = limits.connectTimeoutSeconds;
        maxBodyBytes = limits.maxBodyBytes;
    }
};

struct HttpResult {
    int status = 0;    // HTTP status; 0 when the exchange failed or timed out
    std::string error; // why it failed; never holds the address
};

// Every callback runs inside the transport's poll on the screen thread, never inside start().
struct HttpTransferHandler {
    std::function<void(std::string_view chunk)> onData;                // body bytes as they come
    std::function<void(uint64_t received, uint64_t total)> onProgress; // total 0 when unknown
    std::function<void(const HttpResult&)> onDone;                     // last call for this id
};

class HttpTransport {
public:
    using Id = uint64_t;
    virtual ~HttpTransport() = default;

    virtual Id start(HttpTransfer transfer, HttpTransferHandler handler) = 0;
    // After this returns no callback of the transfer runs, even one already due in this poll.
    // Unknown or finished ids are ignored.
    virtual void cancel(Id id) = 0;
};

// The process-wide transport. Replacing it returns the previous one; nullptr restores the
// default. Transfers already started stay with the transport that started them.
std::shared_ptr<HttpTransport> currentHttpTransport();
std::shared_ptr<HttpTransport> setHttpTransport(std::shared_ptr<HttpTransport> transport);

// The default: non-blocking transfers polled from the I/O poll loop.
std::shared_ptr<HttpTransport> makeNetworkHttpTransport();

} // namespace engine
