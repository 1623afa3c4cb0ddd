#pragma once
// Enum tables whose numbers the core owns: they travel in server messages and in the
// records the core hands to the system, so they never change once chosen.
namespace tolv {

// Equipment slots: the main player's twelve slots 0 to 11, then the five hero slots.
namespace EquipPos {
inline constexpr int EQUIPPOS_HELMET = 0;
inline constexpr int EQUIPPOS_WEAPON = 1;
inline constexpr int EQUIPPOS_DRESS = 2;
inline constexpr int EQUIPPOS_NECKLACE = 3;
inline constexpr int EQUIPPOS_L_ARMRING = 4;
inline constexpr int EQUIPPOS_R_ARMRING = 5;
inline constexpr int EQUIPPOS_L_RING = 6;
inline constexpr int EQUIPPOS_R_RING = 7;
inline constexpr int EQUIPPOS_BELT = 8;
inline constexpr int EQUIPPOS_BOOT = 9;
inline constexpr int EQUIPPOS_MADEL = 10;
inline constexpr int EQUIPPOS_WING = 11;
inline constexpr int EQUIPPOS_STONE = 12;
inline constexpr int EQUIPPOS_HEROEP_1 = 13;
inline constexpr int EQUIPPOS_HEROEP_2 = 14;
inline constexpr int EQUIPPOS_HEROEP_3 = 15;
inline constexpr int EQUIPPOS_HEROEP_4 = 16;
// Bounds of the main player's own slots.
inline constexpr int EQUIPPOS_MIN = EQUIPPOS_HELMET;
inline constexpr int EQUIPPOS_MAX = EQUIPPOS_WING;
// One past the last slot of any kind.
inline constexpr int EQUIPPOS_COUNT = EQUIPPOS_HEROEP_4 + 1;
} // namespace EquipPos

// Item races. The races the character wears run from HELMET to BOOT without a gap, and
// every equipment race (hero pieces included) comes at or before HERO4.
namespace TItemRace {
inline constexpr int ITEM_RACE_NONE = 0;
inline constexpr int ITEM_RACE_HELMET = 1;
inline constexpr int ITEM_RACE_WEAPON = 2;
inline constexpr int ITEM_RACE_DRESS = 3;
inline constexpr int ITEM_RACE_NECKLACE = 4;
inline constexpr int ITEM_RACE_ARMRING = 5;
inline constexpr int ITEM_RACE_RING = 6;
inline constexpr int ITEM_RACE_BELT = 7;
inline constexpr int ITEM_RACE_MEDAL = 8;
inline constexpr int ITEM_RACE_BOOT = 9;
inline constexpr int ITEM_RACE_WING = 10;
inline constexpr int ITEM_RACE_STONE = 11;
inline constexpr int ITEM_RACE_HERO1 = 12;
inline constexpr int ITEM_RACE_HERO2 = 13;
inline constexpr int ITEM_RACE_HERO3 = 14;
inline constexpr int ITEM_RACE_HERO4 = 15;
inline constexpr int ITEM_RACE_HEALTH = 16;
inline constexpr int ITEM_RACE_HEALTHMP = 17;
inline constexpr int ITEM_RACE_HEROCARD = 18;
inline constexpr int ITEM_RACE_OTHER = 19;
} // namespace TItemRace

// Item control flags: bits of one mask, tested with checkCtrlFlag.
namespace CtrlFlag {
inline constexpr int ITEMFLAG_BIND = 1 << 0;
inline constexpr int ITEMFLAG_CAN_USE = 1 << 1;
inline constexpr int ITEMFLAG_BATCH_USE = 1 << 2;
inline constexpr int ITEMFLAG_CAN_COMPOSE = 1 << 3;
inline constexpr int ITEMFLAG_ONLY_HERO = 1 << 4;
inline constexpr int ITEMFLAG_SHOW_DURA = 1 << 5;
inline constexpr int ITEM_CAN_DECOMPOSE = 1 << 6;
} // namespace CtrlFlag

namespace Job {
inline constexpr int JOB_WARRIOR = 1;
inline constexpr int JOB_WIZARD = 2;
inline constexpr int JOB_TAOIST = 3;
} // namespace Job

namespace Sex {
inline constexpr int MALE = 1;
inline constexpr int FEMALE = 2;
} // namespace Sex

// UNACCEPTABLE: accepted and under way; ACCEPT: waiting to be accepted; COMPLETE: to hand in.
namespace TaskState {
inline constexpr int TASK_STATE_NULL = 0;
inline constexpr int TASK_STATE_UNACCEPTABLE = 1;
inline constexpr int TASK_STATE_ACCEPT = 2;
inline constexpr int TASK_STATE_COMPLETE = 3;
inline constexpr int TASK_STATE_PASSED = 4;
} // namespace TaskState

namespace TaskType {
inline constexpr int TASK_TYPE_MAIN = 1;
inline constexpr int TASK_TYPE_SUB = 2;
inline constexpr int TASK_TYPE_DAILY = 3;
} // namespace TaskType

} // namespace tolv
