#pragma once
// Gems: eight slots on four equipment positions, each taking one gem kind, kept per
// character; taking a gem on moves one piece from the bag into the slot (a gem it
// replaces goes back to the bag), taking it off moves it back. Five gems of a level
// compose into one of the next for gold; the product is bound when a bound piece went in.
#include "devserver/Feature.h"
#include "devserver/features/ItemCatalog.h"

#include <array>

namespace devserver {

class Gems final : public GameFeature {
public:
    static constexpr int kPiecesPerCompose = 5;
    static constexpr int kGemRace = 19;

    struct SlotDef {
        int pos, equipPos, gemType;
        const char* gemName;
    };
    static constexpr std::array<SlotDef, 8> kSlots{{{1, 1, 1, "红宝石"},
                                                     {2, 1, 4, "黄宝石"},
                                                     {3, 2, 2, "蓝宝石"},
                                                     {4, 2, 3, "绿宝石"},
                                                     {5, 0, 1, "红宝石"},
                                                     {6, 0, 2, "蓝宝石"},
                                                     {7, 3, 3, "绿宝石"},
                                                     {8, 3, 4, "黄宝石"}}};
    // What a slot holds: no gem is item id 0.
    struct Held {
        int itemId = 0;
        bool bound = false;
    };
    // Result codes of take-on and compose.
    enum RetCode { Ok = 0, Refused = 1, NoPieces = 2, NoGold = 3, BagFull = 4 };

    // The gem one level up of the same kind; none for a top gem or an item that is not a gem.
    static const ItemDef* nextLevel(int itemId);
    // The gold a composition of that gem costs.
    static int composeGold(const ItemDef& gem);

    void onEnter(PlayerContext& ctx) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

    const Held& held(int pos) const { return slots_[std::size_t(pos - 1)]; }

private:
    // Another character's mounted gems by name, a cast member's when no character has it.
    static nlohmann::json otherGems(PlayerContext& ctx, const nlohmann::json& request);
    void sendSlot(PlayerContext& ctx, int pos) const;
    int takeOn(PlayerContext& ctx, int pos, std::int64_t recogId);
    bool takeOff(PlayerContext& ctx, int pos);
    void quickTakeOn(PlayerContext& ctx, int pos);
    int compose(PlayerContext& ctx, int itemId, bool boundFirst);
    int composeAll(PlayerContext& ctx);
    void save(PlayerContext& ctx, int pos);

    std::array<Held, kSlots.size()> slots_{};
};

} // namespace devserver
