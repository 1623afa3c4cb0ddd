#pragma once
// Puts the core's services together for a run: where they keep their files, the
// data tables, the loading messages, and the main player kept up to date from the
// server messages that carry it, before any listener of those messages runs.
#include <cstddef>
#include <string>

namespace tolv {

struct CoreSetup {
    std::string writablePath; // account records, device address
    std::string dataFolder;   // the folder holding the data tables (res/)
};

// Safe to call again (a restart in tests): the previous bindings are replaced.
void setupCore(const CoreSetup& setup);
void teardownCore();

// The core's own numbers of the integer values it applies to the main player.
namespace CoreIntValue {
inline constexpr int INTVALUE_GAMEGOLD = 1;
inline constexpr int INTVALUE_BINDGAMEGOLD = 2;
inline constexpr int INTVALUE_GOLD = 3;
inline constexpr int INTVALUE_BINDGOLD = 4;
inline constexpr int INTVALUE_ATTACKMODE = 5;
inline constexpr int INTVALUE_EXP = 7;
inline constexpr int INTVALUE_LEVEL = 8;
inline constexpr int INTVALUE_CUR_TITLEID = 19;
inline constexpr int INTVALUE_VIP_LEVEL = 30;
inline constexpr int INTVALUE_BAG_SPACE = 31;
inline constexpr int INTVALUE_STORE_SPACE = 32;
inline constexpr int INTVALUE_COMBAT_SCORE = 40;
inline constexpr int INTVALUE_STORE_HEROEXP = 13;
inline constexpr int INTVALUE_SELECTED_HEROID = 37;
inline constexpr int INTVALUE_HERO_AIMODE = 38;
inline constexpr int INTVALUE_HEROCARD_ADDABILITY = 39;
inline constexpr int INTVALUE_CREDITPOINT = 6; // the arena's currency
} // namespace CoreIntValue

// The core's own numbers of the friend operations whose results it applies to the friend
// list, and the most friends it keeps of one report.
namespace CoreFriendOp {
inline constexpr int FOP_ADD_FRIEND = 1;
inline constexpr int FOP_DEL_FRIEND = 2;
inline constexpr int FOP_UP_ONLINE = 3;
inline constexpr int FOP_FRIEND_LIST = 7;
inline constexpr std::size_t kMaxFriends = 1000;
} // namespace CoreFriendOp

} // namespace tolv
