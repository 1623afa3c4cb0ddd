#pragma once
// The accounts the device remembers: the last-login record and the list of remembered
// accounts, most recent first, one per user name. Both live only in the core's account
// store; a formal record holds the password digest, never the password.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// Stored in the records, so the values stay as they are.
namespace UserAccountType {
inline constexpr const char* temp = "temp";
inline constexpr const char* formal = "formal";
} // namespace UserAccountType

struct UserAccountInfo {
    std::string accountType;
    std::string userName;
    std::string passWord; // the digest for a formal account, "" for a guest
    int serverID = 0;
    std::string serverName;
    std::string uniqueID;

    bool isTemp() const { return accountType == UserAccountType::temp; }
    bool isFormal() const { return accountType == UserAccountType::formal; }

    nlohmann::json toJson() const;
    // None unless an object; a missing or ill-typed field keeps its default.
    static std::optional<UserAccountInfo> fromJson(const nlohmann::json& value);
    // A formal record with the typed user name and the digest of the typed password.
    static UserAccountInfo formalAccount(const std::string& userName, const std::string& plainPassword);
};

using UserAccountData = std::vector<UserAccountInfo>;

nlohmann::json toJson(const UserAccountData& list);
// Entries that are not records are skipped. None unless an array.
std::optional<UserAccountData> userAccountDataFromJson(const nlohmann::json& value);

// MD5 of the password followed by PassWordMD5ExtStr.
std::string passWordDigest(const std::string& plainPassword);

// The stored texts decoded; none while nothing (or nothing readable) is stored.
std::optional<UserAccountData> loadUserAccountData();
std::optional<UserAccountInfo> loadLastLoginUserAccountInfo();

// Stores the record as the last login and at the head of the list (dropping the list's
// first record of the same user name), then stores the list.
void saveAccountInfo(const UserAccountInfo& record, UserAccountData& list);

// The list's first record with the user name; none when it has none.
const UserAccountInfo* findAccount(const UserAccountData& list, const std::string& userName);
