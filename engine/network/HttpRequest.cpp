#include "engine/network/HttpRequest.h"
#include "engine/base/Guard.h"

namespace engine {

bool HttpRequest::open(const std::string& method, const std::string& url)
{
    if (method != "GET" && method != "POST") return false;
    RefPtr<HttpRequest> keep(this); // aborting drops the in-flight hold
    abort();
    transfer_ = HttpTransfer{};
    transfer_.method = method;
    transfer_.url = url;
    readyState_ = kOpened;
    return true;
}

void HttpRequest::setRequestHeader(const std::string& name, const std::string& value)
{
    transfer_.headers.emplace_back(name, value);
}

bool HttpRequest::send(const std::string& body)
{
    if (readyState_ != kOpened || transferId_) return false;
    status_ = 0;
    response_.clear();
    HttpTransfer transfer = transfer_;
    transfer.body = body;
    transfer.applyLimits(limits_);

    HttpTransferHandler handler;
    handler.onData = [this](std::string_view chunk) {
        readyState_ = kLoading;
        response_.append(chunk);
    };
    // The transport's record of the transfer holds the request while it is in flight, so a
    // transfer that is cancelled or dropped by its transport lets the request go too.
    handler.onDone = [this, keep = RefPtr<HttpRequest>(this)](const HttpResult& result) { onDone(result); };

    transport_ = currentHttpTransport();
    transferId_ = transport_->start(std::move(transfer), std::move(handler));
    return true;
}

void HttpRequest::abort()
{
    RefPtr<HttpRequest> keep(this); // cancelling drops the transfer's hold
    if (transferId_) transport_->cancel(*transferId_);
    transferId_.reset();
    readyState_ = kUnsent;
    status_ = 0;
    response_.clear();
}

void HttpRequest::onDone(const HttpResult& result)
{
    RefPtr<HttpRequest> keep(this); // the transport lets its record go after this call
    transferId_.reset();
    readyState_ = kDone;
    status_ = result.status;
    error_ = result.error;
    if (status_ == 0) response_.clear();
    // A copy: the callback may replace itself, or open and send the request again.
    if (auto callback = callback_) guarded("HTTP callback", callback, *this);
}

} // namespace engine
