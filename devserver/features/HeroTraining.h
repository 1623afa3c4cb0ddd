#pragma once
// The heroes' training, kept per character: each training costs gold and a piece of
// item 7323 and leaves a pending result (the attack pair of the hero's job, AC,
// MAC and max HP, each a change from -max to +max, drawn from a generator seeded by
// the character, the hero and the training count), kept (added to the hero's
// gains) or abandoned before the next; a reset for ingots gives the trainings back
// and clears the gains.
#include "devserver/Feature.h"
#include "devserver/features/ItemCatalog.h"

#include <array>
#include <cstdint>
#include <map>

namespace devserver {

class HeroTraining {
public:
    static constexpr int kMaxTrainings = 30;
    static constexpr int kGoldCost = 500, kMaterialCost = 1, kResetIngots = 100;
    // Changes in the order attack low, attack high, AC low, AC high, MAC low, MAC high, max HP.
    using Values = std::array<int, 7>;
    static constexpr Values kLargest = {3, 5, 2, 4, 2, 4, 50};

    void load(PlayerContext& ctx);
    void send(PlayerContext& ctx, int heroId, int job) const;
    // OperCode 1 train, 2 abandon, 3 keep, 4 reset; refusals are logged and answered
    // with the state as it is.
    void request(PlayerContext& ctx, int heroId, int job, std::int64_t operCode);
    // What kept results added to the hero's values.
    Values gains(int heroId) const;

private:
    struct State {
        int used = 0;
        bool pending = false;
        Values result{};
        Values gained{};
    };
    void save(PlayerContext& ctx, int heroId) const;
    std::map<int, State> states_;
};

} // namespace devserver
