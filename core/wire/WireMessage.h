#pragma once
// A message as the codec sees it: its number and its field values in
// schema order. The core's message classes and the development backend
// convert to and from this form.
#include "core/wire/Schema.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tolv::wire {

class WireValue;
using WireRecord = std::vector<WireValue>;
using WireList = std::vector<WireRecord>;

// One field value. Reading it as the wrong kind gives the empty value of
// that kind, never an exception: server data must not crash the client.
class WireValue {
public:
    WireValue() : v_(std::int64_t{0}) {}
    WireValue(std::int64_t i) : v_(i) {}
    WireValue(int i) : v_(std::int64_t{i}) {}
    WireValue(bool b) : v_(std::int64_t{b ? 1 : 0}) {}
    WireValue(std::string s) : v_(std::move(s)) {}
    WireValue(const char* s) : v_(std::string(s)) {}
    WireValue(WireRecord r) : v_(std::move(r)) {}
    WireValue(WireList l) : v_(std::move(l)) {}

    bool isInt() const { return std::holds_alternative<std::int64_t>(v_); }
    bool isText() const { return std::holds_alternative<std::string>(v_); }
    bool isRecord() const { return std::holds_alternative<WireRecord>(v_); }
    bool isList() const { return std::holds_alternative<WireList>(v_); }

    std::int64_t asInt() const;
    bool asBool() const { return asInt() != 0; }
    const std::string& asText() const;
    const WireRecord& asRecord() const;
    const WireList& asList() const;

    // For filling in place; null when the value is of another kind.
    WireRecord* record() { return std::get_if<WireRecord>(&v_); }
    WireList* list() { return std::get_if<WireList>(&v_); }

    bool operator==(const WireValue& o) const { return v_ == o.v_; }

private:
    std::variant<std::int64_t, std::string, WireRecord, WireList> v_;
};

// The empty value of a field: 0, false, "", an empty list, or a record of empty values.
WireValue defaultValue(const FieldSpec& field);
WireRecord defaultRecord(const RecordSpec& record);
// Whether the values have the kinds and count that the record asks for, all the way down.
bool matches(const RecordSpec& record, const WireRecord& values);

// Field of a record by name; null when the record has no such field or the values are short.
WireValue* fieldOf(const RecordSpec& record, WireRecord& values, std::string_view name);
const WireValue* fieldOf(const RecordSpec& record, const WireRecord& values, std::string_view name);

struct WireMessage {
    int id = 0;
    const MessageSpec* schema = nullptr; // set for messages of the table
    WireRecord fields;

    // A message of the table with every field at its empty value; none when unknown.
    static std::optional<WireMessage> make(Direction direction, int number);

    // Field by name; null without a schema or for a name the message lacks.
    WireValue* field(std::string_view name);
    const WireValue* field(std::string_view name) const;
};

} // namespace tolv::wire
