#pragma once
// The social panel's tab numbers, carried as the frame id of an open-panel request for
// the relations panel: a tab's number is its check box's index, so the values are fixed.
#include "src/app/NamedTable.h"

// clang-format off
#define RELATE_FRAME_ID_LIST(X)                                                     \
    X(FriendListID, 1)                                                              \
    X(FriendApplyID, 2)                                                             \
    X(MemberListID, 3)                                                              \
    X(MemberApplyID, 4)                                                             \
    X(GuildListID, 5)                                                               \
    X(GuildBossID, 6)
// clang-format on
namespace RelateFrameID {
NAMED_TABLE(int, RELATE_FRAME_ID_LIST)
} // namespace RelateFrameID
#undef RELATE_FRAME_ID_LIST
