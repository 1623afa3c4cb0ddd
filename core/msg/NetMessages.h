/*
 * Assembles class definitions from table rows: a begin macro opens a class, each field macro adds
 * storage and accessors, and an end macro closes it. Records become plain value types, while
 * messages become reference-counted subclasses of NetMsgObject that know their number and
 * direction. The conversions declared here are defined by further expansions of the same table, so
 * one changed row changes the storage, the accessors and the wire position together. A receiver
 * hands a decoded frame to createNetMsgObject, gets the base type back and can reach the concrete
 * class with msgCast.
 */
#pragma once
// The request (CM_*) and server message (SM_*) classes, and the records
// inside them, generated from core/wire/Messages.def: one getter and one
// setter per wire field, named after it. Server messages are built by the
// network manager from decoded frames; tests and loopback servers build them
// with create() and the setters.
#include "core/msg/MsgObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tolv {

namespace msgdetail {
// The direction token of a table row is pasted onto kDir_, so CM selects this constant and SM the
// next one. Any other token names nothing and stops the build. Being inline, the constants have
// one definition however many source files include the header.
inline constexpr wire::Direction kDir_CM = wire::Direction::ClientToServer;
inline constexpr wire::Direction kDir_SM = wire::Direction::ServerToClient;
} // namespace msgdetail

// Leaves the class body open for the field macros that follow. A record has no declared
// constructor, so it can be default-made, copied and moved as a whole, and fromWire starts from
// such a default object. A record used as a field must be complete before the class that holds it,
// because it is stored by value; its row therefore has to come earlier in the table.
#define WIRE_RECORD_BEGIN(Type)                                                                              \
    class Type {                                                                                             \
    public:                                                                                                  \
        wire::WireRecord toWire() const;                                                                     \
        static Type fromWire(const wire::WireRecord& values);
// Closes the body that WIRE_RECORD_BEGIN opened. The rows between the two set the order of the
// wire values, so swapping two rows changes the format although the getters and setters look the
// same.
#define WIRE_RECORD_END(Type)                                                                                \
    }                                                                                                        \
    ;
// The default constructor is private, so new messages come from create(), which puts them on the
// heap behind a RefPtr as reference counting needs. wireId_ starts as the row's number and has no
// setter: a message built by hand reports kMsgID, and only fromWire can store a second number.
// kMsgID and kDirection are static constants, so createNetMsgObject can test them before any
// object exists. The direction is pasted from the row, so SM makes kDirection ServerToClient.
#define WIRE_MESSAGE_BEGIN(Dir, IdName, Number, Class)                                                       \
    class Class final : public NetMsgObject {                                                                \
    public:                                                                                                  \
        static constexpr int kMsgID = Number;                                                                \
        static constexpr wire::Direction kDirection = msgdetail::kDir_##Dir;                                 \
        static engine::RefPtr<Class> create() { return engine::RefPtr<Class>(new Class()); }                 \
        /* Expects a message that matches the table; missing values stay empty. */                           \
        static engine::RefPtr<Class> fromWire(const wire::WireMessage& message);                             \
        /* kMsgID, or the second number (WIRE_ALIAS) that the message came as. */                            \
        int getMsgID() const override { return wireId_; }                                                    \
        wire::Direction getDirection() const override { return kDirection; }                                 \
        wire::WireMessage toWire() const override;                                                           \
                                                                                                             \
    private:                                                                                                 \
        Class() = default;                                                                                   \
        int wireId_ = Number;                                                                                \
                                                                                                             \
    public:
// Closes the message class. Field names share its scope with the members above, so a field called
// MsgID or Direction would clash with getMsgID() or getDirection() and fail to compile.
#define WIRE_MESSAGE_END(Class)                                                                              \
    }                                                                                                        \
    ;
// Each field macro opens with public and ends with private, so rows can follow one another in any
// order and only the accessors are reachable. The name is pasted into three places: a field named
// Count, for example, gives getCount(), setCount() and m_Count. Integers are held in 64 bits, so
// code that stores one in an int has to consider the range itself. The initial 0 is also what
// fromWire stores when the value is missing, so the getter cannot tell a missing value from a real
// zero.
#define WIRE_INT(Name)                                                                                       \
public:                                                                                                      \
    std::int64_t get##Name() const                                                                           \
    {                                                                                                        \
        return m_##Name;                                                                                     \
    }                                                                                                        \
    void set##Name(std::int64_t v)                                                                           \
    {                                                                                                        \
        m_##Name = v;                                                                                        \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    std::int64_t m_##Name = 0;
// The initializer matters because the constructors are defaulted: without it a new object would
// hold an indeterminate bool. A missing value also reads as false, so a flag that was never sent
// looks the same as one sent as false.
#define WIRE_BOOL(Name)                                                                                      \
public:                                                                                                      \
    bool get##Name() const                                                                                   \
    {                                                                                                        \
        return m_##Name;                                                                                     \
    }                                                                                                        \
    void set##Name(bool v)                                                                                   \
    {                                                                                                        \
        m_##Name = v;                                                                                        \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    bool m_##Name = false;
// The getter returns a reference into the object, which is good only while the message lives and
// its setter is not called. A listener that needs the text later copies it or retains the message.
// The setter takes its argument by value and moves it in, so a temporary is moved without copying
// its characters, while a named string is copied once and stays intact for the caller.
#define WIRE_TEXT(Name)                                                                                      \
public:                                                                                                      \
    const std::string& get##Name() const                                                                     \
    {                                                                                                        \
        return m_##Name;                                                                                     \
    }                                                                                                        \
    void set##Name(std::string v)                                                                            \
    {                                                                                                        \
        m_##Name = std::move(v);                                                                             \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    std::string m_##Name;
// The nested record can be read but not changed through its getter. To alter one field, copy the
// record, change the copy and pass it back to the setter; changing the copy alone leaves the
// message as it was. The member is default-made, so the getter is valid before anything has been
// set and returns a record of empty values.
#define WIRE_REC(Type, Name)                                                                                 \
public:                                                                                                      \
    const Type& get##Name() const                                                                            \
    {                                                                                                        \
        return m_##Name;                                                                                     \
    }                                                                                                        \
    void set##Name(Type v)                                                                                   \
    {                                                                                                        \
        m_##Name = std::move(v);                                                                             \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    Type m_##Name;
// The setter replaces the whole list and there is no way to append through the accessors, so a
// caller builds the vector first and then moves it in. References and iterators taken from the
// getter must not be used after the next set call. A list missing from the wire and one sent with
// no items both arrive as an empty vector, so a listener cannot tell them apart.
#define WIRE_LIST(Type, Name)                                                                                \
public:                                                                                                      \
    const std::vector<Type>& get##Name() const                                                               \
    {                                                                                                        \
        return m_##Name;                                                                                     \
    }                                                                                                        \
    void set##Name(std::vector<Type> v)                                                                      \
    {                                                                                                        \
        m_##Name = std::move(v);                                                                             \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    std::vector<Type> m_##Name;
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

// The message object for a decoded frame of the table; null for a number
// that has no class.
engine::RefPtr<NetMsgObject> createNetMsgObject(wire::Direction direction, const wire::WireMessage& message);

// True when the store offer's page bits hold the flag (a PageTypeFlag bit); false for 0.
bool checkPageTypeFlag(const StoreItem& item, int flag);

} // namespace tolv
