#pragma once
// Leaderboards: the level, combat-score and arena boards of the world's characters and
// its cast, best first. Each kind keeps its own version, raised when its board changes,
// so that a client holding the current one is sent no list again; the asker's own place
// is always sent.
#include "devserver/Feature.h"
#include "devserver/GameCodes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

class Rankings final : public GameFeature {
public:
    static constexpr int kLevel = codes::ERankType_Level;
    static constexpr int kCombatScore = codes::ERankType_CombatScore;
    static constexpr int kArena = codes::ERankType_PVP;
    static constexpr std::size_t kBoardRows = 50;

    struct Row {
        std::string name;
        int job = 1;
        std::string guild;
        std::int64_t value = 0;
    };

    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;

    // The board of a kind, best first and at most kBoardRows long; empty for another kind.
    static std::vector<Row> board(Store& store, int kind);
    // The kind's version for the board as it stands: raised (from 1) whenever it differs
    // from the board the version was last given for.
    static std::int64_t version(Store& store, int kind, const std::vector<Row>& rows);
};

} // namespace devserver
