/*
 * Moves JSON between game code, the game server and local messages. Outgoing values are turned
 * into text and put in a message object; incoming text is decoded, and JsonMsg_int and
 * JsonMsg_text then read single fields without throwing on a missing or wrongly typed one. An
 * empty reply or absent message gives an empty object, while undecodable text gives null, so
 * callers can tell the two apart.
 */
#include "src/app/Game_Helper.h"

#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "src/app/LocalMsgID.h"
#include "src/app/NetMsgID.h"

nlohmann::json JsonMsg_decode(std::string_view text)
{
    auto value = engine::parseJsonText(text, kJsonMaxDepth);
    // The parser's discarded marker becomes null, so failed text and the literal null look the
    // same to the caller.
    if (value.is_discarded()) return nullptr;
    return value;
}

std::string JsonMsg_unescapeSlashes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a backslash directly before a slash is dropped: a\/b becomes a/b, while \n stays as
        // two characters. The length test keeps a final backslash from reading past the end.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '/') {
            out += '/';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string JsonMsg_encode(const nlohmann::json& value)
{
    // The replace handler substitutes invalid UTF-8 bytes; the default one would throw.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json JsonMsg_replyData(std::string_view jsonText)
{
    if (jsonText.empty()) return nlohmann::json::object();
    return JsonMsg_decode(jsonText);
}

namespace {
// The field's value; null when the record is not an object or lacks it.
const nlohmann::json& fieldOf(const nlohmann::json& record, std::string_view key)
{
    // Static, because a reference to it is returned and must outlive the call.
    static const nlohmann::json none;
    if (!record.is_object()) return none;
    auto it = record.find(key);
    return it != record.end() ? *it : none;
}

void logWrongType(std::string_view key, const nlohmann::json& value, const char* wanted)
{
    engine::logWarn("reply field ", key, " is ", value.type_name(), ", not ", wanted, "; the default stands");
}
} // namespace

std::optional<long long> JsonMsg_int(const nlohmann::json& record, std::string_view key)
{
    const nlohmann::json& value = fieldOf(record, key);
    if (value.is_null()) return std::nullopt;
    // A number with a fraction part, even 3.0, is not an integer here and yields no value.
    if (value.is_number_integer()) return value.get<long long>();
    logWrongType(key, value, "an integer");
    return std::nullopt;
}

std::string JsonMsg_text(const nlohmann::json& record, std::string_view key, std::string_view fallback)
{
    const nlohmann::json& value = fieldOf(record, key);
    if (value.is_string()) return value.get<std::string>();
    // A number is accepted as text: 12 gives "12".
    if (value.is_number()) return value.dump();
    if (!value.is_null()) logWrongType(key, value, "a text");
    return std::string(fallback);
}

namespace {

std::string requestText(const nlohmann::json& data)
{
    // A text goes out as it is, without JSON quoting.
    if (data.is_string()) return data.get<std::string>();
    if (data.is_structured()) return JsonMsg_encode(data);
    if (!data.is_null())
        engine::logWarn("JsonMsg_postToGameServer: data is neither a table nor a text, sent empty");
    return {};
}

} // namespace

void JsonMsg_postToGameServer(int moduleID, int funcID, const nlohmann::json& data)
{
    engine::logInfo("JsonMsg_postToGameServer: ", moduleID, " _ ", funcID);
    auto request = tolv::CM_ReqJsonFunction::create();
    request->setModuleID(moduleID);
    request->setFuncID(funcID);
    request->setJsonData(requestText(data));
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_REQ_JSONFUNCTION, request.get());
}

void postScriptMsg(int id, const nlohmann::json& payload)
{
    // The base id itself is refused too, and a refused message leaves no log entry.
    if (id <= LocalMsgID::LM_SCRIPT_JSON_MSG_BASEID || !payload.is_structured()) return;
    auto info = tolv::LM_GeneralInfo::create();
    info->setContentString(JsonMsg_encode(payload));
    tolv::MsgCenter::getInstance()->postLocalMsg(id, info.get());
}

void postTipNormal(const std::string& text)
{
    auto info = tolv::LM_TipInfo::create();
    info->setText(text);
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, info.get());
}

nlohmann::json recvScriptMsg(int /*id*/, tolv::MsgObject* msg)
{
    if (!msg) return nlohmann::json::object();
    auto* info = tolv::msgCast<tolv::LM_GeneralInfo>(msg);
    if (!info) return nullptr;
    return JsonMsg_decode(info->getContentString());
}

void sendTranCommit(long long tranID, int result, const std::optional<std::string>& msg)
{
    auto commit = tolv::CM_TranCommit::create();
    commit->setTranID(tranID);
    commit->setResult(result);
    // Without a text the field is left unset.
    if (msg) commit->setMsg(*msg);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_TRAN_COMMIT, commit.get());
}
