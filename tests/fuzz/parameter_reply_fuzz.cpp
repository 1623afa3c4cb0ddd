// The parameter reply: a reply text, or (first byte odd) a parameter object that
// the target enciphers itself so the fuzzer reaches the decoding behind the cipher.
// Any reply leaves the globals all set or all kept.
#include "FuzzHarness.h"

#include "core/wire/Cipher.h"
#include "src/ServerParametor.h"
#include "src/config.h"

#include <nlohmann/json.hpp>

namespace {
constexpr const char* kKey = "fuzzDES8";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietLogs();
    const auto [pick, body] = fuzz::split(data, size);
    g_serverConfigDESKey = kKey;
    loadServerParametorDefaults();
    std::string reply(body);
    if (pick & 1) {
        reply = nlohmann::json{{"ret", 1}, {"msg", ""}, {"data", tolv::cipher::encodeWithDesAndBase64(body, kKey)}}
                    .dump();
    }
    const std::string before = UPDATE_URL + "|" + LOGIN_SERVER_URL + "|" + DNS_SERVER_IP;
    const ParametorOutcome outcome = decodeParametorReply(reply);
    const std::string after = UPDATE_URL + "|" + LOGIN_SERVER_URL + "|" + DNS_SERVER_IP;
    if (outcome != ParametorOutcome::Decoded && before != after) fuzz::fail("a refused reply changed the globals");
    return 0;
}
