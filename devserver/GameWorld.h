#pragma once
// What the three game servers share: the store, the addresses they hand
// out, the session numbers from area selection to game connect, and who is
// online (for the kick-off of an older link on a second login).
#include "devserver/GameServerHandler.h"
#include "devserver/Store.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace devserver {

struct PlayerContext;

struct GameAddresses {
    std::string host = "127.0.0.1";
    int loginPort = 0;
    int gamePort = 0;
};

class GameWorld {
public:
    static constexpr std::chrono::seconds kSessionLifetime{300};
    static constexpr std::size_t kMaxPendingSessions = 100000;

    GameWorld(std::shared_ptr<Store> store, GameAddresses addresses, bool warRuleWindow)
        : store_(std::move(store)), addresses_(std::move(addresses)), warRuleWindow_(warRuleWindow)
    {}
    ~GameWorld();

    Store& store() { return *store_; }
    const GameAddresses& addresses() const { return addresses_; }
    bool warRuleWindow() const { return warRuleWindow_; }

    // A new session number for a game connect to the area.
    std::int64_t issueSession(int areaId);
    // The area of a session number, once: a number is used up by its game connect.
    std::optional<int> takeSession(std::int64_t sessionId);

    // Marks the account online on a link; `kick` of the link that held it
    // before runs (outside the world's lock).
    using Kick = std::function<void()>;
    void claimAccount(std::int64_t accountId, const void* owner, Kick kick);
    // The link goes away; only its own claim is dropped.
    void releaseAccount(std::int64_t accountId, const void* owner);

    // A fault for the end-to-end tests: the first link that enters the game is
    // closed by the server this long after the entry. Off when negative.
    void setCutFirstGameLink(std::chrono::milliseconds after) { cutAfter_ = after; }
    // The development events are sent after each entry as well as on their button.
    void setDevEventsAtEntry(bool on) { devEventsAtEntry_ = on; }
    bool devEventsAtEntry() const { return devEventsAtEntry_; }
    // The storage keeper's development button is shown after each entry.
    void setStorageKeeper(bool on) { storageKeeper_ = on; }
    bool storageKeeper() const { return storageKeeper_; }
    // How long a stay in the treasure hunt lasts, on the game's calendar.
    void setHuntStay(std::chrono::milliseconds stay) { huntStay_ = stay; }
    std::chrono::milliseconds huntStay() const { return huntStay_; }
    // The level a new character starts at (the tour's character starts where a hero slot is open).
    void setStartLevel(int level) { startLevel_ = std::max(1, level); }
    int startLevel() const { return startLevel_; }
    // A cast member asks each new character for friendship on its first entry (a box
    // that turns up in the middle of whatever the player does; scenario tests turn it off).
    void setCastAsksNewCharacters(bool on) { castAsks_ = on; }
    bool castAsksNewCharacters() const { return castAsks_; }
    // The desktop build's recharge by item id credits at once (development only).
    void setDevRecharge(bool on) { devRecharge_ = on; }
    bool devRecharge() const { return devRecharge_; }
    // The key the development store signs its receipts with (backend only).
    void setStoreReceiptKey(std::string key) { storeReceiptKey_ = std::move(key); }
    const std::string& storeReceiptKey() const { return storeReceiptKey_; }
    // Called on each entry into the game; closes that link later when the cut is still due.
    void onEnteredGame(std::weak_ptr<SessionLink> link);

    // Runs `fn` on the world's timer thread once the delay has passed (never after the
    // world is gone). What it touches of a session, it must take that session's turn for.
    void after(std::chrono::milliseconds delay, std::function<void()> fn);

    // The game's calendar (days, expiry, refresh times): the real time, which
    // tests move on. Timers (`after`) keep to the real time.
    using WallClock = std::chrono::system_clock;
    WallClock::time_point now();
    void advanceClock(std::chrono::seconds by);
    // Moves the calendar to that time of its current day (UTC), so that a test moving
    // it on by hours never crosses midnight because of when it happens to run.
    void setTimeOfDay(std::chrono::seconds sinceMidnight);
    // Days since the epoch on the game's calendar (UTC), for what resets each day.
    std::int64_t today();
    // Fixes the generators of the draw features (tests); none draws at random.
    void setDrawSeed(std::optional<std::uint64_t> seed) { drawSeed_ = seed; }
    std::optional<std::uint64_t> drawSeed() const { return drawSeed_; }

    // Characters in the game, so that one player's request can reach another's stay.
    using Turn = std::function<void(PlayerContext&)>;
    using Deliver = std::function<void(Turn)>;
    void enterStay(std::int64_t roleId, const std::string& name, const void* owner, Deliver deliver);
    // Only the owner's own entry is dropped (a newer stay of the character keeps its own).
    void leaveStay(std::int64_t roleId, const void* owner);
    // Runs `fn` soon in that character's own turn, never inside the caller's;
    // false when the character is not in the game.
    bool deliverTo(std::int64_t roleId, Turn fn);
    std::optional<std::int64_t> onlineRoleId(const std::string& name);
    // A number for an SM_ADD_TRAN that no other feature's transaction has, so that each
    // CM_TRAN_COMMIT finds the one feature that opened it.
    std::int64_t newTransactionId() { return ++transactions_; }
    std::vector<std::int64_t> onlineRoles();
    // One object of the type for the whole world (what all stays share, such as the
    // teams), made on first use and gone with the world.
    template <class T> T& shared()
    {
        std::lock_guard lock(sharedMutex_);
        auto& slot = shared_[typeid(T).name()];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    struct PendingSession {
        int areaId;
        std::chrono::steady_clock::time_point issued;
    };
    struct Claim {
        const void* owner;
        Kick kick;
    };

    std::shared_ptr<Store> store_;
    GameAddresses addresses_;
    bool warRuleWindow_;
    bool devEventsAtEntry_ = false;
    bool storageKeeper_ = false;
    std::chrono::milliseconds huntStay_{180'000};
    std::atomic<int> startLevel_{1};
    std::atomic<bool> castAsks_{true};
    bool devRecharge_ = false;
    std::string storeReceiptKey_;
    std::mutex mutex_;
    std::unordered_map<std::int64_t, PendingSession> sessions_;
    std::deque<std::pair<std::int64_t, std::chrono::steady_clock::time_point>> issued_; // in issue order
    std::map<std::int64_t, Claim> online_;
    struct Stay {
        std::string name;
        const void* owner;
        Deliver deliver;
    };
    std::map<std::int64_t, Stay> stays_;
    std::chrono::seconds clockShift_{0};
    std::atomic<std::int64_t> transactions_{0};
    std::optional<std::uint64_t> drawSeed_;
    std::chrono::milliseconds cutAfter_{-1};
    bool cutDone_ = false;
    std::condition_variable_any cutWait_;
    struct Timers;
    std::mutex sharedMutex_;
    std::map<std::string, std::shared_ptr<void>> shared_;
    std::shared_ptr<Timers> timers_; // shared with its thread, which may outlive a world it ends
    std::jthread cutter_;            // last: stopped and joined before the rest goes
};

} // namespace devserver
