#pragma once
// Codes of chat and teams that the server shares and that no older table holds.
#include "src/app/NamedTable.h"

// Kinds of SM_STRVALUE_CHANGED.
// clang-format off
#define STR_VALUE_CHANGE_TYPE_LIST(X) X(STRVALUE_GROUPNAME, 1)
// clang-format on
namespace StrValueChangeType {
NAMED_TABLE(int, STR_VALUE_CHANGE_TYPE_LIST)
} // namespace StrValueChangeType
#undef STR_VALUE_CHANGE_TYPE_LIST

// The group-copy functions of the team model and the room window (the two the in-game
// screen asks stand in MainUIView.h).
namespace GROUPCOPY_FUNCID {
inline constexpr int FUNC_CHG_INFO = 3;
inline constexpr int FUNC_ENTER_ROOM = 4;
inline constexpr int FUNC_CREATE_ROOM = 5;
inline constexpr int FUNC_QUERY_ROOM = 6;
inline constexpr int FUNC_JOIN_ROOM = 7;
inline constexpr int FUNC_QUERY_JOINREQ = 8;
inline constexpr int FUNC_ALREADY = 9;
inline constexpr int FUNC_ENTRY_COPY = 10;
inline constexpr int FUNC_SEND_MSG = 11;
inline constexpr int FUNC_START_COLD_TIME = 12;
} // namespace GROUPCOPY_FUNCID
