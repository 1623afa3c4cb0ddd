#pragma once
// The recharge and consumption ranking (module 53): each board's configuration (time,
// rules, the rewards of five tiers and the least amount for a place) and its ranking,
// the top five and the asker's place. Recharges come from the characters' recharge
// totals, in tenths of a yuan; consumption from the ingots the wallet counts them
// spending. A few of the cast stand on both boards.
#include "devserver/Feature.h"

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

class SpendRanking final : public GameFeature {
public:
    enum Board { RechargeBoard, ConsumeBoard };
    // The least amounts for a place: 60 yuan recharged, 500 ingots spent.
    static constexpr std::int64_t kRechargeMin = 600;
    static constexpr std::int64_t kConsumeMin = 500;
    static constexpr std::size_t kShown = 5;

    struct Place {
        std::string name;
        std::int64_t amount = 0;
    };

    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

    // Everyone at or above the board's least amount, highest first.
    static std::vector<Place> ranking(Store& store, Board board);
    static nlohmann::json configuration(Board board);
    // {rankList: the top five's names, myRank: the character's place when it has one}.
    static nlohmann::json rankingRecord(Store& store, Board board, const std::string& name);
};

} // namespace devserver
