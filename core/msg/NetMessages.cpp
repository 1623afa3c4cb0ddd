/*
 * Expands the message table three times with different macro sets, giving the classes their
 * toWire, then their fromWire, then one id test per numbered row inside createNetMsgObject.
 * Encoding appends fields in table order and decoding reads them back with a running index, so the
 * two agree on positions because both come from the same rows. A decoded frame goes through
 * createNetMsgObject to the matching fromWire, which creates the object and fills it through the
 * small readers at the top. A value missing from the record becomes zero, false or empty, so a
 * short record still gives a complete object.
 */
#include "core/msg/NetMessages.h"

#include <string_view>

namespace tolv {
namespace {

// Readers that tolerate short or mistyped values: they give the empty value.
std::int64_t intAt(const wire::WireRecord& r, std::size_t i)
{
    // The size test runs first, so r[i] is never reached past the end: with two values, index 2
    // gives 0.
    return i < r.size() ? r[i].asInt() : 0;
}

bool boolAt(const wire::WireRecord& r, std::size_t i)
{
    return i < r.size() && r[i].asBool();
}

std::string textAt(const wire::WireRecord& r, std::size_t i)
{
    return i < r.size() ? r[i].asText() : std::string();
}

template <class T> T recordAt(const wire::WireRecord& r, std::size_t i)
{
    // A missing record is decoded from an empty one, so the fields of T get their empty values
    // through these same readers, however deep the nesting goes.
    return T::fromWire(i < r.size() ? r[i].asRecord() : wire::WireRecord());
}

template <class T> std::vector<T> listAt(const wire::WireRecord& r, std::size_t i)
{
    std::vector<T> out;
    if (i >= r.size()) return out;
    out.reserve(r[i].asList().size());
    for (const wire::WireRecord& element : r[i].asList()) out.push_back(T::fromWire(element));
    return out;
}

// The number a decoded message keeps: its own, or a second number of the same class.
int aliasOf(wire::Direction direction, int own, int arrived)
{
    if (arrived == own) return own;
    const wire::MessageSpec* a = wire::findMessage(direction, arrived);
    const wire::MessageSpec* b = wire::findMessage(direction, own);
    // Both numbers must be in the table for this direction and name the same class. With own 10
    // and arrived 11, the result is 11 if both rows name one class, otherwise 10. The string_view
    // makes this a comparison of characters, not of addresses.
    return a && b && std::string_view(a->className) == b->className ? arrived : own;
}

template <class T> wire::WireValue listToWire(const std::vector<T>& items)
{
    wire::WireList list;
    list.reserve(items.size());
    for (const T& item : items) list.push_back(item.toWire());
    // The whole list becomes one value, so it takes one position in the record however many items
    // it holds. The running index of pass 2 relies on that.
    return wire::WireValue(std::move(list));
}

} // namespace

// Pass 1: toWire.
#define WIRE_RECORD_BEGIN(Type)                                                                              \
    wire::WireRecord Type::toWire() const                                                                    \
    {                                                                                                        \
        wire::WireRecord r;
#define WIRE_RECORD_END(Type)                                                                                \
    return r;                                                                                                \
    }
// The number comes from getMsgID() and not kMsgID, so a message that arrived under a second number
// is encoded under that number again. The reference r lets the field macros append straight into
// the message.
#define WIRE_MESSAGE_BEGIN(Dir, IdName, Number, Class)                                                       \
    wire::WireMessage Class::toWire() const                                                                  \
    {                                                                                                        \
        wire::WireMessage m{getMsgID(), wire::findMessage(kDirection, getMsgID()), {}};                      \
        wire::WireRecord& r = m.fields;
#define WIRE_MESSAGE_END(Class)                                                                              \
    (void)r;                                                                                                 \
    return m;                                                                                                \
    }
// Records and messages both name their target r, so one set of field macros serves both. Each
// field appends exactly one value, in table order.
#define WIRE_INT(Name) r.emplace_back(m_##Name);
#define WIRE_BOOL(Name) r.emplace_back(m_##Name);
#define WIRE_TEXT(Name) r.emplace_back(m_##Name);
#define WIRE_REC(Type, Name) r.emplace_back(m_##Name.toWire());
#define WIRE_LIST(Type, Name) r.push_back(listToWire(m_##Name));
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

// Pass 2: fromWire.
#define WIRE_RECORD_BEGIN(Type)                                                                              \
    Type Type::fromWire(const wire::WireRecord& r)                                                           \
    {                                                                                                        \
        Type out;                                                                                            \
        std::size_t i = 0;
#define WIRE_RECORD_END(Type)                                                                                \
    (void)i;                                                                                                 \
    return out;                                                                                              \
    }
// The number is set apart from the fields, through aliasOf, so a message whose number does not
// belong to this class falls back to kMsgID. As a static member, fromWire can write the private
// fields directly and does not need the setters.
#define WIRE_MESSAGE_BEGIN(Dir, IdName, Number, Class)                                                       \
    engine::RefPtr<Class> Class::fromWire(const wire::WireMessage& message)                                  \
    {                                                                                                        \
        engine::RefPtr<Class> made = create();                                                               \
        Class& out = *made;                                                                                  \
        out.wireId_ = aliasOf(kDirection, kMsgID, message.id);                                               \
        const wire::WireRecord& r = message.fields;                                                          \
        std::size_t i = 0;
#define WIRE_MESSAGE_END(Class)                                                                              \
    (void)out;                                                                                               \
    (void)r;                                                                                                 \
    (void)i;                                                                                                 \
    return made;                                                                                             \
    }
// The index moves on even when the value is missing, which keeps later fields on their own
// positions. Three fields read from two values take indexes 0 and 1, and the third gets its empty
// value.
#define WIRE_INT(Name) out.m_##Name = intAt(r, i++);
#define WIRE_BOOL(Name) out.m_##Name = boolAt(r, i++);
#define WIRE_TEXT(Name) out.m_##Name = textAt(r, i++);
#define WIRE_REC(Type, Name) out.m_##Name = recordAt<Type>(r, i++);
#define WIRE_LIST(Type, Name) out.m_##Name = listAt<Type>(r, i++);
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

// The rows become a chain of tests and the first match returns. Direction is tested along with the
// number, so the two directions may use the same number for different classes.
engine::RefPtr<NetMsgObject> createNetMsgObject(wire::Direction direction, const wire::WireMessage& message)
{
#define WIRE_RECORD_BEGIN(Type)
#define WIRE_RECORD_END(Type)
#define WIRE_MESSAGE_BEGIN(Dir, IdName, Number, Class)                                                       \
    if (direction == Class::kDirection && message.id == Number) return Class::fromWire(message);
// A second number of a class reads as that class.
#define WIRE_ALIAS(Dir, IdName, Number, Class)                                                               \
    if (direction == Class::kDirection && message.id == Number) return Class::fromWire(message);
#define WIRE_MESSAGE_END(Class)
// Fields add nothing to the chain, because the chosen fromWire reads them.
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
    return nullptr;
}

bool checkPageTypeFlag(const StoreItem& item, int flag)
{
    // All bits of the flag must be present: page bits 6 hold flag 2, but not flag 3, since 6 & 3
    // is 2. Without the zero test, flag 0 would match every item.
    return flag != 0 && (item.getPageTypeFlags() & flag) == flag;
}

} // namespace tolv
