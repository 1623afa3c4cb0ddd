/*
 * Answers account requests by pulling the signed values out of the query, checking the signature
 * and only then turning to the store. The order of the keys given to collect matters twice: the
 * values are joined in that order for the signature, and the handlers read them by position
 * afterwards. The last key is the signature itself, which is taken off before the check. Login and
 * guest binding end in a newly issued token, registration in the name alone, and a failing step
 * returns early with a refusal.
 */
#include "devserver/AccountService.h"

#include "core/wire/Cipher.h"
#include "devserver/Crypto.h"
#include "devserver/Log.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace devserver {

namespace {

using nlohmann::json;

std::string refusal(int code, const char* message)
{
    return json{{"errcode", code}, {"errmsg", message}}.dump();
}

// The values of the listed keys in order, or none when one is missing.
std::optional<std::vector<std::string>> collect(const QueryParams& query,
                                                std::initializer_list<const char*> keys)
{
    std::vector<std::string> values;
    for (const char* key : keys) {
        // For a repeated key, find may return any of the equal entries; one value is taken, and
        // the same one is both signed and used.
        auto it = query.find(key);
        if (it == query.end()) return std::nullopt;
        values.push_back(it->second);
    }
    return values;
}

// Joins the values without a separator, appends the key and compares the MD5 with the given sign.
// Values "a" and "bc" with key "k" are digested as "abck".
bool signMatches(const std::vector<std::string>& values, const std::string& sign, const std::string& key)
{
    std::string source;
    for (const std::string& v : values) source += v;
    source += key;
    std::string given = sign;
    // The sign is lowered first so that upper-case hex is accepted too; the lambda takes unsigned
    // char because tolower is undefined for negative values.
    std::transform(given.begin(), given.end(), given.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return crypto::equalConstantTime(tolv::cipher::md5Hex(source), given);
}

// Formal names: letters and digits, 6 to 15 long, as the client's forms ask.
bool validUserName(const std::string& name)
{
    return name.size() >= 6 && name.size() <= 15 &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// The client sends a 32-digit hex digest, never the password.
bool validPassDigest(const std::string& digest)
{
    return digest.size() == 32 &&
           std::all_of(digest.begin(), digest.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// The success reply shared by login and guest binding. user_type is 0 for a guest and 1 for a
// formal account.
std::string grant(const Account& account, const std::string& token)
{
    return json{{"access_token", token},
                {"username", account.userName},
                {"user_id", account.id},
                {"is_adult", 1},
                {"user_type", account.guest ? 0 : 1}}
        .dump();
}

} // namespace

std::string AccountService::login(const QueryParams& query)
{
    auto v =
        collect(query, {"app_id", "dev_code", "username", "userpass", "plat_type", "login_type", "sign"});
    if (!v) return refusal(accounterr::kMissingValue, "请求参数不完整");
    // A copy, not a reference, because pop_back destroys the element it is read from.
    const std::string sign = v->back();
    v->pop_back();
    if (!signMatches(*v, sign, keys_.signKey)) {
        logWarn("accounts: login refused, bad sign");
        return refusal(accounterr::kBadSign, "签名校验失败");
    }
    // Positions follow the key list above: dev_code is 1, username 2, userpass 3 and login_type 5.
    // Adding or moving a key there shifts these numbers and changes the signed text.
    const std::string& device = (*v)[1];
    const std::string& loginType = (*v)[5];

    std::optional<Account> account;
    // A guest is found by the device code alone; username and userpass must still be present and
    // signed, but their values play no part on this path.
    if (loginType == "2") {
        account = store_.guestAccount(device);
        if (!account) return refusal(accounterr::kServerFault, "服务器繁忙，请稍后再试");
    } else if (loginType == "1") {
        account = store_.checkPassword((*v)[2], (*v)[3]);
        if (!account) return refusal(accounterr::kWrongPassword, "用户名或密码错误");
    } else {
        return refusal(accounterr::kBadLoginType, "登录类型错误");
    }

    std::string token = store_.issueToken(account->id);
    if (token.empty()) return refusal(accounterr::kServerFault, "服务器繁忙，请稍后再试");
    logInfo("accounts: login of account ", account->id, account->guest ? " (guest)" : "");
    return grant(*account, token);
}

std::string AccountService::registerAccount(const QueryParams& query)
{
    auto v = collect(query, {"app_id", "username", "userpass", "dev_code", "plat_type", "sign"});
    if (!v) return refusal(accounterr::kMissingValue, "请求参数不完整");
    const std::string sign = v->back();
    v->pop_back();
    if (!signMatches(*v, sign, keys_.signKey)) {
        logWarn("accounts: registration refused, bad sign");
        return refusal(accounterr::kBadSign, "签名校验失败");
    }
    // This key list differs from the one in login: username is at 1 and the password digest at 2.
    const std::string& name = (*v)[1];
    if (!validUserName(name)) return refusal(accounterr::kBadUserName, "用户名不合法");
    if (!validPassDigest((*v)[2])) return refusal(accounterr::kBadPassword, "密码不合法");

    switch (store_.registerAccount(name, (*v)[2])) {
    case StoreResult::Done:
        break;
    case StoreResult::NameTaken:
        return refusal(accounterr::kNameTaken, "用户名已存在");
    // Results other than Done and NameTaken are reported as a server fault, which asks the user to
    // try again later.
    default:
        return refusal(accounterr::kServerFault, "服务器繁忙，请稍后再试");
    }
    logInfo("accounts: registered a formal account");
    // The reply carries no token; the new account gets one through a later login of type "1".
    return json{{"username", name}}.dump();
}

// Turns the guest account behind an access token into a formal one that keeps its account id. The
// checks go from the request to the account: signature, application secret, token, guest status,
// then the form of the new name and digest.
std::string AccountService::bindGuest(const QueryParams& query)
{
    auto v =
        collect(query, {"app_id", "app_secret", "access_token", "dev_code", "username", "userpass", "sign"});
    if (!v) return refusal(accounterr::kMissingValue, "请求参数不完整");
    const std::string sign = v->back();
    v->pop_back();
    if (!signMatches(*v, sign, keys_.signKey)) {
        logWarn("accounts: binding refused, bad sign");
        return refusal(accounterr::kBadSign, "签名校验失败");
    }
    if (!crypto::equalConstantTime((*v)[1], keys_.appSecret)) {
        logWarn("accounts: binding refused, bad application secret");
        return refusal(accounterr::kBadSecret, "应用密钥错误");
    }
    auto accountId = store_.tokenAccount((*v)[2]);
    // A token without an account and an id without a stored account both leave this empty, so they
    // get the same refusal.
    auto guest = accountId ? store_.account(*accountId) : std::nullopt;
    if (!guest) return refusal(accounterr::kBadToken, "登录已失效，请重新登录");
    if (!guest->guest) return refusal(accounterr::kNotGuest, "该账号不是游客账号");
    const std::string& name = (*v)[4];
    if (!validUserName(name)) return refusal(accounterr::kBadUserName, "用户名不合法");
    if (!validPassDigest((*v)[5])) return refusal(accounterr::kBadPassword, "密码不合法");

    switch (store_.bindGuest(guest->id, name, (*v)[5])) {
    case StoreResult::Done:
        break;
    case StoreResult::NameTaken:
        return refusal(accounterr::kNameTaken, "用户名已存在");
    // Answered like the guest check above, since that check and this update are separate store
    // calls and the account may change between them.
    case StoreResult::NotFound:
        return refusal(accounterr::kNotGuest, "该账号不是游客账号");
    default:
        return refusal(accounterr::kServerFault, "服务器繁忙，请稍后再试");
    }
    // The guest's tokens end with the guest; the formal account gets its own.
    store_.revokeTokens(guest->id);
    // Read again because guest still holds the old name and guest flag, and grant reports both.
    // The new token is issued after the revocation, which goes by the same account id and would
    // otherwise end it too.
    auto bound = store_.account(guest->id);
    std::string token = bound ? store_.issueToken(bound->id) : std::string();
    // When the account could not be read back the token is empty as well, so this test also guards
    // the use of *bound below.
    if (token.empty()) return refusal(accounterr::kServerFault, "服务器繁忙，请稍后再试");
    logInfo("accounts: guest account ", guest->id, " bound to a formal name");
    return grant(*bound, token);
}

} // namespace devserver
