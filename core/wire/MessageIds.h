#pragma once
// The number of every message of Messages.def by its id name, e.g.
// tolv::wire::id::SM_ENTERGAME. Client and server numbers may coincide.

namespace tolv::wire::id {

#define WIRE_RECORD_BEGIN(Type)
#define WIRE_RECORD_END(Type)
#define WIRE_MESSAGE_BEGIN(Dir, IdName, Number, Class) inline constexpr int IdName = Number;
#define WIRE_MESSAGE_END(Class)
#define WIRE_ALIAS(Dir, IdName, Number, Class) inline constexpr int IdName = Number;
#define WIRE_INT(Name)
#define WIRE_BOOL(Name)
#define WIRE_TEXT(Name)
#define WIRE_REC(Type, Name)
#define WIRE_LIST(Type, Name)
#include "core/wire/Messages.def"
#undef WIRE_RECORD_BEGIN
#undef WIRE_RECORD_END
#undef WIRE_MESSAGE_BEGIN
#undef WIRE_MESSAGE_END
#undef WIRE_INT
#undef WIRE_BOOL
#undef WIRE_TEXT
#undef WIRE_REC
#undef WIRE_LIST
#undef WIRE_ALIAS

} // namespace tolv::wire::id
