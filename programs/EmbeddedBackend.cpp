#include "EmbeddedBackend.h"

#include <chrono>
#include <map>
#include <vector>

#include "core/net/Loopback.h"
#include "devserver/Backend.h"
#include "devserver/GameServerHandler.h"
#include "engine/base/IoPoll.h"
#include "engine/base/Log.h"

namespace {

// A session's mailbox that ends the frame loop's sleep: sessions write from
// whatever thread they run on (a kick-off comes from another client's login).
class WakingMailbox final : public devserver::SessionLink {
public:
    devserver::MailboxLink::Mail take() { return box_.take(); }

private:
    // The box is a member, not shared: what reaches it goes in at once.
    void deliver(const devserver::WireMessage& message) override
    {
        box_.send(message);
        engine::io::wake();
    }
    void end() override
    {
        box_.close();
        engine::io::wake();
    }

    devserver::MailboxLink box_;
};

// One backend server seen as an in-process endpoint of the core's links.
class HandlerBridge final : public tolv::LoopbackServer {
public:
    explicit HandlerBridge(std::shared_ptr<devserver::GameServerHandler> handler) : handler_(std::move(handler)) {}

    bool acceptConnection(const std::shared_ptr<tolv::LoopbackPeer>& peer) override
    {
        auto link = std::make_shared<WakingMailbox>();
        auto session = handler_->openSession(link);
        if (!session) return false;
        links_[peer.get()] = {peer, link, session};
        deliver(links_[peer.get()]);
        return true;
    }

    void onMessage(const std::shared_ptr<tolv::LoopbackPeer>& peer, const tolv::wire::WireMessage& message) override
    {
        auto it = links_.find(peer.get());
        if (it == links_.end()) return;
        it->second.session->onMessage(message);
        deliver(it->second);
    }

    void onClosed(const std::shared_ptr<tolv::LoopbackPeer>& peer) override
    {
        auto it = links_.find(peer.get());
        if (it == links_.end()) return;
        auto session = it->second.session;
        links_.erase(it);
        session->onClosed();
    }

    // A session can be written to from another one (a kick-off), so every
    // mailbox is drained once a frame too.
    void drainAll()
    {
        std::vector<void*> keys;
        for (auto& [key, link] : links_) keys.push_back(key);
        for (void* key : keys) {
            auto it = links_.find(key);
            if (it != links_.end()) deliver(it->second);
        }
    }

private:
    struct Link {
        std::shared_ptr<tolv::LoopbackPeer> peer;
        std::shared_ptr<WakingMailbox> mailbox;
        std::shared_ptr<devserver::GameSession> session;
    };

    void deliver(Link& link)
    {
        auto mail = link.mailbox->take();
        for (const auto& m : mail.messages) link.peer->send(m);
        if (mail.closed) link.peer->close();
    }

    std::shared_ptr<devserver::GameServerHandler> handler_;
    std::map<void*, Link> links_;
};

constexpr const char* kHost = "127.0.0.1";
// One client asks: a few of its requests at once (parameters, an account, downloads).
constexpr size_t kWebWorkers = 8;

} // namespace

struct EmbeddedBackend::Bridges {
    std::vector<std::pair<int, std::shared_ptr<HandlerBridge>>> servers;
    engine::io::PollerId poller = 0;
};

EmbeddedBackend::EmbeddedBackend() = default;
EmbeddedBackend::~EmbeddedBackend() { stop(); }

bool EmbeddedBackend::start(const std::string& dataDir, const std::string& resourceRoot, bool devEvents,
                            bool storageKeeper, int httpPort)
{
    (void)resourceRoot;
    backend_ = std::make_unique<devserver::Backend>();
    devserver::Options o;
    o.dataDir = dataDir;
    // Two clients on one machine each get their own port; the client learns it from
    // parameterUrl().
    o.httpPort = httpPort;
    o.httpWorkers = kWebWorkers;
    o.tcpGameServers = false;
    o.devEventsAtEntry = devEvents;
    o.storageKeeper = storageKeeper;
    o.devRecharge = true;
    o.payType = payType_;
    std::string error;
    if (!backend_->start(o, &error)) {
        engine::logError("embedded backend: ", error);
        backend_.reset();
        return false;
    }
    bridges_ = std::make_unique<Bridges>();
    const std::pair<int, std::shared_ptr<devserver::GameServerHandler>> servers[] = {
        {backend_->gatewayPort(), backend_->gateway()},
        {backend_->loginPort(), backend_->loginServer()},
        {backend_->gamePort(), backend_->gameServer()},
    };
    for (auto& [port, handler] : servers) {
        auto bridge = std::make_shared<HandlerBridge>(handler);
        tolv::registerLoopbackEndpoint(kHost, port, bridge);
        bridges_->servers.emplace_back(port, bridge);
    }
    Bridges* b = bridges_.get();
    // Waits for nothing of its own: a session's mail wakes the loop.
    bridges_->poller = engine::io::addPoller(
        [b] {
            for (auto& [port, bridge] : b->servers) bridge->drainAll();
        },
        [](engine::io::Readiness&) {});
    engine::logInfo("embedded backend: web services on port ", backend_->httpPort());
    return true;
}

void EmbeddedBackend::stop()
{
    const auto begin = std::chrono::steady_clock::now();
    const bool running = backend_ != nullptr;
    if (bridges_) {
        engine::io::removePoller(bridges_->poller);
        for (auto& [port, bridge] : bridges_->servers) tolv::unregisterLoopbackEndpoint(kHost, port);
        bridges_.reset();
    }
    if (backend_) {
        backend_->stop();
        backend_.reset();
    }
    if (running)
        engine::logInfo("embedded backend: stopped in ",
                        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin)
                            .count(),
                        " ms");
}

std::string EmbeddedBackend::parameterUrl() const { return backend_ ? backend_->parameterUrl() : std::string(); }
