#pragma once
// Guilds: guilds, members with their titles and join requests in the store, each list
// with a version raised on every change so that a client holding the current one is
// answered "same version"; the cast's guilds (one longer than a screen, and enough of
// them to fill more than a screen of the guild list) whose chiefs accept a request after
// a moment; cast applicants to a guild a player founds; the founding through the script
// input box. Every result carries the player's guild power, and every operation checks it.
#include "devserver/Feature.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

class Guilds final : public GameFeature {
public:
    static constexpr std::int64_t kMemberLimit = 80;
    static constexpr std::size_t kMaxNameBytes = 64;
    // Guild names: 1 to 7 characters, none of these nor a control character.
    static constexpr std::size_t kMaxGuildNameChars = 7;
    static constexpr const char* kForbiddenInName = "|+:&<>";
    // Names taken of one "a|b|c|" list.
    static constexpr std::size_t kMaxListNames = 200;
    static constexpr std::chrono::milliseconds kCastAcceptsAfter{800};
    static constexpr std::chrono::milliseconds kCastAppliesAfter{1000};

    struct Membership {
        std::string guild;
        int title = 0;
    };

    void onEnter(PlayerContext& ctx) override;
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;

    // The guild a player is in, with his title; none outside a guild.
    static std::optional<Membership> membershipOf(Store& store, const std::string& name);
    // The member names of a guild, in joining order.
    static std::vector<std::string> membersOf(Store& store, const std::string& guild);
    // Why a guild name is refused; none for a good name (uniqueness is checked apart).
    static std::optional<std::string> badGuildName(const std::string& name);

private:
    void createAnswered(PlayerContext& ctx, const WireMessage& commit);

    std::optional<std::int64_t> founding_; // the input box's transaction
};

} // namespace devserver
