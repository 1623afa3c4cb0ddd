#include "engine/network/HttpTransport.h"

#include "engine/base/IoPoll.h"
#include "engine/base/Log.h"
#include "engine/network/Url.h"

#include <cmath>
#include <curl/curl.h>
#include <map>
#include <optional>

namespace engine {
namespace {

long toMillis(double seconds)
{
    return seconds > 0 ? static_cast<long>(std::ceil(seconds * 1000)) : 0;
}

class NetworkTransport final : public HttpTransport {
public:
    NetworkTransport()
    {
        static const CURLcode globalInit = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (globalInit != CURLE_OK) logError("HTTP: network library failed to start");
        multi_ = curl_multi_init();
    }

    ~NetworkTransport() override
    {
        if (poller_) io::removePoller(*poller_);
        for (auto& [id, t] : active_) curl_multi_remove_handle(multi_, t->easy);
        active_.clear();
        curl_multi_cleanup(multi_);
    }

    Id start(HttpTransfer transfer, HttpTransferHandler handler) override
    {
        Id id = next_++;
        auto t = std::make_shared<Active>();
        t->handler = std::move(handler);
        t->logName = transfer.method + " " + urlForLog(transfer.url);
        t->maxBody = transfer.maxBodyBytes;
        t->easy = curl_easy_init();
        if (!t->easy || !configure(*t, transfer, id) || curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
            // Reported on the next poll like any other failure, never from inside start().
            t->added = false;
            t->startError = CURLE_FAILED_INIT;
        }
        active_.emplace(id, std::move(t));
        logDebug("HTTP ", active_[id]->logName);
        if (!poller_) poller_ = io::addPoller([this] { poll(); });
        return id;
    }

    void cancel(Id id) override
    {
        auto it = active_.find(id);
        if (it == active_.end()) return;
        it->second->cancelled = true;
        if (it->second->added) curl_multi_remove_handle(multi_, it->second->easy);
        active_.erase(it);
    }

private:
    struct Active {
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        bool added = true;
        bool cancelled = false;
        CURLcode startError = CURLE_OK;
        std::string pending; // bytes received in the last perform, handed on outside curl's callbacks
        uint64_t received = 0;
        uint64_t maxBody = 0;
        bool overCap = false;
        std::string logName;
        HttpTransferHandler handler;

        Active() = default;
        Active(const Active&) = delete;
        Active& operator=(const Active&) = delete;
        ~Active()
        {
            if (easy) curl_easy_cleanup(easy);
            curl_slist_free_all(headers);
        }
    };

    static size_t onWrite(char* data, size_t size, size_t count, void* user)
    {
        auto* t = static_cast<Active*>(user);
        size_t n = size * count;
        // Refused before it is buffered: a reply without a length can be endless.
        if (t->maxBody && t->received + t->pending.size() + n > t->maxBody) {
            t->overCap = true;
            return CURL_WRITEFUNC_ERROR;
        }
        t->pending.append(data, n);
        return n;
    }

    static bool configure(Active& t, const HttpTransfer& transfer, Id id)
    {
        CURL* e = t.easy;
        if (transfer.method != "GET" && transfer.method != "POST") return false;
        for (const auto& [name, value] : transfer.headers)
            t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
        bool ok = curl_easy_setopt(e, CURLOPT_URL, transfer.url.c_str()) == CURLE_OK;
        // Addresses can come from servers: only web protocols, also after a redirect.
        ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
        if (!ok) return false;
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &NetworkTransport::onWrite);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
        if (transfer.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, transfer.body.c_str());
        }
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, toMillis(transfer.timeoutSeconds));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, toMillis(transfer.connectTimeoutSeconds));
        // A declared length over the cap fails before the body comes.
        if (transfer.maxBodyBytes)
            curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBodyBytes));
        if (transfer.stallTimeoutSeconds > 0) {
            curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME,
                             std::max(1L, static_cast<long>(std::ceil(transfer.stallTimeoutSeconds))));
        }
        return true;
    }

    std::shared_ptr<Active> find(Id id)
    {
        auto it = active_.find(id);
        return it == active_.end() ? nullptr : it->second;
    }

    void poll()
    {
        int running = 0;
        curl_multi_perform(multi_, &running);

        // Completions are read before any callback runs: a callback may cancel other transfers.
        std::vector<std::pair<Id, CURLcode>> done;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            char* priv = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
            done.emplace_back(static_cast<Id>(reinterpret_cast<uintptr_t>(priv)), msg->data.result);
        }
        std::vector<Id> ids;
        for (auto& [id, t] : active_) {
            if (!t->added)
                done.emplace_back(id, t->startError);
            else
                ids.push_back(id);
        }

        for (Id id : ids) deliverData(id);
        for (auto [id, code] : done) finish(id, code);

        if (active_.empty() && poller_) {
            io::removePoller(*poller_);
            poller_.reset();
        }
    }

    void deliverData(Id id)
    {
        auto t = find(id); // keeps the record alive while its own callbacks run
        if (!t || t->pending.empty()) return;
        std::string chunk = std::move(t->pending);
        t->pending.clear();
        t->received += chunk.size();
        if (t->handler.onData) t->handler.onData(chunk);
        if (t->cancelled || !t->handler.onProgress) return;
        curl_off_t length = -1;
        curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        t->handler.onProgress(t->received, length > 0 ? static_cast<uint64_t>(length) : 0);
    }

    void finish(Id id, CURLcode code)
    {
        auto t = find(id);
        if (!t) return; // cancelled by an earlier callback of this poll
        deliverData(id);
        if (t->cancelled) return;
        active_.erase(id);
        if (t->added) curl_multi_remove_handle(multi_, t->easy);

        HttpResult result;
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            result.status = static_cast<int>(status);
        } else if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
            result.error = bodyOverCapError(t->maxBody);
        } else {
            result.error = curl_easy_strerror(code);
        }
        if (result.error.empty())
            logDebug("HTTP ", t->logName, " -> ", result.status);
        else
            logWarn("HTTP ", t->logName, " failed: ", result.error);
        if (t->handler.onDone) t->handler.onDone(result);
    }

    CURLM* multi_ = nullptr;
    std::map<Id, std::shared_ptr<Active>> active_;
    Id next_ = 1;
    std::optional<io::PollerId> poller_;
};

std::shared_ptr<HttpTransport>& installed()
{
    static std::shared_ptr<HttpTransport> transport;
    return transport;
}

std::shared_ptr<HttpTransport> defaultTransport()
{
    // Never destroyed: transfers may still be in flight while statics go away at exit.
    static auto* instance = new NetworkTransport();
    return std::shared_ptr<HttpTransport>(std::shared_ptr<void>(), instance);
}

} // namespace

std::string bodyOverCapError(uint64_t cap)
{
    return "reply body over its cap of " + std::to_string(cap) + " bytes";
}

std::shared_ptr<HttpTransport> makeNetworkHttpTransport()
{
    return std::make_shared<NetworkTransport>();
}

std::shared_ptr<HttpTransport> currentHttpTransport()
{
    return installed() ? installed() : defaultTransport();
}

std::shared_ptr<HttpTransport> setHttpTransport(std::shared_ptr<HttpTransport> transport)
{
    auto previous = currentHttpTransport();
    installed() = std::move(transport);
    return previous;
}

} // namespace engine
