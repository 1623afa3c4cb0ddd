#pragma once
// The JSON function call to the game server and the local JSON messages.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tolv {
class MsgObject;
} // namespace tolv

// The value of a JSON text; null ("no value") for text that is not JSON, or that
// nests arrays and objects deeper than kJsonMaxDepth (each level costs far more
// decoded than its two characters of text).
inline constexpr int kJsonMaxDepth = 64;
nlohmann::json JsonMsg_decode(std::string_view text);
// The text with every escaped slash "\/" written as "/".
std::string JsonMsg_unescapeSlashes(std::string_view text);
// The JSON text of a value; an empty object is "{}".
std::string JsonMsg_encode(const nlohmann::json& value);
// A reply's JSON text decoded: an empty text is an empty object, a text that is
// not JSON gives null.
nlohmann::json JsonMsg_replyData(std::string_view jsonText);

// Fields of a decoded reply record. A record that is not an object, a missing field
// and a null give the default; a field of another type gives it too, with a log line
// naming the field.
// An integer field; none by default.
std::optional<long long> JsonMsg_int(const nlohmann::json& record, std::string_view key);
// A text field; a number stands as its digits, as servers send ids either way.
std::string JsonMsg_text(const nlohmann::json& record, std::string_view key, std::string_view fallback = "");

// Sends CM_REQ_JSONFUNCTION: a table is encoded, a text sent unchanged, nothing
// sends an empty text.
void JsonMsg_postToGameServer(int moduleID, int funcID, const nlohmann::json& data = nullptr);

// Sends CM_TRAN_COMMIT, the answer to a server transaction; the message text only
// when given (the input box).
void sendTranCommit(long long tranID, int result, const std::optional<std::string>& msg = std::nullopt);

// Posts a local message whose payload is the table as JSON in an LM_GeneralInfo;
// nothing for ids at or below LM_SCRIPT_JSON_MSG_BASEID.
void postScriptMsg(int id, const nlohmann::json& payload);
// A floating tip: LM_TIP_NORMAL with the text.
void postTipNormal(const std::string& text);
// The decoded payload of such a message.
nlohmann::json recvScriptMsg(int id, tolv::MsgObject* msg);
