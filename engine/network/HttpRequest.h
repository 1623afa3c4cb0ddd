#pragma once
// An asynchronous web request in the manner the game's screens expect: open, send, and one
// callback when the exchange is done, read through ready state, status and response text.
#include "engine/base/Ref.h"
#include "engine/network/HttpTransport.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class HttpRequest : public Ref {
public:
    enum ReadyState { kUnsent = 0, kOpened = 1, kHeadersReceived = 2, kLoading = 3, kDone = 4 };
    // Gets the request itself, so that the handler need not hold it (holding it in its own
    // handler would keep it alive for good).
    using Callback = std::function<void(HttpRequest& request)>;

    static RefPtr<HttpRequest> create() { return RefPtr<HttpRequest>(new HttpRequest()); }

    // "GET" or "POST"; any other method is refused and nothing changes. Opening again aborts
    // a transfer in flight and forgets the previous answer and headers.
    bool open(const std::string& method, const std::string& url);
    void setRequestHeader(const std::string& name, const std::string& value);
    // Bounds of the next exchange. Without them a request still ends: see kDefaultLimits.
    void setLimits(const HttpLimits& limits) { limits_ = limits; }
    const HttpLimits& getLimits() const { return limits_; }
    // Limit for the whole exchange in seconds; 0 waits as long as it takes.
    void setTimeout(double seconds) { limits_.timeoutSeconds = seconds; }
    double getTimeout() const { return limits_.timeoutSeconds; }

    // No request waits forever or buffers without end, even one nobody bounded.
    static constexpr HttpLimits kDefaultLimits{10, 30, 4u << 20};

    // Starts the exchange; false unless opened and idle. Until it is done or aborted the request
    // keeps itself alive, so a fire-and-forget request needs no owner and no callback.
    bool send(const std::string& body = "");
    // Stops the exchange; its callback never runs afterwards. Back to unsent.
    void abort();

    // Runs once per exchange, on the screen thread, at ready state 4: status 0 means it failed
    // or timed out.
    void setOnReadyStateChange(Callback callback) { callback_ = std::move(callback); }
    void clearOnReadyStateChange() { callback_ = nullptr; }

    int getReadyState() const { return readyState_; }
    int getStatus() const { return status_; }
    const std::string& getResponseText() const { return response_; }
    // Why an exchange with status 0 failed (the transport's text), for the log.
    const std::string& getError() const { return error_; }

private:
    HttpRequest() = default;
    void onDone(const HttpResult& result);

    HttpTransfer transfer_;
    HttpLimits limits_ = kDefaultLimits;
    Callback callback_;
    int readyState_ = kUnsent;
    int status_ = 0;
    std::string response_;
    std::string error_;
    std::shared_ptr<HttpTransport> transport_;
    std::optional<HttpTransport::Id> transferId_;
};

} // namespace engine
