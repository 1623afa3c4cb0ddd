#pragma once
// Client parameters: the shared globals that the parameter service fills at every
// start, their defaults, the request address and the reply decoding.
#include "src/config.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The decoded parameter object, kept whole; the globals below carry its values.
extern nlohmann::json g_serverParametors;
extern int PUBLISHER_ID;
extern int CHANNEL_ID;
extern bool THIRD_PARTY_SDK_ON;
extern std::string IAP_SERVER_URL;
extern std::string LOGIN_SERVER_URL;
extern std::string DNS_SERVER_IP;
extern int DNS_SERVER_PORT;
// The keys and the secret below come only from the reply. Never log them.
extern std::string PassWordMD5ExtStr;
extern std::string CreateOrderDataDESKey;
extern std::string CreateOrderSignCodeMD5Key;
extern std::string LoginSignCodeMD5Key;
extern int AppID;
extern std::string AppSecret;
extern bool HOTUP;
extern std::string UPDATE_URL;
extern std::string UPDATE_VERSION;
extern std::string UPDATE_NEW_APP_URL;
extern int PAY_TYPE;
extern int LOGIN_TYPE;

// Sets every global above to its default.
void loadServerParametorDefaults();

// The application record of the platform this build acts as; none when the platform
// has none or the host could not give it.
std::optional<ApplicationInfo> getApplicationInfo();
// A host setting by mode and key; the fallback where the host has none.
std::string getAppConfig(const std::string& mode, const std::string& key, const std::string& fallback);

// The parameter request address. Takes the host's package id into g_packageID first.
// None without an application record. The address carries a query: log it only
// through engine::urlForLog.
std::optional<std::string> buildParametorRequestURL();

enum class ParametorOutcome {
    Decoded,   // the globals hold the reply's values
    Unchanged, // the parameters were not an object: every global kept its value
    Failed,    // not a usable reply (also data that does not decipher): counts as a failed
               // request, every global kept its value
};

// Copies a parameter object into the globals, all of them or none.
ParametorOutcome decodeServerParametor(const nlohmann::json& params);
// A whole reply text {ret, msg, data} of the parameter service.
ParametorOutcome decodeParametorReply(const std::string& replyText);
