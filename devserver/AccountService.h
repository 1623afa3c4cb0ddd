#pragma once
// The account service: login (guest or formal), registration and guest
// binding. Every request is signed: the MD5 (lower-case hex) of its listed
// values in order, written one after the other, followed by the sign key.
// A missing value, a bad sign, a bad secret or a bad token is refused with
// {"errcode", "errmsg"}, the service's error answer.
#include "devserver/ServiceKeys.h"
#include "devserver/Store.h"

#include <map>
#include <string>

namespace devserver {

// Decoded query items, as the HTTP layer gives them.
using QueryParams = std::multimap<std::string, std::string>;

namespace accounterr {
inline constexpr int kBadSign = 1001;
inline constexpr int kMissingValue = 1002;
inline constexpr int kWrongPassword = 1003;
inline constexpr int kBadUserName = 1004;
inline constexpr int kBadPassword = 1005;
inline constexpr int kNameTaken = 1006;
inline constexpr int kBadSecret = 1007;
inline constexpr int kBadLoginType = 1008;
inline constexpr int kBadToken = 1009;
inline constexpr int kNotGuest = 1010;
inline constexpr int kServerFault = 1500;
} // namespace accounterr

class AccountService {
public:
    AccountService(Store& store, const ServiceKeys& keys) : store_(store), keys_(keys) {}

    // Each gives the reply text (a JSON object).
    std::string login(const QueryParams& query);
    std::string registerAccount(const QueryParams& query);
    std::string bindGuest(const QueryParams& query);

private:
    Store& store_;
    const ServiceKeys& keys_;
};

} // namespace devserver
