#pragma once
// A running backend on free ports over a fresh data folder, with a quiet log
// and helpers to speak to its web services and game servers.
#include "devserver/Backend.h"
#include "devserver/GameServerHandler.h"
#include "devserver/Log.h"
#include "support/TestCalendar.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace devtest {

class WireClient;

// A temporary folder removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Log lines kept for assertions instead of printed.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

class BackendTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    devserver::Options options() const;
    void startBackend(const devserver::Options& options);
    void restartBackend();

    // A GET of the path (with its query) on the web services.
    httplib::Result get(const std::string& pathAndQuery);
    nlohmann::json getJson(const std::string& pathAndQuery);

    // Pieces of the item in the store's bags and storages, all characters together.
    std::int64_t storedItems(int itemId);
    // Reports an event `times` in the character's own turn, as another feature would;
    // back once the turn has run.
    void reportTo(std::int64_t roleId, const std::string& event, int times = 1);
    // A guest login's access token for the device, through the account service.
    std::string guestToken(const std::string& device);

    // The token's account along the login road over TCP onto the game server (the link
    // stays open in `game`), the character created first from `createInfo`
    // ("name/career/sex") unless it is empty, and entered: its SM_ENTERGAME, or none
    // when a step is not answered.
    std::optional<tolv::wire::WireMessage> enterOverTcp(WireClient& game, const std::string& token,
                                                        const std::string& createInfo,
                                                        const std::string& name);

    TempDir data_;
    LogCapture log_;
    devserver::Backend backend_;
};

// A mailbox that calls `watch`, when set, as each message is given to it.
class WatchedBox final : public devserver::SessionLink {
public:
    devserver::MailboxLink::Mail take() { return box_.take(); }
    void setWatch(std::function<void()> watch);

private:
    void deliver(const tolv::wire::WireMessage& message) override;
    void end() override { box_.close(); }

    std::mutex mutex_;
    std::function<void()> watch_;
    devserver::MailboxLink box_;
};

// One game-server session in process: each message handled at once, and what
// the server sent back.
class GameLink {
public:
    explicit GameLink(devserver::GameServerHandler& handler);
    ~GameLink();
    // Handles the message; gives what the server sent since the last call.
    std::vector<tolv::wire::WireMessage> send(const tolv::wire::WireMessage& message);
    std::vector<tolv::wire::WireMessage> take();
    bool closedByServer();
    // The client goes away.
    void close();
    // Called as each message the server sends reaches the link (empty: no longer).
    void watch(std::function<void()> fn) { box_->setWatch(std::move(fn)); }

private:
    std::shared_ptr<WatchedBox> box_ = std::make_shared<WatchedBox>();
    std::shared_ptr<devserver::GameSession> session_;
    bool closedByServer_ = false;
};

// The token's account through the login server onto the game server (area 1), with the
// character created first when `create` and entered: the link in the game, and the
// entry's messages in `entry`. Null (with a test failure) when a step is refused.
std::unique_ptr<GameLink> enterGame(devserver::GameServerHandler& login, devserver::GameServerHandler& game,
                                    const std::string& token, const std::string& name, bool create = true,
                                    std::vector<tolv::wire::WireMessage>* entry = nullptr);

// A field of a received message; -1 when the message has no such field.
std::int64_t intOf(const tolv::wire::WireMessage& message, const char* name);
std::string textOf(const tolv::wire::WireMessage& message, const char* name);
// A field of a record carried by the message of that name (its first record or list
// field), e.g. fieldOf("SM_BAGITEM_ADD", item, "RecogID"); -1 when there is none.
std::int64_t fieldOf(const char* messageName, const tolv::wire::WireRecord& record, const char* name);
// The first message of the number in the list; null when none.
const tolv::wire::WireMessage* findIn(const std::vector<tolv::wire::WireMessage>& messages, int number);

// The value percent-encoded as the client writes query values.
std::string encode(const std::string& value);
// "key=value&..." with encoded values, then "&sign=" and the MD5 of the plain
// values in order followed by the key.
std::string signedQuery(const std::vector<std::pair<std::string, std::string>>& items,
                        const std::string& signKey);

} // namespace devtest
