/*
 * Fetches the wing stage table from the game server, keeps it in the shared configuration cache
 * and answers questions about the player's wing from it. Entering the scene registers the reply
 * listener and sends the request; a reply that passes the checks replaces the cached table. The
 * red dot and the progress pair then combine that table with the worn wing's real strength level,
 * read afresh on each call. The queries are static and work on the cache, so they need no
 * instance, except that the red dot uses the live one to ask again when no table is there.
 */
#include "src/app/views/wing/Model_Wing_upgrade.h"

#include "core/game/GameController.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "src/app/Const.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/Game_Helper.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"

#include <limits>

namespace {
constexpr const char* kCacheKey = "wing";

// Goes through long long so that a number too large for int, such as 3000000000, gives the
// fallback instead of a cut-off value. A number written as 3.0 is a float to the JSON library and
// gives the fallback too.
int wholeOr(const nlohmann::json& row, const char* key, int fallback)
{
    if (!row.is_object()) return fallback;
    auto it = row.find(key);
    if (it == row.end() || !it->is_number_integer()) return fallback;
    const auto v = it->get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(v);
}
} // namespace

Model_Wing_upgrade* Model_Wing_upgrade::instance_ = nullptr;

// Never fails: a row that is no object becomes a stage with the range 0 to 0, which still holds
// level 0.
WingStage WingStage::from(const nlohmann::json& row)
{
    WingStage s;
    s.showIcon = wholeOr(row, "ShowIcon", 0);
    if (row.is_object())
        if (auto it = row.find("ShowName"); it != row.end() && it->is_string()) s.showName = it->get<std::string>();
    // The fallback is -1 here, unlike the other numbers, so that a missing quality stays distinct
    // from a quality of 0.
    s.showQualityLv = wholeOr(row, "ShowQualityLv", -1);
    s.strengthLvMin = wholeOr(row, "StrengthLvMin", 0);
    s.strengthLvMax = wholeOr(row, "StrengthLvMax", 0);
    return s;
}

engine::RefPtr<Model_Wing_upgrade> Model_Wing_upgrade::create()
{
    return engine::createNode<Model_Wing_upgrade>();
}

void Model_Wing_upgrade::onEnter()
{
    Node::onEnter();
    // Set before the request below; static callers reach the node through this pointer only while
    // it is in the scene.
    instance_ = this;
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                                                      [](int, tolv::MsgObject* msg) { onRecvMsg_queryInfo(msg); });
    // Asked for at once, so that the red dot and the helper work before the wing tab opens.
    postMsg_queryInfo();
}

void Model_Wing_upgrade::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    // Cleared only when it still points here: if another node of this class has entered meanwhile,
    // its registration must survive this exit.
    if (instance_ == this) instance_ = nullptr;
    Node::onExit();
}

// The pointer leads into the cache itself, so use it at once and don't hold it across a reply that
// replaces the table. An empty list is returned as a table, not as null; callers that need rows
// must check for that.
const nlohmann::json* Model_Wing_upgrade::stageTable()
{
    if (!g_gameConfCache.is_object()) return nullptr;
    auto it = g_gameConfCache.find(kCacheKey);
    if (it == g_gameConfCache.end() || !it->is_array()) return nullptr;
    return &*it;
}

// Bad rows are converted rather than skipped, so that an index into the result is also the row
// number in the table.
std::vector<WingStage> Model_Wing_upgrade::stagesOf(const nlohmann::json& table)
{
    std::vector<WingStage> stages;
    if (table.is_array())
        for (const nlohmann::json& row : table) stages.push_back(WingStage::from(row));
    return stages;
}

// With the ranges 0-10, 10-20 and 20-30, level 10 gives row 1 with next 2, because the search runs
// downwards. Level 20 also gives row 1, since the last row is tried only after the others. Level
// 30 gives row 2 without a next, and level 31 gives nothing.
WingStagePlace Model_Wing_upgrade::stageOf(const std::vector<WingStage>& stages, int realLevel)
{
    WingStagePlace place;
    if (stages.empty()) return place;
    const int n = static_cast<int>(stages.size());
    const WingStage& last = stages[n - 1];
    if (realLevel > last.strengthLvMax) return place;
    for (int i = n - 2; i >= 0; --i)
        if (stages[i].holds(realLevel)) {
            place.current = i;
            place.next = i + 1;
            return place;
        }
    if (last.holds(realLevel)) place.current = n - 1;
    return place;
}

tolv::ItemInfo* Model_Wing_upgrade::wornWing()
{
    tolv::MainPlayerModel* player = tolv::GameController::getInstance()->getMainPlayer();
    tolv::EquipInfo* worn = player ? player->getEquipInfoWithPos(tolv::EquipPos::EQUIPPOS_WING) : nullptr;
    return worn ? worn->getItemInfo() : nullptr;
}

void Model_Wing_upgrade::postMsg_queryInfo()
{
    // A closed wing module asks for nothing; the red dot asks again once it opens.
    if (!Model_ModuleSwitch::isOpen(Module_Switch_ID::WING)) return;
    const nlohmann::json* table = stageTable();
    if (table && !table->empty()) return;
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_WING, kWingStageFunc, "");
}

bool Model_Wing_upgrade::onRecvMsg_queryInfo(tolv::MsgObject* msg)
{
    // Replies of other modules and functions arrive under the same message number, so both IDs are
    // compared before the data is touched.
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_WING || reply->getFuncID() != kWingStageFunc)
        return false;
    if (reply->getJsonData().empty()) return false; // an empty reply leaves the table as it was
    nlohmann::json data = JsonMsg_decode(reply->getJsonData());
    if (!data.is_array()) {
        engine::logError("Model_Wing_upgrade: the wing stage table is no list; kept the old one");
        return false;
    }
    // Indexing by key throws on a list or a plain value, so the cache is made an object first. If
    // it is one already, the entries under other keys stay.
    if (!g_gameConfCache.is_object()) g_gameConfCache = nlohmann::json::object();
    g_gameConfCache[kCacheKey] = std::move(data);
    return true;
}

bool Model_Wing_upgrade::hasNew()
{
    if (!Model_ModuleSwitch::isOpen(Module_Switch_ID::WING)) return false;
    const nlohmann::json* table = stageTable();
    if (!table) {
        if (instance_) instance_->postMsg_queryInfo();
        return false;
    }
    tolv::ItemInfo* wing = wornWing();
    if (!wing) return false;
    const WingStagePlace place = stageOf(stagesOf(*table), wing->getStrengthRealLv());
    // A wing in the last stage has no next one, so it shows no dot however much the player owns.
    if (!place.current || !place.next) return false;
    tolv::MainPlayerModel* player = tolv::GameController::getInstance()->getMainPlayer();
    if (!player) return false;
    // Free and bound gold count together: 300 and 200 cover a cost of 500. The cast makes the sum
    // run in 64 bits.
    const long long gold = static_cast<long long>(player->getGoldNum()) + player->getBindGoldNum();
    return wing->getStrengthNeedGold() <= gold &&
           wing->getStrengthNeedItemNum() <= player->getBagItemTotalCnt(wing->getStrengthNeedItemID());
}

// The maximum comes from the last row, so the rows must be in rising order. With a last maximum of
// 30 and a wing at level 12 the pair is 12 and 30. Without a table the current level is 0 even
// when a wing is worn.
HelperProgress Model_Wing_upgrade::getUpgradeLoadingData()
{
    const nlohmann::json* table = stageTable();
    long long max = kDefaultMaxLevel;
    if (table && !table->empty()) max = WingStage::from(table->back()).strengthLvMax;
    long long current = 0;
    if (table)
        if (tolv::ItemInfo* wing = wornWing()) current = wing->getStrengthRealLv();
    return {current, max};
}
