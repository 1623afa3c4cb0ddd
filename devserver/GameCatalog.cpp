/*
 * Supplies the development world's fixed data and builds the JSON text of its canned replies. The
 * area list and the answer table are function-local statics, built on first use and only read
 * afterwards. A JSON request is matched by module id alone, and the function id is copied into the
 * reply unchecked. The entry replies are built anew for each character, since one of them carries
 * the role's id and creation time.
 */
#include "devserver/GameCatalog.h"

#include "devserver/GameCodes.h"

#include <functional>
#include <map>

namespace devserver {

using nlohmann::json;

const std::vector<AreaInfo>& gameAreas()
{
    static const std::vector<AreaInfo> areas = [] {
        static const char* const kNames[] = {"青龙", "白虎", "朱雀", "玄武", "麒麟", "凤凰",
                                             "苍狼", "赤焰", "寒冰", "雷霆", "天罡", "星辰"};
        std::vector<AreaInfo> out;
        int id = 1;
        for (const char* name : kNames) {
            // The test for 5 comes first and would win for a multiple of both. With twelve areas,
            // ids 5 and 10 are full, 3, 6, 9 and 12 are busy, and the rest are smooth.
            int status = id % 5 == 0   ? codes::kStatusFull
                         : id % 3 == 0 ? codes::kStatusBusy
                                       : codes::kStatusSmooth;
            out.push_back({id, id, std::string(name) + "区", status, 0});
            ++id;
        }
        // These are positions, not ids: out[10] is area 11 and out[11] is area 12. The name list
        // must keep at least twelve entries, or these writes run past the end.
        out[10].tags = codes::newArea;
        out[11].tags = codes::newArea | codes::recommend;
        return out;
    }();
    return areas;
}

// The pointer leads into the static list and stays valid while the program runs; an id outside the
// list gives null.
const AreaInfo* findArea(int id)
{
    for (const AreaInfo& area : gameAreas())
        if (area.id == id) return &area;
    return nullptr;
}

std::string noticeMarkup()
{
    // The text names the area that gameAreas() tags as new and recommended, so the two have to
    // change together.
    return "<font size='26' color='0xFFFFE8AB'>开发服务器公告</font></br>"
           "<font size='20' color='0xFFFFFFFF'>欢迎来到开发服务器。账号与角色保存在本机的数据目录中，"
           "重启后仍然可用。</font></br>"
           "<font size='20' color='0xFF7FFF00'>新区「星辰区」已开放，推荐进入。</font>";
}

json productList()
{
    json list = json::array();
    for (int item = 1; item <= 6; ++item)
        list.push_back({{"itemid", item}, {"productid", "dev.tolv.recharge." + std::to_string(item)}});
    return list;
}

namespace {

using Answer = std::function<json(const json& request, const PlayerView& player)>;

// One fixed record per module; the reply keeps the function id that was asked.
const std::map<int, Answer>& answers()
{
    static const std::map<int, Answer> table = {
        {codes::MODULE_ID_FLYINGSHOES,
         [](const json&, const PlayerView&) {
             return json{{"ShoesNum", 10}};
         }},
        {codes::MODULE_ID_HPMP_STRENGTH,
         [](const json&, const PlayerView&) {
             return json{{"level", 0}};
         }},
        {codes::MODULE_ID_INNER_STRENGTH,
         [](const json&, const PlayerView&) {
             return json{{"level", 0}, {"curTotalExp", 0}};
         }},
        // Has-new query: nothing new for any panel.
        {codes::MODULE_ID_MODULE_MANAGER,
         [](const json& request, const PlayerView&) {
             // value() throws on anything but an object, hence the check first; text that failed
             // to parse takes the same path and gives panel 0.
             json panel = request.is_object() ? request.value("panelid", json(0)) : json(0);
             return json{{"panelid", panel}, {"flag", 0}};
         }},
    };
    return table;
}

} // namespace

std::optional<JsonReply> answerJsonFunction(int moduleId, int funcId, const std::string& requestJson,
                                            const PlayerView& player)
{
    // Checked before parsing, so text for a module without an answer is never parsed.
    if (answers().find(moduleId) == answers().end()) return std::nullopt;
    // Empty text counts as an empty object. The false argument turns off parse exceptions, so
    // malformed text gives a discarded value that the answers must tolerate.
    json request = requestJson.empty() ? json::object() : json::parse(requestJson, nullptr, false);
    return answerParsedJsonFunction(moduleId, funcId, request, player);
}

std::optional<JsonReply> answerParsedJsonFunction(int moduleId, int funcId, const json& request, const PlayerView& player)
{
    auto it = answers().find(moduleId);
    if (it == answers().end()) return std::nullopt;
    return JsonReply{moduleId, funcId, it->second(request, player).dump()};
}

std::vector<JsonReply> enterGameReplies(const PlayerView& player)
{
    // Every module switch open, so that the in-game screen shows all its buttons.
    json switches = {
        {"SwitchFlag1", 0xFFFFFFFFu}, {"SwitchFlag2", 0xFFFFFFFFu}, {"SwitchFlag3", 0xFFFFFFFFu}};
    json role = {{"roleid", player.roleId}, {"createtime", player.createTime}};
    // Two development buttons: an experience gain with a cooldown, and a countdown.
    json expButton = {{"btnid", kDevExpButton}, {"btntype", 1}, {"posx", -20}, {"posy", 170},
                      {"caption", "经验"},      {"lefttime", 5}};
    json timerButton = {{"btnid", kDevBossButton},        {"btntype", 0}, {"posx", -150}, {"posy", 170},
                        {"caption", "首领"}, {"lefttime", 125}};
    // The list order is the sending order, with the module switches ahead of the buttons.
    return {{codes::MODULE_ID_MODULE_MANAGER, codes::FUNC_ID_SEND_MODULE_SWITCH_INFO, switches.dump()},
            {codes::MODULE_ID_CLIENT_GUIDE, codes::kRoleInfoFunc, role.dump()},
            {codes::MODULE_ID_UI, codes::SHOW_BUTTON, expButton.dump()},
            {codes::MODULE_ID_UI, codes::SHOW_BUTTON, timerButton.dump()},
            // The merge and spending-ranking events run on the development server.
            {codes::MODULE_ID_COMBINE_SERVER_ACTIVITY, codes::FUNC_ID_SHOW_ENTERY, json{{"showflag", 1}}.dump()},
            {codes::MODULE_ID_ORDER_RECHARGE_CONSUME, codes::FUN_SHOW_PANEL, json{{"showFlag", 1}}.dump()}};
}

} // namespace devserver
