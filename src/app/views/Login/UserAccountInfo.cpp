/*
 * Converts account records to and from JSON and keeps two texts in GameController: the last-login
 * record and the list of remembered accounts. Loading goes through parseStored and then the
 * tolerant decoders, so absent, unreadable or wrongly shaped text comes back as no value.
 * saveAccountInfo writes both texts in one call.
 */
#include "src/app/views/Login/UserAccountInfo.h"

#include "core/game/GameController.h"
#include "engine/base/Log.h"
#include "src/ServerParametor.h"

#include <algorithm>
#include <limits>

namespace {

// Leaves the target untouched when the key is missing or not a string; this is how a field keeps
// its default.
void readText(const nlohmann::json& value, const char* key, std::string& into)
{
    auto it = value.find(key);
    if (it != value.end() && it->is_string()) into = it->get<std::string>();
}

nlohmann::json parseStored(const std::string& text, const char* what)
{
    if (text.empty()) return nullptr;
    // The last argument turns parse exceptions off; bad text gives a discarded value instead.
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (!value.is_discarded()) return value;
    // The text holds digests: say only that it is unreadable.
    engine::logWarn("account store: ", what, " is not readable, ignored");
    // A JSON null is neither object nor array, so both decoders turn it into no value.
    return nullptr;
}

} // namespace

nlohmann::json UserAccountInfo::toJson() const
{
    // Each inner pair starts with a string, which makes the library build an object here and not
    // an array.
    return {{"accountType", accountType}, {"userName", userName},     {"passWord", passWord},
            {"serverID", serverID},       {"serverName", serverName}, {"uniqueID", uniqueID}};
}

std::optional<UserAccountInfo> UserAccountInfo::fromJson(const nlohmann::json& value)
{
    if (!value.is_object()) return std::nullopt;
    UserAccountInfo info;
    readText(value, "accountType", info.accountType);
    readText(value, "userName", info.userName);
    readText(value, "passWord", info.passWord);
    readText(value, "serverName", info.serverName);
    readText(value, "uniqueID", info.uniqueID);
    auto id = value.find("serverID");
    if (id != value.end() && id->is_number_integer()) {
        const auto v = id->get<long long>();
        // Checked before the cast, so a number too big for int is not cut down: 2147483648 leaves
        // serverID at 0.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            info.serverID = static_cast<int>(v);
    }
    return info;
}

UserAccountInfo UserAccountInfo::formalAccount(const std::string& userName, const std::string& plainPassword)
{
    UserAccountInfo info;
    info.accountType = UserAccountType::formal;
    info.userName = userName;
    info.passWord = passWordDigest(plainPassword);
    return info;
}

nlohmann::json toJson(const UserAccountData& list)
{
    auto array = nlohmann::json::array();
    for (const auto& record : list) array.push_back(record.toJson());
    return array;
}

std::optional<UserAccountData> userAccountDataFromJson(const nlohmann::json& value)
{
    if (!value.is_array()) return std::nullopt;
    UserAccountData list;
    for (const auto& entry : value)
        if (auto record = UserAccountInfo::fromJson(entry)) list.push_back(std::move(*record));
    return list;
}

std::string passWordDigest(const std::string& plainPassword)
{
    // The suffix is part of what is hashed, so changing it makes new digests differ from those
    // already stored.
    return tolv::GameController::getMD5String(plainPassword + PassWordMD5ExtStr);
}

std::optional<UserAccountData> loadUserAccountData()
{
    return userAccountDataFromJson(
        parseStored(tolv::GameController::getInstance()->getUserAccountDataJsonStr(), "account list"));
}

std::optional<UserAccountInfo> loadLastLoginUserAccountInfo()
{
    return UserAccountInfo::fromJson(
        parseStored(tolv::GameController::getInstance()->getLastLoginUserAccountInfo(), "last-login record"));
}

// The record must not refer to an element of the list: the erase below shifts or destroys elements
// before the record is inserted.
void saveAccountInfo(const UserAccountInfo& record, UserAccountData& list)
{
    auto* controller = tolv::GameController::getInstance();
    if (!controller->setLastLoginUserAccountInfo(record.toJson().dump()))
        engine::logWarn("account store: the last-login record could not be saved");
    // Saving B into A, B, C erases the old B, giving A, C, and then inserts the new one in front:
    // B, A, C.
    auto same = std::find_if(list.begin(), list.end(),
                             [&](const UserAccountInfo& r) { return r.userName == record.userName; });
    if (same != list.end()) list.erase(same);
    list.insert(list.begin(), record);
    if (!controller->setUserAccountDataJsonStr(toJson(list).dump()))
        engine::logWarn("account store: the account list could not be saved");
}

const UserAccountInfo* findAccount(const UserAccountData& list, const std::string& userName)
{
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const UserAccountInfo& r) { return r.userName == userName; });
    // Points into the caller's list, so it is valid only until that list is changed.
    return it == list.end() ? nullptr : &*it;
}
