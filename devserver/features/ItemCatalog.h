#pragma once
// What the development world knows of each item it hands out: the values an
// instance starts with. The client's own table (res/data/items.json) holds the
// same ids and names; a test keeps the two in step.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

// Item races, slots and control flags as the client's core numbers them (docs/protocol.md).
namespace race {
inline constexpr int HELMET = 1, WEAPON = 2, DRESS = 3, NECKLACE = 4, ARMRING = 5, RING = 6, BELT = 7,
                     MEDAL = 8, BOOT = 9, WING = 10, HERO4 = 15, HEALTH = 16, HEALTHMP = 17, HEROCARD = 18,
                     OTHER = 19;
}
namespace slot {
inline constexpr int HELMET = 0, WEAPON = 1, DRESS = 2, NECKLACE = 3, L_ARMRING = 4, R_ARMRING = 5,
                     L_RING = 6, R_RING = 7, BELT = 8, BOOT = 9, MEDAL = 10, WING = 11, kCount = 12;
}
namespace flag {
inline constexpr int BIND = 1, CAN_USE = 2, BATCH_USE = 4, CAN_COMPOSE = 8, ONLY_HERO = 16, SHOW_DURA = 32,
                     CAN_DECOMPOSE = 64;
}

struct ItemDef {
    int id = 0;
    const char* name = "";
    int race = 0;
    int subRace = 0;
    int quality = 0;
    int flags = 0;
    int maxPile = 1;
    int needLevel = 0;
    int needJob = 0;
    int needSex = 0;
    int maxDura = 0;
    int suitId = 0;
    std::vector<std::pair<int, int>> abilities; // {ability id, base value}
};

// Every item of the development world, by id.
std::span<const ItemDef> itemCatalog();
// None for an id the world does not know.
const ItemDef* findItemDef(int itemId);

// Items that the world refers to by id.
namespace ability {
inline constexpr int kLuck = 13; // a weapon's luck, negative under a curse
} // namespace ability

namespace itemid {
inline constexpr int kBlessingOil = 137;
inline constexpr int kStrengthStone = 406;
inline constexpr int kLuckItem = 6000;
inline constexpr int kProtectItem = 6001;
inline constexpr int kSpiritStone = 8013;
inline constexpr int kHpPotion = 1001;
inline constexpr int kHpMpPotion = 1002;
inline constexpr int kBloodStone = 6002;
inline constexpr int kStrongBlood = 6031;
inline constexpr int kInnerStrengthPill = 6101;
inline constexpr int kSkillPill = 6201;
inline constexpr int kRefineStone = 6301; // what decomposing gives
inline constexpr int kAttackGem1 = 4001;
inline constexpr int kAttackGem2 = 4002;
inline constexpr int kHeroStone = 8101;
inline constexpr int kWing = 7001;
inline constexpr int kWingFeather = 7320;
// The heroes' combo skill book of the main player's job j is kHeroComboBookOfJob + j.
inline constexpr int kHeroComboBookOfJob = 8210;
inline constexpr int kHeroTrainingItem = 7323; // also the mystery shop's refresh token
} // namespace itemid

// The suit of a job: its piece ids in slot order (necklace, armring, ring, belt, boot, helmet).
struct JobSuit {
    int suitId;
    int necklace, armring, ring, belt, boot, helmet;
};
const JobSuit& jobSuit(int career);

} // namespace devserver
