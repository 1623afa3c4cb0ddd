/*
 * Builds the message table at compile time by including Messages.def twice under different macro
 * meanings, and answers lookups in it. The first pass makes the field arrays and record
 * descriptions, the second one row per message or alias that refers to them. A static_assert then
 * checks the finished table, so the lookups need no checks of their own. Everything is constant
 * data with static lifetime, so the pointers and spans handed out stay valid for the whole run.
 */
#include "core/wire/Schema.h"

#include <iterator>

namespace tolv::wire {
namespace {

// The second pass pastes the row's Dir onto kDir_, so these two names define which directions a
// row can use.
constexpr Direction kDir_CM = Direction::ClientToServer;
constexpr Direction kDir_SM = Direction::ServerToClient;

// Every field array starts with an unused entry so that a message without
// fields still has a valid array; fieldsOf skips it.
template <std::size_t N> constexpr std::span<const FieldSpec> fieldsOf(const FieldSpec (&arr)[N])
{
    // Three fields make an array of four, and the span covers entries 1 to 3; with no fields it is
    // empty. The span refers to the array itself, which must therefore be static.
    return std::span<const FieldSpec>(arr + 1, N - 1);
}

// Pass 1: the field arrays and the records.
#define WIRE_RECORD_BEGIN(Type) constexpr FieldSpec kFields_##Type[] = {{},
// Closes the array before describing it, since fieldsOf needs its final size.
#define WIRE_RECORD_END(Type)                                                                                \
    }                                                                                                        \
    ;                                                                                                        \
    constexpr RecordSpec kRecord_##Type{#Type, fieldsOf(kFields_##Type)};
#define WIRE_MESSAGE_BEGIN(Dir, IdName, Number, Class) constexpr FieldSpec kFields_##Class[] = {{},
#define WIRE_MESSAGE_END(Class)                                                                              \
    }                                                                                                        \
    ;
// The trailing comma lets field rows follow one another without separators, and the name is stored
// exactly as spelled in the row.
#define WIRE_INT(Name) {#Name, FieldKind::Int, nullptr},
#define WIRE_BOOL(Name) {#Name, FieldKind::Bool, nullptr},
#define WIRE_TEXT(Name) {#Name, FieldKind::Text, nullptr},
// Takes the address of the record's description, so a record must come before its first use in
// Messages.def and cannot contain itself.
#define WIRE_REC(Type, Name) {#Name, FieldKind::Record, &kRecord_##Type},
#define WIRE_LIST(Type, Name) {#Name, FieldKind::List, &kRecord_##Type},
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

// Pass 2: the message table.
constexpr MessageSpec kMessages[] = {
#define WIRE_RECORD_BEGIN(Type)
#define WIRE_RECORD_END(Type)
#define WIRE_MESSAGE_BEGIN(Dir, IdName, Number, Class)                                                       \
    {kDir_##Dir, Number, #IdName, #Class, {#Class, fieldsOf(kFields_##Class)}},
#define WIRE_ALIAS(Dir, IdName, Number, Class)                                                               \
    {kDir_##Dir, Number, #IdName, #Class, {#Class, fieldsOf(kFields_##Class)}},
#define WIRE_MESSAGE_END(Class)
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
};

// If s is the shorter one, its terminator differs from the prefix and ends the loop, so nothing
// past it is read.
constexpr bool startsWith(const char* s, const char* prefix)
{
    for (; *prefix; ++s, ++prefix)
        if (*s != *prefix) return false;
    return true;
}

constexpr bool sameText(const char* a, const char* b)
{
    for (; *a && *a == *b; ++a, ++b) {}
    // Equal only if both stopped at their terminators: "ab" and "abc" stop at the end and at "c",
    // so they differ.
    return *a == *b;
}

// indexOf returns the first match, so a repeated name would leave the later field out of its
// reach.
constexpr bool fieldNamesUnique(const RecordSpec& r)
{
    for (std::size_t i = 0; i < r.fields.size(); ++i)
        for (std::size_t j = i + 1; j < r.fields.size(); ++j)
            if (sameText(r.fields[i].name, r.fields[j].name)) return false;
    return true;
}

// Mistakes in a new row are caught by the compiler, not at run time.
constexpr bool tableIsSound()
{
    for (std::size_t i = 0; i < std::size(kMessages); ++i) {
        const MessageSpec& m = kMessages[i];
        // 1 to 9 are the connection events; the frame carries the number in 16 bits.
        if (m.number < 10 || m.number > 0xFFFF) return false;
        const char* prefix = m.direction == Direction::ClientToServer ? "CM_" : "SM_";
        if (!startsWith(m.idName, prefix) || !startsWith(m.className, prefix)) return false;
        if (!fieldNamesUnique(m.body)) return false;
        for (const FieldSpec& f : m.body.fields)
            if (f.record && !fieldNamesUnique(*f.record)) return false;
        // Starting after i compares each pair of rows once.
        for (std::size_t j = i + 1; j < std::size(kMessages); ++j) {
            const MessageSpec& o = kMessages[j];
            // The same number may serve once in each direction, as lookups by number also take the
            // direction.
            if (o.direction == m.direction && o.number == m.number) return false;
            // Compared across both directions, because the lookup by name takes none.
            if (sameText(o.idName, m.idName)) return false;
        }
    }
    return true;
}
static_assert(tableIsSound(), "Messages.def: a number is reused, out of range, or a name is wrong");

} // namespace

// The result also indexes a decoded record's values, which Reader appends in this same field
// order. Gives -1 for an unknown name.
int RecordSpec::indexOf(std::string_view fieldName) const
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fieldName == fields[i].name) return static_cast<int>(i);
    return -1;
}

std::span<const MessageSpec> allMessages()
{
    return kMessages;
}

// Null when that direction lacks the number; encodeFrame then reports an error and decodeBody
// drops the frame.
const MessageSpec* findMessage(Direction direction, int number)
{
    for (const MessageSpec& m : kMessages)
        if (m.direction == direction && m.number == number) return &m;
    return nullptr;
}

// Matches the exact spelling, including case, and gives null for an unknown name.
const MessageSpec* findMessage(std::string_view idName)
{
    for (const MessageSpec& m : kMessages)
        if (idName == m.idName) return &m;
    return nullptr;
}

const char* kindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Int:
        return "int";
    case FieldKind::Bool:
        return "bool";
    case FieldKind::Text:
        return "text";
    case FieldKind::Record:
        return "record";
    case FieldKind::List:
        return "list";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

} // namespace tolv::wire
