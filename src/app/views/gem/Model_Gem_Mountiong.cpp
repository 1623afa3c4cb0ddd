/*
 * Keeps the gem slot state the server sends: base_info holds the slot configuration, user_info the
 * latest record of each position. Entering the scene registers the message listener and asks for
 * the configuration; its arrival triggers the request for the slot records, which take their gem
 * name and type from it. The doAction methods only post requests, so stored slots change when a
 * reply arrives, after which the registered widget is told to redraw. Candidates and upgrade hints
 * are computed on demand from the configuration and the player's bag.
 */
#include "src/app/views/gem/Model_Gem_Mountiong.h"

#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/NetMsgID.h"

#include <algorithm>
#include <climits>

using nlohmann::json;

// Set to 1 by a successful FUNC_TAKE_ON reply and back to 0 once the next slot record has been
// shown, so a widget can tell during refresh() that a gem was just put in.
int Model_Gem_Mountiong::willPutOn = 0;

namespace {
engine::RefPtr<Model_Gem_Mountiong>& held()
{
    static engine::RefPtr<Model_Gem_Mountiong> instance;
    return instance;
}

// A missing key reads as 0 and values outside int are clamped: 3000000000 becomes 2147483647
// instead of wrapping.
int intOf(const json& record, std::string_view key)
{
    const long long v = JsonMsg_int(record, key).value_or(0);
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Falls back to a static empty array, so callers can loop over the returned reference before any
// configuration has arrived.
const json& slotList(const json& base)
{
    static const json none = json::array();
    auto it = base.is_object() ? base.find("slotconfig") : base.end();
    return base.is_object() && it != base.end() && it->is_array() ? *it : none;
}
} // namespace

Model_Gem_Mountiong* Model_Gem_Mountiong::getInstance()
{
    if (!held()) held() = engine::createNode<Model_Gem_Mountiong>();
    return held().get();
}

// The local reference keeps the node alive while it is detached and held() is cleared; the widget
// is dropped first so that nothing is notified during teardown.
void Model_Gem_Mountiong::releaseInstance()
{
    if (!held()) return;
    engine::RefPtr<Model_Gem_Mountiong> keep = held();
    keep->_notifyWidget = nullptr;
    if (keep->getParent()) keep->removeFromParent();
    held().reset();
}

bool Model_Gem_Mountiong::hasInstance()
{
    return held().get() != nullptr;
}

void Model_Gem_Mountiong::addNotifyWidget(engine::Node* widget)
{
    _notifyWidget = widget;
}

// The comparison matters when a new widget registers before the old one leaves: the late removal
// must not clear the newcomer.
void Model_Gem_Mountiong::removeNotifyWidget(engine::Node* widget)
{
    if (widget && _notifyWidget.get() == widget) _notifyWidget = nullptr;
}

void Model_Gem_Mountiong::queryBaseSoltInfo()
{
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_SEND_CONFIG);
}

void Model_Gem_Mountiong::queryAllSoltInfo()
{
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_SLOT_INFO);
}

void Model_Gem_Mountiong::doAction_putOn(int pos, int recogID)
{
    willPutOn = 0;
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_TAKE_ON, {{"pos", pos}, {"recogid", recogID}});
}

void Model_Gem_Mountiong::doAction_putOff(int pos)
{
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_TAKE_OFF, {{"pos", pos}});
}

void Model_Gem_Mountiong::doAction_quickPutOn(int pos)
{
    willPutOn = 0;
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_TAKE_ON_QUICK, {{"pos", pos}});
}

// The pointer refers into base_info, so it must not be kept across a new configuration reply. An
// entry without "pos" matches no position, not even 0.
const json* Model_Gem_Mountiong::slotConfig(int pos) const
{
    for (const json& entry : slotList(base_info))
        if (entry.is_object() && JsonMsg_int(entry, "pos") == pos) return &entry;
    return nullptr;
}

const json* Model_Gem_Mountiong::slotRecord(int pos) const
{
    auto it = user_info.find(pos);
    return it == user_info.end() ? nullptr : &it->second;
}

int Model_Gem_Mountiong::slotGemType(int pos) const
{
    const json* entry = slotConfig(pos);
    return entry ? intOf(*entry, "gemtype") : 0;
}

// Merges matching bag gems by level and binding; the level is the item's max durability. Unbound
// level 5 piles of 2 and 3 plus one bound level 5 gem give two candidates: bound with count 1,
// then unbound with count 5. The first item found lends the group its recogID, icon and name.
std::vector<GemCandidate> Model_Gem_Mountiong::getPlayerGems(int pos) const
{
    std::vector<GemCandidate> out;
    const json* entry = slotConfig(pos);
    const auto* player = tolv::MainPlayerModel::getInstance();
    if (!entry || !player) return out;
    const int gemType = intOf(*entry, "gemtype");
    const int race = intOf(base_info, "race");
    for (int i = 0; i < player->getBagCapacity(); ++i) {
        const tolv::ItemInfo* item = player->getBagItemInfoWithPos(i);
        if (!item || item->getRace() != race || item->getSubRace() != gemType || item->getMaxDura() <= 0) continue;
        const bool bound = item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND);
        auto group = std::find_if(out.begin(), out.end(), [&](const GemCandidate& c) {
            return c.lvl == item->getMaxDura() && c.isBind == bound;
        });
        if (group == out.end()) {
            GemCandidate c;
            c.isBind = bound;
            c.lvl = item->getMaxDura();
            c.idx = item->getRecogID();
            c.picID = item->getIconID();
            c.QualityLv = item->getQuality();
            c.name = item->getName();
            c.itemID = item->getItemID();
            out.push_back(std::move(c));
            // push_back may have moved the storage, so the iterator is taken again before the
            // count is added.
            group = out.end() - 1;
        }
        group->count += item->getPileCount();
    }
    std::erase_if(out, [](const GemCandidate& c) { return c.count <= 0; });
    // Highest level first, bound before unbound within a level; hasNew() relies on the front being
    // the top gem.
    std::stable_sort(out.begin(), out.end(), [](const GemCandidate& a, const GemCandidate& b) {
        if (a.lvl != b.lvl) return a.lvl > b.lvl;
        return a.isBind && !b.isBind;
    });
    return out;
}

// Lists positions whose front candidate has a larger item id than the mounted gem; ids are
// compared, not levels. A record without "itemid" counts as 0, so a candidate with a positive id
// qualifies.
std::vector<int> Model_Gem_Mountiong::hasNew()
{
    std::vector<int> out;
    if (!hasInstance()) return out;
    const Model_Gem_Mountiong* model = held().get();
    if (model->base_info.is_null() || model->user_info.empty()) return out;
    for (const json& entry : slotList(model->base_info)) {
        if (!entry.is_object()) continue;
        const int pos = intOf(entry, "pos");
        const json* record = model->slotRecord(pos);
        if (!record) continue;
        const auto candidates = model->getPlayerGems(pos);
        if (!candidates.empty() && candidates.front().itemID > intOf(*record, "itemid")) out.push_back(pos);
    }
    return out;
}

// Gives -1 without a model or slot entry, but 0 when the entry merely lacks "equippos".
int Model_Gem_Mountiong::getEquipPos(int pos)
{
    if (!hasInstance()) return -1;
    const json* entry = held()->slotConfig(pos);
    return entry ? intOf(*entry, "equippos") : -1;
}

std::pair<long long, long long> Model_Gem_Mountiong::getMountiongLoadingData()
{
    long long sum = 0;
    if (hasInstance() && !held()->base_info.is_null())
        for (const auto& [pos, record] : held()->user_info) sum += JsonMsg_int(record, "level").value_or(0);
    return {sum, kMaxGemLevels};
}

// The listener is registered before the query is posted, so the reply cannot come in unheard.
void Model_Gem_Mountiong::onEnter()
{
    Node::onEnter();
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                                                      [this](int, tolv::MsgObject* m) { onRecv_JsonMsg(m); });
    queryBaseSoltInfo();
}

// The listener's lambda captures this, so it must be gone before the node can be destroyed.
void Model_Gem_Mountiong::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    Node::onExit();
}

void Model_Gem_Mountiong::onRecv_JsonMsg(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_GEM || reply->getJsonData().empty()) return;
    const json data = JsonMsg_decode(reply->getJsonData());
    if (!data.is_object()) {
        engine::logWarn("Model_Gem_Mountiong: reply ", reply->getFuncID(), " is not a record");
        return;
    }
    // Holds the widget for the whole call, even if its refresh unregisters it. The cast gives null
    // for no widget or one without the interface; replies are then still stored.
    engine::RefPtr<engine::Node> widget = _notifyWidget;
    auto* notify = dynamic_cast<GemNotifyWidget*>(widget.get());
    switch (reply->getFuncID()) {
    case GEM_FUNCID::FUNC_SEND_CONFIG:
        base_info = data;
        queryAllSoltInfo();
        if (notify) notify->refreshItems();
        break;
    case GEM_FUNCID::FUNC_SLOT_INFO: {
        // Tested separately because intOf would turn a missing position into 0 and overwrite that
        // slot's record.
        if (!JsonMsg_int(data, "pos")) {
            engine::logWarn("Model_Gem_Mountiong: a slot record without a position is skipped");
            return;
        }
        const int pos = intOf(data, "pos");
        json record = data;
        if (const json* entry = slotConfig(pos)) {
            record["gemname"] = JsonMsg_text(*entry, "gemname");
            record["gemtype"] = intOf(*entry, "gemtype");
        }
        user_info[pos] = std::move(record);
        // Must run before willPutOn is cleared, or the widget could not see that the put-on
        // succeeded.
        if (notify) notify->refresh(pos);
        willPutOn = 0;
        break;
    }
    case GEM_FUNCID::FUNC_TAKE_ON:
        // A reply without "retcode" compares unequal to 0 and so counts as a failure.
        willPutOn = JsonMsg_int(data, "retcode") == 0 ? 1 : 0;
        break;
    default:
        break;
    }
}
