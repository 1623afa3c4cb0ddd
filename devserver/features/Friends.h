#pragma once
// Friends: friendships and waiting requests in the store (both sides told of each
// change), the friend limit with its refusal, cast members who accept a request after
// a moment and one who asks every new character on its first entry, online and offline
// news to friends in the game; and module 46: five recommended players drawn afresh on
// each request, and the kill history (seeded with a few deaths on first entry).
#include "devserver/Feature.h"

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace devserver {

class Friends final : public GameFeature {
public:
    static constexpr std::size_t kFriendLimit = 50;
    static constexpr std::size_t kRecommendations = 5;
    static constexpr std::size_t kMaxNameBytes = 64;
    // Waiting requests kept per character; older ones go first.
    static constexpr std::size_t kMaxRequests = 100;
    static constexpr std::chrono::milliseconds kCastAcceptsAfter{800};
    static constexpr std::chrono::milliseconds kCastAsksAfter{500};

    void onEnter(PlayerContext& ctx) override;
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;
    void onLeave(PlayerContext& ctx) override;

    // The friend names of a character, in the order they were made.
    static std::vector<std::string> friendsOf(Store& store, const std::string& name);
    // The names waiting for an answer from a character, oldest first.
    static std::vector<std::string> askersOf(Store& store, const std::string& name);
    // The kill-history text of the character ("age+killer+loot|...", oldest first).
    static std::string history(PlayerContext& ctx);

private:
    void askToAdd(PlayerContext& ctx, const std::string& name);
    void agree(PlayerContext& ctx, const std::string& asker);
    void refuse(PlayerContext& ctx, const std::string& asker);
    void remove(PlayerContext& ctx, const std::string& name);
    void sendList(PlayerContext& ctx, int op);
    void tellFriends(PlayerContext& ctx, bool online);
    void castAsksOnFirstEntry(PlayerContext& ctx);
    nlohmann::json recommendations(PlayerContext& ctx);

    std::optional<std::mt19937_64> draw_;
};

} // namespace devserver
