// The in-game screen's reward group: the reward centre, the level gifts and the
// material gift bags.
#include "core/game/MainPlayerModel.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Widget.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/Game_UserDefault.h"
#include "src/app/LocalMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/MainUIView_Parts.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/PackItemCells.h"
#include "src/app/views/Widget_LevelBuy.h"
#include "src/app/views/Widget_MaterialGiftBag.h"


using engine::Node;
using engine::RefPtr;
using nlohmann::json;

// --- level gifts and the reward group

namespace {
// Returns the level-gift part of the shared cache, creating it or replacing it when it is not an
// object. "curInfo" holds the packs on offer, "NeedTip" the hint flag, and each pack's record sits
// beside them under its packKey. The result is a reference, so writes change the cache itself.
json& levelBuyCache()
{
    if (!g_gameConfCache.is_object()) g_gameConfCache = json::object();
    json& cache = g_gameConfCache["levelBuy"];
    if (!cache.is_object()) cache = json::object();
    return cache;
}

// Reads the list without creating it. The empty list is static because a reference is returned and
// must outlive the call.
const json& curInfoOf(const json& cache)
{
    static const json empty = json::array();
    auto it = cache.find("curInfo");
    return it != cache.end() && it->is_array() ? *it : empty;
}

// Turns an id into a cache key. The number 7 and the text "7" both give the key 7, so a record is
// found whichever form the server used.
std::string packKey(const json& id)
{
    return id.is_string() ? id.get<std::string>() : id.dump();
}

// True when every pack on offer has its record in the cache. An empty list is complete; a list
// with ids 7 and 8 is not until both keys exist.
bool cacheComplete(const json& cache)
{
    for (const json& entry : curInfoOf(cache))
        if (!entry.is_object() || !cache.contains(packKey(entry.value("id", json())))) return false;
    return true;
}

// The store changes a flag only once this stay has read the character's flags.
void setLevelBuyFlag(int value)
{
    Game_UserDefault::get(MainUIView::kLevelBuyFlag, 0);
    Game_UserDefault::set(MainUIView::kLevelBuyFlag, value);
}

// The first entry decides for the whole list. A missing, null or zero id there means that nothing
// is on offer.
bool firstOnOffer(const json& list)
{
    if (!list.is_array() || list.empty() || !list[0].is_object()) return false;
    const json id = list[0].value("id", json(0));
    return !id.is_null() && id != 0;
}
} // namespace

// Prepares the group whose children setRewardStatus later finds by tag. If the group is missing,
// reward_btn stays null and setRewardStatus returns at once.
void MainUIView::buildRewardGroup()
{
    reward_btn = rightGroupButtons ? rightGroupButtons->findChildByName("button_group_reward") : nullptr;
    if (!reward_btn) return;
    if (Node* placeholder = reward_btn->getChildByTag(MainUIView_RewardTag::rewardCenter)) {
        // The real button takes over the placeholder's position and tag. The position is read
        // before the placeholder is removed, since removal may free it.
        RefPtr<Node> button = mainui::makeRewardButton();
        button->setPosition(placeholder->getPosition());
        placeholder->removeFromParent();
        reward_btn->addChild(button.get(), 0, MainUIView_RewardTag::rewardCenter);
    }
    if (auto* levelBuy = dynamic_cast<engine::ui::Widget*>(reward_btn->getChildByTag(MainUIView_RewardTag::LevelBuy))) {
        levelBuy->addClickEventListener([this](engine::Ref*) { onClick_LevelBuy(); });
        if (RefPtr<Node> animation = engine::LayoutLoader::createNode(kLevelBuyAnimation)) {
            animation->setPosition(levelBuy->getContentSize().width / 2, levelBuy->getContentSize().height / 2);
            levelBuy->addChild(animation.get());
            levelBuy_aniTimeLine = engine::LayoutLoader::createTimeline(kLevelBuyAnimation);
            if (levelBuy_aniTimeLine) {
                // The timeline is attached to the animation node before it plays. showNewLibao
                // later switches animations on the same timeline and does nothing more when there
                // is none.
                animation->runAction(levelBuy_aniTimeLine.get());
                levelBuy_aniTimeLine->play("animation0", true);
                levelBuyAnimation_ = "animation0";
            }
        }
    }
}

// Updates one child and then places the whole group again, since showing or hiding one moves its
// neighbours. An unknown tag changes no child but still runs the placement.
void MainUIView::setRewardStatus(int tag, bool visible, bool hasNew)
{
    if (!reward_btn) return;
    Node* child = reward_btn->getChildByTag(tag);
    if (child) {
        child->setVisible(visible);
        game_setHasNewWidget(child, hasNew);
    }
    // Visible children side by side from the right edge, tag 1 rightmost.
    float cursor = reward_btn->getContentSize().width;
    for (int t = MainUIView_RewardTag::rewardCenter; t <= MainUIView_RewardTag::LevelBuy; ++t) {
        Node* c = reward_btn->getChildByTag(t);
        if (!c || !c->isVisible()) continue;
        // Uses the scaled width, and half of it on either side of the centre. In a group 300 wide,
        // visible children of 80 and 60 get their centres at 260 and 190; a hidden child takes no
        // room.
        const float w = c->getContentSize().width * c->getScaleX();
        cursor -= w / 2;
        c->setPositionX(cursor);
        cursor -= w / 2;
    }
}

// Shows the level-gift button and picks its animation from the stored flag: "animation1" when it
// is a number other than 0, otherwise "animation0". Change the flag before calling this, because
// it is read only here.
void MainUIView::showNewLibao()
{
    setRewardStatus(MainUIView_RewardTag::LevelBuy, true, false);
    if (!levelBuy_aniTimeLine) return;
    const json flag = Game_UserDefault::get(kLevelBuyFlag, 0);
    levelBuyAnimation_ = flag.is_number() && flag != 0 ? "animation1" : "animation0";
    levelBuy_aniTimeLine->play(levelBuyAnimation_, true);
}

// A notice stores the packs on offer and asks the server for those whose records are not cached.
// Each answer adds one record. The local message goes out once the list is complete, at once if
// nothing was missing.
void MainUIView::onLevelBuyMsg(int funcID, const json& data)
{
    if (funcID == LEVEL_BUY_FUNCID::FUN_UPDATE_CURR_GIFTID) {
        if (!data.is_object()) {
            engine::logWarn("MainUIView: a level-gift notice that is not an object, skipped");
            return;
        }
        const json currid = data.value("currid", json(0));
        json list = data.value("Info", json::array());
        bool onOffer = false;
        // A current id takes precedence over the Info list and is turned into a list of one:
        // currid 7 becomes [{"id":7}]. The rest of the code then handles a single form.
        if (!currid.is_null() && currid != 0) {
            list = json::array({json{{"id", currid}}});
            onOffer = true;
        } else {
            if (!list.is_array()) list = json::array();
            onOffer = firstOnOffer(list);
        }
        // Checked before the cache is touched, so a refused notice leaves the earlier offer in
        // place.
        if (list.size() > kMaxPacks) {
            engine::logWarn("MainUIView: more than ", kMaxPacks, " level-gift packs, refused");
            return;
        }
        json& cache = levelBuyCache();
        cache["curInfo"] = list;
        cache["NeedTip"] = data.value("NeedTip", json());
        bool missing = false;
        if (onOffer)
            for (const json& entry : list) {
                const json id = entry.is_object() ? entry.value("id", json()) : json();
                // Records are kept by id, so a pack seen before is not asked for again. Entries
                // without an id cannot be asked for and are passed over.
                if (id.is_null() || cache.contains(packKey(id))) continue;
                missing = true;
                JsonMsg_postToGameServer(ModuleID::MODULE_ID_LEVEL_BUY, LEVEL_BUY_FUNCID::FUN_QUERY_GIFT, {{"id", id}});
            }
        if (!missing) postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_LEVEL_BUY, json::object());
    } else if (funcID == LEVEL_BUY_FUNCID::FUN_QUERY_GIFT) {
        // One record, with its id, while the cache exists; anything else changes nothing.
        if (!data.is_array() || data.size() != 1 || !data[0].is_object() || !data[0].contains("id")) return;
        // Checked here because levelBuyCache would create the missing part, and an answer must not
        // start a cache that no notice has opened.
        if (!g_gameConfCache.is_object() || !g_gameConfCache.contains("levelBuy")) return;
        json& cache = levelBuyCache();
        // Stored under the same packKey that the list is checked with; a different key form would
        // leave the list incomplete.
        cache[packKey(data[0]["id"])] = data[0];
        if (cacheComplete(cache)) postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_LEVEL_BUY, json::object());
    }
}

// Applies the cached offer to the button. The flag is raised first because showNewLibao reads it
// to choose the animation. With nothing on offer the button is hidden.
void MainUIView::onAction_changeLevelBuyinfo(tolv::MsgObject*)
{
    const json& cache = levelBuyCache();
    const json needTip = cache.value("NeedTip", json());
    if (!needTip.is_null() && needTip != false) setLevelBuyFlag(1);
    if (firstOnOffer(curInfoOf(cache)))
        showNewLibao();
    else
        setRewardStatus(MainUIView_RewardTag::LevelBuy, false, false);
}

void MainUIView::onAction_changeRewardStatus(tolv::MsgObject* msg)
{
    const json status = recvScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_REWARDCENTER_PANEL, msg);
    // Expects a list of tag, visible and new mark, such as [1, true, false]. The last two count
    // only as JSON true, so a 1 there reads as false.
    if (!status.is_array() || status.size() < 3 || !status[0].is_number_integer()) return;
    setRewardStatus(status[0].get<int>(), status[1] == true, status[2] == true);
}

// Opens the packs on offer. The flag is cleared before showNewLibao runs, which returns the button
// to "animation0" even when there turns out to be no pack to show.
void MainUIView::onClick_LevelBuy()
{
    if (!g_gameConfCache.is_object() || !g_gameConfCache.contains("levelBuy")) return;
    setLevelBuyFlag(0);
    const json packs = Widget_LevelBuy::packsOnOffer();
    showNewLibao();
    if (packs.empty()) return;
    if (UIRootView* uiRoot = UIRootView::getInstance()) uiRoot->addGeneralView(Widget_LevelBuy::create(packs).get());
}

void MainUIView::onMaterialGiftMsg(int funcID, const json& data)
{
    if (funcID != MATERIAL_BUY_FUNCID::FUN_SEND_GIFT_INFO) return;
    if (!data.is_array()) {
        engine::logWarn("MainUIView: the material gifts are not a list, skipped");
        return;
    }
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    // The record key below needs the first gift and the character's name, so both must exist
    // before it is built.
    if (data.empty() || !player) return;
    // The key joins the character's name with the first gift's id, so a choice made for one
    // character or gift does not silence another.
    const std::string key = Widget_MaterialGiftBag::dayRecordKey(player->getName(), JsonMsg_text(data[0], "id", "1"));
    // At most once a day when the player asked not to see it again today.
    if (engine::UserDefault::getInstance().getStringForKey(key) == packcells::todayText()) return;
    if (UIRootView* uiRoot = UIRootView::getInstance()) uiRoot->addGeneralView(Widget_MaterialGiftBag::create(data).get());
}
