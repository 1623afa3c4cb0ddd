/*
 * Keeps field values in step with a record's schema by position: value i of a WireRecord belongs
 * to field i of its RecordSpec. One pair of functions builds a full tree of empty values from a
 * schema, another function checks such a tree against it, and the lookups by name turn a name into
 * a position first. WireMessage reaches its part of the message table through its schema pointer.
 */
#include "core/wire/WireMessage.h"

namespace tolv::wire {

std::int64_t WireValue::asInt() const
{
    const auto* p = std::get_if<std::int64_t>(&v_);
    return p ? *p : 0;
}

const std::string& WireValue::asText() const
{
    // The caller gets a reference, so the fallback has to outlive the call; reads of the wrong
    // kind share this one string.
    static const std::string empty;
    const auto* p = std::get_if<std::string>(&v_);
    return p ? *p : empty;
}

const WireRecord& WireValue::asRecord() const
{
    static const WireRecord empty;
    const auto* p = std::get_if<WireRecord>(&v_);
    return p ? *p : empty;
}

const WireList& WireValue::asList() const
{
    static const WireList empty;
    const auto* p = std::get_if<WireList>(&v_);
    return p ? *p : empty;
}

WireValue defaultValue(const FieldSpec& field)
{
    switch (field.kind) {
    case FieldKind::Int:
    case FieldKind::Bool:
        return WireValue(std::int64_t{0});
    case FieldKind::Text:
        return WireValue(std::string());
    case FieldKind::Record:
        // The record spec is dereferenced unchecked, so a Record field must have one.
        return WireValue(defaultRecord(*field.record));
    case FieldKind::List:
        return WireValue(WireList());
    }
    return {};
}

WireRecord defaultRecord(const RecordSpec& record)
{
    WireRecord values;
    values.reserve(record.fields.size());
    for (const FieldSpec& f : record.fields) values.push_back(defaultValue(f));
    return values;
}

bool matches(const RecordSpec& record, const WireRecord& values)
{
    if (values.size() != record.fields.size()) return false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const FieldSpec& f = record.fields[i];
        const WireValue& v = values[i];
        switch (f.kind) {
        case FieldKind::Int:
        case FieldKind::Bool:
            // Just the stored kind is checked, not the range: a Bool field holding 7 passes, and
            // asBool reads it as true.
            if (!v.isInt()) return false;
            break;
        case FieldKind::Text:
            if (!v.isText()) return false;
            break;
        case FieldKind::Record:
            if (!v.isRecord() || !matches(*f.record, v.asRecord())) return false;
            break;
        case FieldKind::List:
            if (!v.isList()) return false;
            // An empty list passes whatever its element spec is, as there is nothing to compare.
            for (const WireRecord& element : v.asList())
                if (!matches(*f.record, element)) return false;
            break;
        }
    }
    return true;
}

WireValue* fieldOf(const RecordSpec& record, WireRecord& values, std::string_view name)
{
    int i = record.indexOf(name);
    // The size test covers values shorter than their schema: with 3 values, a name at index 3
    // gives null instead of a read past the end.
    if (i < 0 || static_cast<std::size_t>(i) >= values.size()) return nullptr;
    return &values[static_cast<std::size_t>(i)];
}

const WireValue* fieldOf(const RecordSpec& record, const WireRecord& values, std::string_view name)
{
    // The cast only lets both overloads share one lookup; nothing is written, and the result is
    // const again on return.
    return fieldOf(record, const_cast<WireRecord&>(values), name);
}

std::optional<WireMessage> WireMessage::make(Direction direction, int number)
{
    const MessageSpec* schema = findMessage(direction, number);
    if (!schema) return std::nullopt;
    return WireMessage{number, schema, defaultRecord(schema->body)};
}

WireValue* WireMessage::field(std::string_view name)
{
    return schema ? fieldOf(schema->body, fields, name) : nullptr;
}

const WireValue* WireMessage::field(std::string_view name) const
{
    return schema ? fieldOf(schema->body, fields, name) : nullptr;
}

} // namespace tolv::wire
