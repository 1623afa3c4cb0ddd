#pragma once
// Teams, kept in memory for the world: create, invite (cast members accept at once,
// players get a transaction), apply, leave (the captaincy passes on), kick, dismiss,
// and the teams nearby. Every member in the game hears each change.
#include "devserver/Feature.h"

namespace devserver {

class Teams final : public GameFeature {
public:
    static constexpr std::size_t kMaxMembers = 5;
    static constexpr std::chrono::milliseconds kCastJoinsAfter{800};
    static constexpr int kInviteTran = 901; // the transaction kind of an invitation
    static constexpr int kInviteBox = 3;    // a box whose first caption answers 1, the second 2

    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;
    void onLeave(PlayerContext& ctx) override;

    // The names in the character's team, the character first; empty when in none.
    static std::vector<std::string> teamOf(PlayerContext& ctx);
    // Each other member in the game of the character's team.
    static std::vector<std::int64_t> onlineMatesOf(PlayerContext& ctx);
};

} // namespace devserver
