#pragma once
// The fixed content of the development world: its game areas, the notice,
// the store's products and the canned replies of the JSON function call.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct AreaInfo {
    int id = 0;     // ServerID, also the AreaID the client selects
    int showId = 0; // ShowServerID
    std::string name;
    int status = 0; // Param1
    int tags = 0;   // Param2: codes::newArea, codes::recommend
};

// More than eight areas, one of them recommended.
const std::vector<AreaInfo>& gameAreas();
const AreaInfo* findArea(int id);

// The notice board's rich text, in the markup of the client's rich-text label.
std::string noticeMarkup();
// {"itemid", "productid"} of every recharge item.
nlohmann::json productList();

// What a JSON reply may read of the character in play.
struct PlayerView {
    std::int64_t roleId = 0;
    std::int64_t createTime = 0; // seconds
    std::string name;
    int level = 1;
    std::int64_t accountId = 0;
};

struct JsonReply {
    int moduleId = 0;
    int funcId = 0;
    std::string json;
};

// The reply to a request, carrying the request's module and function; none
// when the catalogue has nothing for that module (the client then sees no reply).
std::optional<JsonReply> answerJsonFunction(int moduleId, int funcId, const std::string& requestJson,
                                            const PlayerView& player);
// The same for a request already parsed (null when it did not parse).
std::optional<JsonReply> answerParsedJsonFunction(int moduleId, int funcId, const nlohmann::json& request,
                                                  const PlayerView& player);
// A character's combat score, which the development world derives from its level alone.
inline std::int64_t devCombatScore(int level)
{
    return 100 * std::int64_t{level} + 35;
}
// The id of the development button whose click gives experience.
inline constexpr const char* kDevExpButton = "dev_exp";
// The id of the development button whose click brings a random boss, and its time.
inline constexpr int kDevBossButton = 1002;
inline constexpr int kDevBossSeconds = 60;
// Experience one click of it gives.
inline constexpr std::int64_t kDevExpGain = 300;
// Gift codes a development character can redeem, once each.
inline constexpr const char* kDevGiftCodes[] = {"DEV-GIFT-1", "DEV-GIFT-2"};

// What the server sends by itself right after SM_ENTERGAME, in order (the
// features of devserver/Features.cpp add theirs after it).
std::vector<JsonReply> enterGameReplies(const PlayerView& player);

} // namespace devserver
