#pragma once
// The arena: one board of ranks for the cast and the characters who came to it. A
// character sees four opponents above it, changes them once a cool-down has run out,
// has five challenges a day and buys more with ingots. A challenge plays the client's
// countdown, then a short simulated fight decided by combat scores and chance: a won
// challenge against a better rank swaps the two ranks, both sides' histories get the
// fight, the challenger earns credit points and gold, all kept with the challenge; the
// result transaction follows the countdown and answers with another fight (1) or the
// end (2).
#include "devserver/Feature.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace devserver {

class Arena final : public GameFeature {
public:
    static constexpr int kFreeChallenges = 5;
    static constexpr int kMaxBuyTimes = 5;
    static constexpr std::int64_t kBuyPrice = 10; // ingots per bought challenge
    static constexpr std::int64_t kRefreshSeconds = 30;
    static constexpr std::chrono::milliseconds kFightDelay{3000}; // the client's countdown
    static constexpr int kOpponents = 4;
    static constexpr int kRefreshWindow = 10; // ranks above that a change draws from
    static constexpr std::int64_t kWinPoints = 20, kLosePoints = 5;
    static constexpr std::int64_t kWinGold = 2000, kLoseGold = 500;
    static constexpr int kHistoryKept = 20;
    static constexpr int kCreditPointItem = 146;
    static constexpr int kGoldItem = 140;

    struct Entry {
        std::string name;
        int rank = 0;
        std::int64_t roleId = 0; // 0 for the cast
        int career = 1;
        int sex = 1;
        std::int64_t combatScore = 0;
    };
    // The board in rank order, the cast on it from the first look.
    static std::vector<Entry> board(Store& store);
    static std::optional<Entry> entry(Store& store, const std::string& name);

    struct Record {
        std::int64_t at = 0; // seconds since the epoch on the game's calendar
        std::string challenger, defender;
        bool won = false; // the challenger won
        int before = 0, after = 0; // the owner's ranks
    };
    // A character's fights, oldest first.
    static std::vector<Record> history(Store& store, const std::string& owner);

    // The reward table by rank band: [{title, reward: [{id, num}]}].
    static nlohmann::json rewardTable();
    // The day prize of a rank ([{id, num}]); null off the board.
    static nlohmann::json dayPrize(int rank);

    void onEnter(PlayerContext& ctx) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;

private:
    struct State {
        std::int64_t day = 0;
        int used = 0;
        int bought = 0;
        std::int64_t refreshAt = 0;
        std::vector<std::string> opponents;
    };
    void loadState(PlayerContext& ctx);
    bool saveState(PlayerContext& ctx);
    void rollDay(PlayerContext& ctx);
    int left() const { return kFreeChallenges + state_.bought - state_.used; }
    // The character's entry, put at the end of the board on its first look.
    std::optional<Entry> self(PlayerContext& ctx);
    void pickOpponents(PlayerContext& ctx, const Entry& me, bool draw);
    nlohmann::json info(PlayerContext& ctx);
    void sendCounts(PlayerContext& ctx);
    void buy(PlayerContext& ctx, const nlohmann::json& request);
    // Checks the challenge against its slot and starts the countdown.
    void challenge(PlayerContext& ctx, int idx, const std::string& name);
    // The fight decided and kept; the result's hint, none when a side is gone.
    std::optional<nlohmann::json> fight(PlayerContext& ctx, const std::string& opponent);

    State state_;
    std::mt19937_64 gen_;
    bool fighting_ = false;
    std::map<std::int64_t, std::string> results_; // open result transactions and their opponents
};

} // namespace devserver
