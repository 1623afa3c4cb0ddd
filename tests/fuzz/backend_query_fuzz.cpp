// The backend's query handling: any request target is parsed as the HTTP layer
// parses it and handed to the account service, with the sign made right when the
// first byte asks for it so the checks behind the sign are reached too.
#include "FuzzHarness.h"

#include "core/wire/Cipher.h"
#include "devserver/AccountService.h"
#include "devserver/Store.h"
#include "devserver/UrlText.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <array>
#include <initializer_list>

namespace {

const devserver::ServiceKeys kKeys{"suffix", "signkey", "secret", "desKey88", "ordersign"};

// The signed items of each service, in signing order.
const std::array<std::initializer_list<const char*>, 3> kSigned = {{
    {"app_id", "dev_code", "username", "userpass", "plat_type", "login_type"},
    {"app_id", "username", "userpass", "dev_code", "plat_type"},
    {"app_id", "app_secret", "access_token", "dev_code", "username", "userpass"},
}};

void signQuery(devserver::QueryParams& query, int service)
{
    std::string source;
    for (const char* key : kSigned[service]) {
        auto it = query.find(key);
        if (it == query.end()) return;
        source += it->second;
    }
    query.erase("sign");
    query.emplace("sign", tolv::cipher::md5Hex(source + kKeys.signKey));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietLogs();
    const auto [pick, body] = fuzz::split(data, size);
    const std::string target(body);

    const std::string decoded = devserver::url::percentDecode(devserver::url::percentEncode(target));
    if (decoded != target) fuzz::fail("percent-encoding does not come back");
    (void)devserver::url::rawQueryValue(target, "mac");

    devserver::QueryParams query;
    const auto q = target.find('?');
    httplib::detail::parse_query_text(q == std::string::npos ? target : target.substr(q + 1), query);
    const int service = pick % 3;
    if (pick & 4) signQuery(query, service);

    devserver::Store store;
    if (!store.open(":memory:", nullptr)) fuzz::fail("no store");
    devserver::AccountService accounts(store, kKeys);
    std::string reply;
    for (int round = 0; round < 2; ++round) {
        reply = service == 0 ? accounts.login(query)
                : service == 1 ? accounts.registerAccount(query)
                               : accounts.bindGuest(query);
        if (!nlohmann::json::parse(reply, nullptr, false).is_object()) fuzz::fail("a reply that is not an object");
    }
    return 0;
}
