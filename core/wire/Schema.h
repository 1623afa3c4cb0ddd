#pragma once
// The message table of Messages.def as data: what the codec checks frames
// against and what the development backend builds its replies from.
#include <cstddef>
#include <span>
#include <string_view>

namespace tolv::wire {

// Client and server messages are two separate number spaces.
enum class Direction { ClientToServer, ServerToClient };

// Bool travels as an Int (0 or 1); Record is one nested record, List any number of them.
enum class FieldKind { Int, Bool, Text, Record, List };

struct RecordSpec;

struct FieldSpec {
    const char* name = nullptr;
    FieldKind kind = FieldKind::Int;
    const RecordSpec* record = nullptr; // for Record and List
};

struct RecordSpec {
    const char* name = nullptr;
    std::span<const FieldSpec> fields;

    // Index of the field with that name, or -1.
    int indexOf(std::string_view fieldName) const;
};

struct MessageSpec {
    Direction direction;
    int number;
    const char* idName;    // e.g. "CM_LOGIN"
    const char* className; // e.g. "CM_Login"
    RecordSpec body;
};

std::span<const MessageSpec> allMessages();
// Null when the number is not in the table for that direction.
const MessageSpec* findMessage(Direction direction, int number);
// By id name ("SM_ENTERGAME"); null when unknown.
const MessageSpec* findMessage(std::string_view idName);

const char* kindName(FieldKind kind);

} // namespace tolv::wire
