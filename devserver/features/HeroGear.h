#pragma once
// The heroes' equipment: the hero bag that all heroes of a character share (48
// cells) and each hero's five slots 12 to 16, kept per character. A piece of a hero
// race goes on the slot of its race, in place of the one worn there (which takes
// its bag cell); a piece taken off needs a free cell. A new character finds one
// piece of each hero race in the hero bag.
#include "devserver/Feature.h"

#include <cstdint>
#include <map>
#include <optional>

namespace devserver {

class HeroGear {
public:
    static constexpr int kBagCells = 48;
    static constexpr int kFirstSlot = 12, kLastSlot = 16;
    // The hero slot of an item race (11..15); 0 for another race.
    static int slotOfRace(int race);

    // `fresh`: the character's first entry, which fills the bag.
    void load(PlayerContext& ctx, bool fresh);
    void sendBag(PlayerContext& ctx) const;
    void sendEquip(PlayerContext& ctx, int heroId) const;
    // Handlers; the caller has checked that the hero is onboard and named rightly.
    void takeOn(PlayerContext& ctx, int heroId, std::int64_t recogId, std::int64_t pos);
    void takeOff(PlayerContext& ctx, int heroId, std::int64_t recogId, std::int64_t pos);

private:
    struct Piece {
        std::int64_t recogId = 0;
        int itemId = 0;
    };
    struct Place {
        int heroId = 0; // 0: the bag
        int pos = 0;
    };

    tolv::wire::WireRecord record(const Piece& piece, int pos) const;
    std::optional<int> freeCell() const;
    void save(PlayerContext& ctx, const Piece& piece, const Place& place) const;

    std::map<std::int64_t, Place> places_; // by recognition id
    std::map<std::int64_t, Piece> pieces_;
    std::int64_t nextRecog_ = 1;
};

} // namespace devserver
