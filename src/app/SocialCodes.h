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

// The group-copy function the team model asks after every change of the team (the
// other functions of the module stand in MainUIView.h).
namespace GROUPCOPY_FUNCID {
inline constexpr int FUNC_CHG_INFO = 3;
} // namespace GROUPCOPY_FUNCID
