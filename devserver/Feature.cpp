/*
 * Builds outgoing server messages from named fields, reads fields back out of received ones, and
 * passes play events between a stay's features. The window, value and JSON helpers all go through
 * serverMessage, which looks up the number and fills slots by name. A failed lookup is logged or
 * becomes a default value, so callers get no error to test.
 */
#include "devserver/Feature.h"

#include "core/wire/MessageIds.h"
#include "devserver/Log.h"

namespace devserver {

namespace id = tolv::wire::id;
using tolv::wire::Direction;
using tolv::wire::WireValue;

WireMessage serverMessage(int number, std::initializer_list<std::pair<const char*, WireValue>> fields)
{
    auto message = WireMessage::make(Direction::ServerToClient, number);
    if (!message) {
        logError("game servers: message ", number, " is not in the table");
        return {};
    }
    for (const auto& [name, value] : fields) {
        // The slot points into the message itself; a misnamed field is logged and skipped while
        // the others are still set.
        if (WireValue* slot = message->field(name))
            *slot = value;
        else
            logError("game servers: message ", number, " has no field ", name);
    }
    return *message;
}

WireMessage window(int kind, const std::string& info, int param)
{
    return serverMessage(id::SM_OPENWINDOW, {{"WinType", kind}, {"Param", param}, {"Info", info}});
}

WireMessage intValue(std::int64_t objId, int type, std::int64_t value)
{
    return serverMessage(id::SM_INTVALUE_CHANGED, {{"ObjID", objId}, {"Type", type}, {"Value", value}});
}

std::int64_t intField(const WireMessage& message, const char* name)
{
    const WireValue* v = message.field(name);
    return v ? v->asInt() : 0;
}

std::string textField(const WireMessage& message, const char* name)
{
    const WireValue* v = message.field(name);
    return v ? v->asText() : std::string();
}

void PlayerContext::sendJson(int moduleId, int funcId, const nlohmann::json& data) const
{
    send(serverMessage(id::SM_ACK_JSONFUNCTION,
                       {{"ModuleID", moduleId}, {"FuncID", funcId}, {"JsonData", data.dump()}}));
}

void PlayerContext::broadcast(const std::string& event, const nlohmann::json& data)
{
    if (!features) return;
    // A copy of the pointers: a feature's reaction cannot disturb the walk.
    std::vector<GameFeature*> all;
    for (auto& f : *features) all.push_back(f.get());
    // A feature that broadcasts again from onEvent starts a nested walk that reaches itself too,
    // so it needs a condition that ends the recursion.
    for (GameFeature* f : all) f->onEvent(*this, event, data);
}

} // namespace devserver
