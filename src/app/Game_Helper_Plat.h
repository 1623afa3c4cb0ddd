#pragma once
// The host-bridge half of the Game_Helper module: the road to the host application
// (the phone shell). Outward, commands travel as a JSON envelope, either fire-and-forget
// or, on Android, as a synchronous call with a JSON answer; inward, the host calls one
// registered callback, which hands each host message to the handler registered for its
// type and function.
//
// The road depends on the platform this build acts as: Android static calls, iOS class
// methods, and on every other platform nothing is sent and device queries are answered
// locally.
#include "src/app/NamedTable.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The game server's device codes in the login record.
// clang-format off
#define DEVICE_TYPE_LIST(X) X(android, 1) X(ios, 2)
// clang-format on
namespace DeviceType {
NAMED_TABLE(int, DEVICE_TYPE_LIST)
} // namespace DeviceType
#undef DEVICE_TYPE_LIST

// The envelope sent to the host.
struct PlatMsg {
    std::string cls;     // "SystemInfo" for system calls, "" otherwise
    std::string func;    // the operation
    std::string type;    // "system", "user", "pay" or "sdk"
    nlohmann::json data; // a JSON text or a nested object, as the operation wants it

    nlohmann::json toJson() const;
};

// The role report of "onAction_setGameUserInfo".
struct GameUserInfo {
    static constexpr int kActionCreated = 1;
    static constexpr int kActionEntered = 2;
    static constexpr int kActionLevelUp = 4;

    int action = kActionEntered;
    nlohmann::json server; // server id of the last-login record
    std::string serverName;
    int money = 0;
    int level = 0;
    std::string name;
    int vip = 0;
    std::string partName; // guild name, "" without a guild
    // Created and entered reports: as the server's role-information reply gives them.
    std::optional<nlohmann::json> createTime;
    std::optional<nlohmann::json> uuid;
    // Level-up report: seconds.
    std::optional<long long> upgradeTime;

    nlohmann::json toJson() const;
};

// A synchronous host call: whether the bridge succeeded and the answer text.
struct PlatSyncResult {
    bool success = false;
    std::string answer;
};

// --- outgoing

// Sends the envelope on the asynchronous road.
void postMsgToPlat(const PlatMsg& msg);
void postMsgToPlat_pay(const std::string& orderText);
void postMsgToPlat_user_login(int loginType = 1);
void postMsgToPlat_user_logout();
void postMsgToPlat_user_verify(const std::string& replyText);
// Sent as a nested object, with an empty "notifyURL".
void postMsgToPlat_user_setServerInfo(int serverID, const std::string& serverName);
void postMsgToPlat_user_setGameUserInfo(const GameUserInfo& info);

// The synchronous road, Android only: elsewhere nothing is sent and the call fails.
PlatSyncResult callPlatSync(const PlatMsg& msg);
// The synchronous "getSystemInfo" call for a query key.
PlatSyncResult postMsgToPlatSync(const std::string& key);
// The synchronous "logger" call with the record as "info"; the answer is not read.
void postLoggerToPlatSync(const nlohmann::json& record);
// A "system" command: synchronous on Android (its result returned), asynchronous on iOS
// (success only), nothing elsewhere (failure).
PlatSyncResult postSystemCmd(const std::string& func, const nlohmann::json& data);

// --- incoming

// Receives the decoded "data" of a host message.
using PlatMsgHandler = std::function<void(const nlohmann::json& data)>;

// Handlers by message type, then function name; one per slot.
extern std::map<std::string, std::map<std::string, PlatMsgHandler>> recvMsg_funcList;

// Registers recvMsgFromPlat with the host; false (and a log line) when the host refused.
bool regist_recvMsgFromPlat();
// The host's callback: a message {"type", "func", "data"} as a JSON text. Anything that
// does not name a registered handler is ignored.
void recvMsgFromPlat(const std::string& text);

// A new handler replaces the slot's; an empty one clears it. An empty type is ignored.
void regist_recvMsgCb(const std::string& type, const std::string& func, PlatMsgHandler handler);
void regist_recvMsgCb_lowMemory(PlatMsgHandler handler);
void regist_recvMsgCb_user_login(PlatMsgHandler handler);
void regist_recvMsgCb_user_logout(PlatMsgHandler handler);

// --- device queries

// The host's answer for a query key; none where the platform has no answer for it.
// Android answers 0 when the call fails or the answer holds no "value".
std::optional<nlohmann::json> getSystemInfo(const std::string& key);
// The phone id as text; "0" without an answer.
std::string getPhoneID();
// Whole numbers; 0 without an answer or for an answer that is not one.
int getNetState();
int getBatteryLevel();

// DeviceType::android on Android and Windows, DeviceType::ios everywhere else.
int getDeviceType();
