/*
 * Hosts the reward tabs: a list on one side and, under node_pos, one content node per module,
 * tagged with the module id. The server's tab list builds the cells, and choosing a tab shows its
 * content again if it exists, or else builds it from the model's record or a request. Replies
 * arrive in one listener, which routes them by module and function and drops base records for a
 * tab that is no longer selected. selectedTab_ holds the tab id, while seledIndex_ and
 * shownModule_ hold module ids, so the three have to change together.
 */
#include "src/app/views/reward/AmazingRewardView.h"

#include "core/game/AudioManager.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/guide/View_guide.h"

#include <climits>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;
using nlohmann::json;
using namespace ModuleID;

namespace {
const ModuleRegistry::Registrar kModule("app/views/reward/AmazingRewardView", [] {});

// Bounds the number of entries read from the server's list, skipped ones included.
constexpr std::size_t kTabsMax = 32;
} // namespace

// Maps a tab id to its module and to the model getter for its kept base record. The pointer refers
// to a static table and stays valid; null means an unknown tab, which callers use as their
// validity check.
const AmazingRewardView::Tab* AmazingRewardView::tabOf(int tabID)
{
    using M = MainPlayerModelEx;
    static const Tab kTabs[] = {
        {WelfareTab::REWARD_ONLINE, MODULE_ID_ONLINE_GIFT, &M::getOnlineRewardConfigInfo},
        {WelfareTab::REWARD_LEVEL, MODULE_ID_LEVEL_GIFT, &M::getLevelRewardConfigInfo},
        {WelfareTab::REWARD_SIGN, MODULE_ID_SIGN, &M::getSignRewardConfigInfo},
        {WelfareTab::REWARD_FUNDS, MODULE_ID_FUNDS, &M::getFundsRewardConfigInfo},
        {WelfareTab::REWARD_VIP, MODULE_ID_VIP, &M::getVipRewardConfigInfo},
        {WelfareTab::REWARD_SINGLE_RECHARGE, MODULE_ID_ACTIVITY_SINGLE_RECHARGE, &M::getSingleRechargeConfigInfo},
        {WelfareTab::REWARD_TOTAL_RECHARGE, MODULE_ID_ACTIVITY_TOTAL_RECHARGE, &M::getTotalRechargeConfigInfo},
        {WelfareTab::REWARD_CONSUME_YB, MODULE_ID_ACTIVITY_CONSUME_YB, &M::getConsumeYBConfigInfo},
        {WelfareTab::REWARD_CONSUME_BINDYB, MODULE_ID_ACTIVITY_CONSUME_YB_BINDYB, &M::getConsumeBindConfigInfo},
    };
    for (const Tab& tab : kTabs)
        if (tab.id == tabID) return &tab;
    return nullptr;
}

RefPtr<AmazingRewardView> AmazingRewardView::create(std::optional<int> tab)
{
    auto view = engine::createNode<AmazingRewardView>();
    // Set before the view is handed out, because onEnter decides from it which tab to ask for.
    if (view) view->openTab_ = tab;
    return view;
}

bool AmazingRewardView::init()
{
    if (!Layer::init()) return false;
    setName("AmazingRewardView");
    return true;
}

// The tag given in addContent is the module id, so no separate table of built contents is needed.
Node* AmazingRewardView::contentOf(int moduleID) const
{
    return node_pos ? node_pos->getChildByTag(moduleID) : nullptr;
}

// Returns a reference into the record, so the record must outlive its use. A missing key or a
// value that is not an array gives the static empty array, which can be iterated without a check.
const json& AmazingRewardView::listOf(const json& record, const char* key)
{
    static const json kEmpty = json::array();
    if (!record.is_object()) return kEmpty;
    auto it = record.find(key);
    return it != record.end() && it->is_array() ? *it : kEmpty;
}

// Puts row p of n near the top of the view. With n 10, top -600 and rows of 100, row 5 gives -600
// + 3 * 100 = -300, while rows 9 and 10 give 0, the end of the list.
float AmazingRewardView::scrollFor(int p, int n, float top, float rowHeight)
{
    if (p <= 2) return top;
    if (p <= n - 2) return top + static_cast<float>(p - 2) * rowHeight;
    return 0;
}

const tolv::ItemStaticInfo* AmazingRewardView::itemOf(long long itemID)
{
    // The range is tested before the cast, so a larger id cannot be cut down to that of another
    // item.
    return itemID > 0 && itemID <= INT_MAX
               ? tolv::LocalDataManager::getInstance()->lookupItemInfo(static_cast<int>(itemID))
               : nullptr;
}

// Adds a quality frame, an icon and a count to the slot without clearing it, so a caller that
// refills a slot has to empty it first. An item unknown to the local data adds nothing.
void AmazingRewardView::addRewardSlot(Node* slot, const json& award, bool centred)
{
    const long long id = JsonMsg_int(award, "id").value_or(0);
    const auto* record = itemOf(id);
    if (!slot || !record) return;
    // Centred is for slots whose origin is a corner; otherwise the item sits on the slot's own
    // origin.
    const engine::Vec2 at =
        centred ? engine::Vec2{slot->getContentSize().width / 2, slot->getContentSize().height / 2} : engine::Vec2{};
    auto frame = engine::ui::ImageView::create(Widget_ItemIcon::getEquipQualityTexturePath(record->getQuality()),
                                               engine::ui::TextureResType::Plist);
    frame->setPosition(at);
    frame->setTouchEnabled(true);
    // Captures only the item id, so the click does not depend on the award record still existing.
    frame->addClickEventListener([id](engine::Ref*) { ServerItemInfoView::showServerItemInfoView(id, true); });
    slot->addChild(frame.get());
    if (auto icon = engine::ui::Sprite::createWithSpriteFrameName(Widget_ItemIcon::getEquipIconTexturePath(record->getPicID()))) {
        icon->setPosition(at);
        slot->addChild(icon.get());
    }
    const long long num = JsonMsg_int(award, "num").value_or(0);
    if (num != 1) {
        auto count = engine::ui::Label::createWithTTF(game_convertCount(num), "fonts/msyh.ttf", 18);
        // The anchor is the label's lower right corner, so longer counts grow to the left. In a
        // centred slot of 80 by 80 that corner lies at (73, 4).
        count->setAnchorPoint({1, 0});
        count->setPosition(at.x + 33, at.y - 36);
        slot->addChild(count.get());
    }
}

void AmazingRewardView::onEnter()
{
    Layer::onEnter();
    if (View_Guide::isGuide()) {
        // During the guide the view closes itself before any listener is added or request sent.
        // The removal is left to a scheduled call, so the node is not taken out in the middle of
        // its own onEnter.
        scheduleOnce([this](float) { close(); }, 0);
        return;
    }
    JsonMsg_postToGameServer(MODULE_ID_ONLINE_GIFT, REWARD_FUNCTION_ID::Get_Config_Or_ReTroactive);
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int id, tolv::MsgObject* msg) { onRecv_JsonMsg(id, msg); });
    NotifyCenter::getInstance()->addObserver(
        this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // Must come before askTab, which may show a kept record at once and needs node_pos for it.
    build();
    if (!openTab_) {
        selectedTab_ = WelfareTab::REWARD_ONLINE;
        seledIndex_ = shownModule_ = MODULE_ID_ONLINE_GIFT;
        askTab(*tabOf(WelfareTab::REWARD_ONLINE));
    } else if (*openTab_ == WelfareTab::REWARD_SIGN) {
        // Opened on the sign-in: its records are asked as a tab switch asks them.
        selectedTab_ = WelfareTab::REWARD_SIGN;
        seledIndex_ = shownModule_ = MODULE_ID_SIGN;
        askTab(*tabOf(WelfareTab::REWARD_SIGN));
    } else {
        // Only the tab id is noted and nothing is requested; when the tab list arrives,
        // showRewardType moves the selection to the online tab.
        selectedTab_ = *openTab_;
    }
    JsonMsg_postToGameServer(MODULE_ID_ONLINE_GIFT, kRedDotFunc);
}

void AmazingRewardView::onExit()
{
    selectedTab_ = WelfareTab::REWARD_ONLINE;
    // The listener and the observer capture this, so neither may stay registered once the view is
    // gone.
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    NotifyCenter::getInstance()->removeObserver(this);
    redDots_.clear();
    stopCounter();
    eventRowTemplate_.reset();
    Layer::onExit();
}

void AmazingRewardView::build()
{
    // Loaded ahead of the check on node_pos: onExit releases the template but keeps the layout, so
    // a second entry needs the template again. Holding the row keeps it alive after its loaded
    // root is released.
    if (RefPtr<Node> rows = engine::LayoutLoader::createNode(kEventRow))
        if (auto* row = engine::childOf<Widget>(rows.get(), "layout")) eventRowTemplate_ = row;
    if (node_pos) return;
    RefPtr<Node> layout = loadCentredLayout(this, kLayout);
    // node_pos and the list stay null in this case, and the methods that use them return early.
    if (!layout) {
        engine::logWarn("AmazingRewardView: layout missing: ", kLayout);
        return;
    }
    layout->setPosition(screenCentre());
    if (auto* closeButton = engine::seekChild<Widget>(layout.get(), "Button_1"))
        closeButton->addClickEventListener([this](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/113.mp3");
            // The view disappears at once but is removed about a frame later, outside the click
            // handler of its own button.
            setVisible(false);
            scheduleOnce([this](float) { close(); }, 0.016f);
        });
    node_pos = engine::seekChild(layout.get(), "Node_3");
    rewardType_list = node_pos ? engine::childOf<engine::ui::ListView>(node_pos, "ListView_1") : nullptr;
    if (rewardType_list) rewardType_list->setScrollBarEnabled(false);
}

void AmazingRewardView::close()
{
    // The parent may hold the last reference; this one keeps the object alive until
    // removeFromParent has returned.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void AmazingRewardView::doAction_sendchangeMsg(int moduleID)
{
    JsonMsg_postToGameServer(moduleID, REWARD_FUNCTION_ID::Return_ChangeData);
}

// The tab's content from the kept base record or a request for it, then its change record.
void AmazingRewardView::askTab(const Tab& tab)
{
    const auto* ex = MainPlayerModelEx::getInstance();
    // The reference extends the life of the conditional's temporary, so the record stays valid for
    // the whole call. Without a model it is null, which leads to the request below.
    const json& cached = ex ? (ex->*tab.cached)() : json();
    // The VIP module has its own function ids for both requests; the other tabs share the common
    // pair.
    const bool vip = tab.moduleID == MODULE_ID_VIP;
    if (!cached.is_null() && !cached.empty())
        showRewardViewWithModuleID(cached, tab.moduleID);
    else
        JsonMsg_postToGameServer(tab.moduleID, vip ? VIP_FUNCID::VIP_REWARD_BASE_INFO : REWARD_FUNCTION_ID::Require_BaseConfig);
    if (vip)
        JsonMsg_postToGameServer(MODULE_ID_VIP, VIP_FUNCID::VIP_REWARD_CHANGE_INFO);
    else
        doAction_sendchangeMsg(tab.moduleID);
}

// Moves the highlight, hides the old content and shows the new one. Contents are hidden rather
// than removed, so going back to a tab needs only a fresh change record.
void AmazingRewardView::selectTab(int tabID)
{
    if (tabID == selectedTab_) return;
    tolv::AudioManager::getInstance()->playSoundEffect("sound/112.mp3");
    if (auto it = seledCell.find(selectedTab_); it != seledCell.end()) it->second->setVisible(false);
    if (auto it = seledCell.find(tabID); it != seledCell.end()) it->second->setVisible(true);
    selectedTab_ = tabID;
    if (shownModule_)
        if (Node* shown = contentOf(*shownModule_)) shown->setVisible(false);
    const Tab* tab = tabOf(tabID);
    // The counter belongs to the online tab, so it is stopped for other modules and for an unknown
    // tab too.
    if (!tab || tab->moduleID != MODULE_ID_ONLINE_GIFT) stopCounter();
    if (!tab) {
        engine::logWarn("AmazingRewardView: tab ", tabID, " unknown");
        // With no module selected, the comparison in onRecv_JsonMsg is false for each reply, so no
        // base record is shown for this tab.
        seledIndex_ = shownModule_ = std::nullopt;
        return;
    }
    // Set before anything is asked, because the reply is accepted only if its module matches
    // seledIndex_.
    seledIndex_ = shownModule_ = tab->moduleID;
    if (Node* built = contentOf(tab->moduleID)) {
        built->setVisible(true);
        if (tab->moduleID == MODULE_ID_VIP)
            JsonMsg_postToGameServer(MODULE_ID_VIP, VIP_FUNCID::VIP_REWARD_CHANGE_INFO);
        else
            doAction_sendchangeMsg(tab->moduleID);
        return;
    }
    askTab(*tab);
}

void AmazingRewardView::showRewardType(const json& list)
{
    if (!rewardType_list) return;
    rewardType_list->removeAllItems();
    // Both maps hold raw pointers into the cells just removed and are filled again below.
    seledCell.clear();
    redDots_.clear();
    // A new list keeps the selection only on the online and sign-in tabs; from others it returns
    // to the online tab, reusing its content if it was built.
    if (selectedTab_ != WelfareTab::REWARD_ONLINE && selectedTab_ != WelfareTab::REWARD_SIGN) {
        if (shownModule_)
            if (Node* shown = contentOf(*shownModule_)) shown->setVisible(false);
        selectedTab_ = WelfareTab::REWARD_ONLINE;
        seledIndex_ = shownModule_ = MODULE_ID_ONLINE_GIFT;
        if (Node* online = contentOf(MODULE_ID_ONLINE_GIFT)) {
            online->setVisible(true);
            doAction_sendchangeMsg(MODULE_ID_ONLINE_GIFT);
        } else {
            askTab(*tabOf(WelfareTab::REWARD_ONLINE));
        }
    }
    std::size_t n = 0;
    for (const json& entry : list) {
        if (++n > kTabsMax) break;
        const long long raw = JsonMsg_int(entry, "id").value_or(0);
        // Clamped rather than cast, so an id of 4294967297 becomes INT_MAX and does not wrap round
        // to 1. Past this check the plain cast is in range.
        if (!tabOf(static_cast<int>(std::clamp<long long>(raw, INT_MIN, INT_MAX)))) {
            engine::logWarn("AmazingRewardView: tab ", raw, " skipped");
            continue;
        }
        const int tabID = static_cast<int>(raw);
        RefPtr<Node> cell = engine::LayoutLoader::createNode(kTabCell);
        if (!cell) continue;
        // The loaded cell is wrapped in a widget of the same size, which takes the touches and is
        // what the list accepts as an item.
        auto holder = Widget::create();
        holder->setContentSize(cell->getContentSize());
        holder->setTag(tabID);
        holder->setName("tab_" + std::to_string(tabID));
        holder->setTouchEnabled(true);
        holder->addChild(cell.get());
        if (Node* highlight = engine::seekChild(cell.get(), "Image_2")) {
            highlight->setVisible(false);
            seledCell[tabID] = highlight;
        }
        if (auto* caption = engine::seekChild<engine::ui::Text>(cell.get(), "Text_ActivityBossName"))
            caption->setString(JsonMsg_text(entry, "desp"));
        if (auto dot = engine::ui::Sprite::createWithSpriteFrameName("img_hasNew.png")) {
            dot->setPosition(145, 60);
            dot->setVisible(false);
            // The flags may have come before the list, so new dots start from the last set that
            // showRedDots kept.
            for (const json& f : giftFlag)
                if (JsonMsg_int(f, "id") == tabID && JsonMsg_int(f, "flag") == 1) dot->setVisible(true);
            holder->addChild(dot.get());
            redDots_[tabID] = dot.get();
        }
        holder->addClickEventListener([this, tabID](engine::Ref*) { selectTab(tabID); });
        rewardType_list->pushBackCustomItem(holder.get());
    }
    rewardType_list->refreshView();
    // Done after the loop, when the new highlights exist; if the selected tab is not in the list,
    // none is lit.
    if (auto it = seledCell.find(selectedTab_); it != seledCell.end()) it->second->setVisible(true);
}

void AmazingRewardView::showRedDots(const json& flags)
{
    if (!flags.is_array()) return;
    // Kept for the next rebuild of the list. Dots whose id is missing from the new flags stay as
    // they are.
    giftFlag = flags;
    for (const json& f : flags) {
        auto it = redDots_.find(static_cast<int>(std::clamp<long long>(JsonMsg_int(f, "id").value_or(0), INT_MIN, INT_MAX)));
        if (it != redDots_.end()) it->second->setVisible(JsonMsg_int(f, "flag").value_or(0) != 0);
    }
}

// Loads a layout as the module's content. Any earlier content goes first, so contentOf finds a
// single node for the tag. The returned pointer is owned by node_pos and is null when the layout
// or node_pos is missing.
Node* AmazingRewardView::addContent(const char* layout, int moduleID)
{
    if (!node_pos) return nullptr;
    if (Node* old = contentOf(moduleID)) old->removeFromParent();
    RefPtr<Node> content = engine::LayoutLoader::createNode(layout);
    if (!content) {
        engine::logWarn("AmazingRewardView: layout missing: ", layout);
        return nullptr;
    }
    node_pos->addChild(content.get(), 0, moduleID);
    return content.get();
}

// Chooses the builder for a base record, whether kept or just received; the four recharge and
// spending events share one. An unknown module returns before shownModule_ changes, so the content
// on screen can still be hidden later.
void AmazingRewardView::showRewardViewWithModuleID(const json& record, int moduleID)
{
    switch (moduleID) {
    case MODULE_ID_ONLINE_GIFT:
    case MODULE_ID_LEVEL_GIFT: showGifts(record, moduleID); break;
    case MODULE_ID_SIGN: showMonthSignRewardView(record); break;
    case MODULE_ID_FUNDS: showFunds(record); break;
    case MODULE_ID_VIP: showVipGiftBag(record); break;
    case MODULE_ID_ACTIVITY_SINGLE_RECHARGE:
    case MODULE_ID_ACTIVITY_TOTAL_RECHARGE:
    case MODULE_ID_ACTIVITY_CONSUME_YB:
    case MODULE_ID_ACTIVITY_CONSUME_YB_BINDYB: showEventView(record, moduleID); break;
    default: return;
    }
    shownModule_ = moduleID;
}

// Handles the JSON replies that reach this listener, including those for modules it does not show,
// which fall through to the default.
void AmazingRewardView::onRecv_JsonMsg(int, tolv::MsgObject* msg)
{
    auto* reply = dynamic_cast<tolv::SM_AckJsonFunction*>(msg);
    if (!reply) return;
    const int module = reply->getModuleID();
    const int func = reply->getFuncID();
    const json data = JsonMsg_replyData(reply->getJsonData());
    if (data.is_null()) return; // an undecodable reply changes nothing
    // False while seledIndex_ is empty. It stops a slow base record from building content over a
    // tab chosen in the meantime; the online, funds, VIP and event change records are passed on
    // regardless.
    const bool selected = seledIndex_ == module;
    switch (module) {
    case MODULE_ID_ONLINE_GIFT:
        // The same function id means the tab list here, but in the sign-in module below it is a
        // reply that carries the total index.
        if (func == REWARD_FUNCTION_ID::Get_Config_Or_ReTroactive && data.is_array()) showRewardType(data);
        else if (func == kRedDotFunc) showRedDots(data);
        else if (func == REWARD_FUNCTION_ID::Require_BaseConfig && selected && data.is_array()) showGifts(data, module);
        else if (func == REWARD_FUNCTION_ID::Return_ChangeData) showOnlineChange(data);
        break;
    case MODULE_ID_LEVEL_GIFT:
        if (!selected) break;
        if (func == REWARD_FUNCTION_ID::Require_BaseConfig && data.is_array()) showGifts(data, module);
        else if (func == REWARD_FUNCTION_ID::Return_ChangeData) showLevelChange(data);
        break;
    case MODULE_ID_SIGN:
        if (func == REWARD_FUNCTION_ID::Require_BaseConfig && selected) showMonthSignRewardView(data);
        else if (func == REWARD_FUNCTION_ID::Return_ChangeData && selected) showChangeDataOfSign(data);
        else if (func == REWARD_FUNCTION_ID::Get_Reward || func == REWARD_FUNCTION_ID::Get_Config_Or_ReTroactive)
            showTotalMark(JsonMsg_int(data, "totalidx").value_or(0));
        break;
    case MODULE_ID_FUNDS:
        if (func == FUNDS_FUNCID::FUNDS_CONFIG && selected) showFunds(data);
        else if (func == FUNDS_FUNCID::FUNDS_CHANGE) onFundsChange(data);
        break;
    case MODULE_ID_VIP:
        if (func == VIP_FUNCID::VIP_REWARD_BASE_INFO && selected) showVipGiftBag(data);
        else if (func == VIP_FUNCID::VIP_REWARD_CHANGE_INFO) showVipChange(data);
        break;
    case MODULE_ID_ACTIVITY_SINGLE_RECHARGE:
    case MODULE_ID_ACTIVITY_TOTAL_RECHARGE:
    case MODULE_ID_ACTIVITY_CONSUME_YB:
    case MODULE_ID_ACTIVITY_CONSUME_YB_BINDYB:
        if (func == RECHARGE_ACTIVITY_FUNCID::RECHARGE_CONFIG && selected) showEventView(data, module);
        else if (func == RECHARGE_ACTIVITY_FUNCID::RECHARGE_CHANGE) showEventChange(data, module);
        break;
    default: break;
    }
}
