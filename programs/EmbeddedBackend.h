#pragma once
// The development backend inside the client process: its web services on a
// loopback port, and its gateway, login and game servers reached through the
// core's in-process links (no game sockets), so a plain run needs nothing else.
#include <memory>
#include <string>

namespace devserver {
class Backend;
}

class EmbeddedBackend {
public:
    EmbeddedBackend();
    ~EmbeddedBackend();

    // False, with the reason logged, when the backend cannot start. With devEvents every
    // development event is sent right after each entry into the game.
    // With storageKeeper a development button opens the storage window. The web
    // services take any free port unless httpPort gives one; parameterUrl() names it.
    bool start(const std::string& dataDir, const std::string& resourceRoot, bool devEvents = false,
               bool storageKeeper = false, int httpPort = 0);
    void stop();
    // The road the order service names from the next start (1 the host's payment SDK, 3 the app store).
    void setPayType(int payType) { payType_ = payType; }
    // Where the client asks for its parameters.
    std::string parameterUrl() const;
    // The running backend (tests reach its servers and world); none before start.
    devserver::Backend* backend() const { return backend_.get(); }

private:
    struct Bridges;
    std::unique_ptr<devserver::Backend> backend_;
    std::unique_ptr<Bridges> bridges_;
    int payType_ = 1;
};
