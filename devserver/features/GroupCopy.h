#pragma once
// Group copies (module 34): the three copies and their daily openings, and the rooms
// in which a team forms for one of them. The cast keeps rooms of its own that accept
// whoever applies, and applies to a player's new room; a captain confirms each join
// request's transaction. Members mark themselves ready; the captain's entry counts
// down and then closes the room window of every player member.
#include "devserver/Feature.h"

namespace devserver {

class GroupCopy final : public GameFeature {
public:
    static constexpr int kCopies = 3;
    static constexpr int kCastRoomsPerCopy = 2;
    static constexpr int kCastApplicants = 4;
    static constexpr int kEntrySeconds = 5;
    static constexpr std::size_t kMaxApplyIds = 32;
    static constexpr std::chrono::milliseconds kCastAppliesAfter{1500};
    static constexpr std::chrono::milliseconds kCastAcceptsAfter{1000};
    static constexpr std::chrono::milliseconds kCastReadyAfter{1200};
    static constexpr std::chrono::seconds kRecruitEvery{10}; // a world line each, no faster
    static constexpr int kRetApplied = 0, kRetInTeam = 1, kRetNoRoom = 2;

    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;
    void onLeave(PlayerContext& ctx) override;

    // Openings of the copy the character has left today.
    static int openingsLeft(PlayerContext& ctx, int copyId);

private:
    std::chrono::steady_clock::time_point lastRecruit_{};
};

} // namespace devserver
