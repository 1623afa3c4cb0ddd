/*
 * Lets the player raise the stars of a worn equip, with bag equips put in as sacrifice. Picking a
 * row clears the slots and asks the server for the rate and cost; the reply is kept in queryInfo,
 * drawn, and later used to check the gold. An attempt runs from the button through the checks and
 * prompts to the burst animation, whose callback sends the request; the result plays its own
 * animation and then queries again. In a series, that last query's reply starts the next attempt.
 * The mode and the flags _willAction, _isActing and _seriesQuery carry the run between these
 * callbacks, and resetActionMode puts them back.
 */
#include "src/app/views/equip/Widget_Equip_Shengxing.h"

#include "core/game/AudioManager.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/PanelID.h"
#include "src/app/UserDefaultKey.h"
#include "src/app/conf/conf_equip.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/Widget_ResPlusList.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/common/MessageHelper.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/equip/StarInheritView.h"
#include "src/app/views/equip/Widget_Equip_Strengthen.h"

#include <algorithm>
#include <cstdio>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;
using nlohmann::json;

namespace {
// Set up afresh each time the forging window shows the tab.
const ModuleRegistry::Registrar kModule("app/views/equip/Widget_Equip_Shengxing", [] {});

constexpr int kModule41 = ModuleID::MODULE_ID_EQUIP_SHENGXING;
// A high local order, so that the blocker lies over the layout, which is added without an order of
// its own.
constexpr int kBlockerDepth = 500;
constexpr float kBlockSeconds = 2.f;
// Marks the item icon inside a slot, so that it can be taken out alone: the slot's btn_remove
// carries the slot number, 1 or more, and is never hit by this tag.
constexpr int kIconTag = 0;
const engine::Color4B kCaption{230, 211, 180, 255};
const engine::Color4B kValue{216, 171, 100, 255};

tolv::MainPlayerModel* mainPlayer()
{
    return tolv::MainPlayerModel::getInstance();
}

// Reads a whole number from a server record; a key that gives none counts as 0.
long long number(const json& info, const char* key)
{
    return JsonMsg_int(info, key).value_or(0);
}

// Bound and unbound gold pay alike here. The cast makes the whole addition 64-bit, so two large
// balances can't overflow an int.
long long goldOf(const tolv::MainPlayerModel& player)
{
    return static_cast<long long>(player.getGoldNum()) + player.getBindGoldNum();
}

// Only the star layer is filled in, and its count comes from the caller. That lets the "next" icon
// show a number of stars the item doesn't have yet.
RefPtr<Widget_ItemIcon> iconWithStars(const tolv::ItemInfo& item, int stars)
{
    const Widget_ItemIcon::LayerOptions options{std::vector<int>{}, std::vector<int>{}, std::nullopt,
                                                std::vector<int>{stars}, std::nullopt, std::nullopt};
    return Widget_ItemIcon::quickCreateEquipIcon(&item, &options);
}

// Writes into the "value" child of a named holder; the holder may be absent, in which case a null
// label goes to setText.
void setValueOf(Node* layout, const char* holder, const std::string& text)
{
    Node* box = layout ? engine::seekChild(layout, holder) : nullptr;
    EquipTab::setText(box ? engine::childOf(box, "value") : nullptr, text);
}
} // namespace

RefPtr<Widget_Equip_Shengxing> Widget_Equip_Shengxing::create()
{
    return engine::createNode<Widget_Equip_Shengxing>();
}

bool Widget_Equip_Shengxing::init()
{
    if (!EquipTab::init()) return false;
    setName("Widget_Equip_Shengxing");
    return true;
}

// --- rules

std::vector<RefPtr<tolv::ItemInfo>> Widget_Equip_Shengxing::getCanPushEquips(const tolv::ItemInfo& selected)
{
    std::vector<RefPtr<tolv::ItemInfo>> out;
    tolv::MainPlayerModel* player = mainPlayer();
    if (!player) return out;
    // One quality below the selected item is the lowest accepted: for a quality 5 item, equips of
    // quality 4 and up may be put in. Only the bag is searched, so worn equips never turn up here.
    const int threshold = selected.getQuality() - 1;
    for (int pos = 0; pos < player->getBagCapacity(); ++pos) {
        tolv::ItemInfo* item = player->getBagItemInfoWithPos(pos);
        if (item && game_isEquip(item, true) && item->getQuality() >= threshold) out.emplace_back(item);
    }
    // Lowest quality first, and bound before unbound within a quality; the stable sort keeps bag
    // order among equals. For example unbound 4, unbound 3, bound 3 becomes bound 3, unbound 3,
    // unbound 4. onClick_autoPush takes from the front, so this order decides what is given up
    // first.
    std::stable_sort(out.begin(), out.end(), [](const RefPtr<tolv::ItemInfo>& a, const RefPtr<tolv::ItemInfo>& b) {
        if (a->getQuality() != b->getQuality()) return a->getQuality() < b->getQuality();
        return a->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND) && !b->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND);
    });
    return out;
}

// Returns 1 when the item has been developed in some way: strengthened, starred, given a soul
// level or carrying a random ability above 0. Otherwise it returns 0. onClick_shengxing asks
// before such an item is given up.
int Widget_Equip_Shengxing::getCostPorpsBetterCode(const tolv::ItemInfo& item)
{
    if (item.getStrengthLv() > 0 || item.getStarNum() > 0 || item.getSoulLevel() > 0) return 1;
    for (int id = AllTAbility::ABILITY_MIN_ID; id <= AllTAbility::ABILITY_MAX_ID; ++id)
        if (item.getRandomAbility(id) > 0) return 1;
    return 0;
}

// One decimal and a percent sign: 35 becomes "35.0%". snprintf cuts the text at the buffer's size
// rather than writing past it.
std::string Widget_Equip_Shengxing::rateText(double rate)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", rate);
    return text;
}

// Inheriting needs quality 4 or more and no star at all; a single star already rules the item out.
// updatexjccBtnState shows or hides the button by this.
bool Widget_Equip_Shengxing::canInheritStars(const tolv::ItemInfo& item)
{
    return item.getQuality() > 3 && item.getStarNum() == 0;
}

// --- the tab

void Widget_Equip_Shengxing::onEnter()
{
    EquipTab::onEnter();
    // Registered before build(), because build() selects the first row and that already sends a
    // query whose reply has to find this tab.
    if (Player_MsgData* store = Player_MsgData::getInstance()) store->register_widget(kModule41, std::nullopt, this);
    // The layout stays with the tab after the first entry, so entering again must not build a
    // second one on top.
    if (!_uiLayout) build();
}

void Widget_Equip_Shengxing::onExit()
{
    if (Player_MsgData* store = Player_MsgData::getInstance()) store->unregister_widget(this);
    // Drops the references to the bag items held in the slots. It also works when the layout never
    // loaded, since slotOf then returns null and just the records are cleared.
    onAction_removeAllProps();
    cache_uiItem.reset();
    EquipTab::onExit();
}

void Widget_Equip_Shengxing::build()
{
    // Must be set before reLoadData() below, which draws the buttons according to the mode.
    _actionMode = init_mode;
    RefPtr<Node> loaded = engine::LayoutLoader::createNode(kLayout);
    // A plain pointer into the loaded tree. It stays valid because the tree's root becomes a child
    // of this tab; when it is null, build() stops before anything that uses it.
    _uiLayout = loaded ? engine::childOf(loaded.get(), "layout") : nullptr;
    if (!_uiLayout) {
        engine::logError("Widget_Equip_Shengxing: ", kLayout, " is missing or has no 'layout'");
        return;
    }
    addChild(loaded.get());
    setContentSize(loaded->getContentSize());
    if (Node* myres = engine::seekChild(_uiLayout, "myres")) {
        _resPlusList = Widget_ResPlusList::create(std::vector<int>{CommonItemID::CI_ID_Gold, CommonItemID::CI_ID_BindGold});
        myres->addChild(_resPlusList.get());
    }
    // Slots are numbered from 1 in the layout, the tags and the methods, while _costProps counts
    // from 0; hence the "slot - 1" wherever the array is read.
    for (int n = 1; n <= MAX_COST_PROPS_COUNT; ++n) {
        auto* slot = dynamic_cast<Widget*>(slotOf(n));
        if (!slot) continue;
        slot->setTag(n);
        slot->setEnabled(true);
        slot->setTouchEnabled(true);
        // A plain this is enough: the slot sits below the tab in the node tree. A counted
        // reference here would make the tab and its own child keep each other alive.
        slot->addClickEventListener([this, n](engine::Ref*) { onClick_manualPush(n); });
        if (auto* remove = engine::childOf<Widget>(slot, "btn_remove")) {
            remove->setTag(n);
            remove->setEnabled(true);
            remove->setTouchEnabled(true);
            remove->setVisible(false);
            // Above the item icon, which onAction_pushProp adds at order 0; otherwise the icon
            // could cover the button.
            remove->setLocalZOrder(1);
            remove->addClickEventListener([this, n](engine::Ref*) { onClick_manualRemove(n); });
        }
    }
    auto hook = [this](const char* name, std::function<void()> act) {
        if (auto* b = engine::seekChild<Widget>(_uiLayout, name)) b->addClickEventListener([act](engine::Ref*) { act(); });
    };
    hook("btn_help", [this] { showHelp(windowNode ? windowNode : this, conf_equip::shengxing::desc_help); });
    hook("btn_xjcc", [this] {
        // Stays empty until an item has been selected, which doesn't happen when nothing is worn.
        // Calling an empty std::function throws, so it is tested first.
        if (clickxjccBtnCallBackFunc) clickxjccBtnCallBackFunc();
    });
    hook("btn_autoPush", [this] { onClick_autoPush(); });
    // The tags are the mode values themselves, passed straight on to onClickBtn_shengxing.
    const std::pair<const char*, int> actions[] = {
        {"btn_shengxing", shengxing_once}, {"btn_shengxing_auto", shengxing_auto}, {"btn_shengxing_stop", stop}};
    for (const auto& [name, tag] : actions)
        if (auto* b = engine::seekChild<Widget>(_uiLayout, name)) {
            b->setTag(tag);
            b->setTouchEnabled(true);
            b->setEnabled(true);
            // A plain copy for the lambda, as a structured binding can't be captured before C++20.
            const int mode = tag;
            b->addClickEventListener([this, mode](engine::Ref*) { onClickBtn_shengxing(mode); });
        }
    // With nothing worn, updateShengxingGroupStatus isn't reached during build(), so the Stop
    // button has to be hidden here.
    if (Node* stopButton = engine::seekChild(_uiLayout, "btn_shengxing_stop")) stopButton->setVisible(false);
    reLoadData();
    _swallowTouchLayer = Layer_SwallowTouch::create();
    _swallowTouchLayer->setContentSize(getContentSize());
    addChild(_swallowTouchLayer.get(), kBlockerDepth);
}

Node* Widget_Equip_Shengxing::slotOf(int slot) const
{
    Node* props = _uiLayout ? engine::seekChild(_uiLayout, "props") : nullptr;
    return props ? engine::childOf(props, "img_" + std::to_string(slot)) : nullptr;
}

// Looks the row up by its tag and not by its place in the list: reLoadData skips a worn item
// without a record, and from there on the two differ.
Node* Widget_Equip_Shengxing::cellOf(int index) const
{
    auto* list = _uiLayout ? engine::seekChild<engine::ui::ListView>(_uiLayout, "items") : nullptr;
    if (!list) return nullptr;
    for (Widget* item : list->getItems())
        if (item->getTag() == index) return item;
    return nullptr;
}

// Rebuilds the list from what is worn now and selects the first item. With nothing worn, both
// panels show their note in place of their content and no query is sent.
void Widget_Equip_Shengxing::reLoadData()
{
    _equip = Widget_Equip_Strengthen::wornItems();
    const bool any = !_equip.empty();
    Node* context = engine::seekChild(_uiLayout, "panel_context");
    Node* right = engine::seekChild(_uiLayout, "panel_right");
    for (Node* panel : {context, right})
        if (Node* note = panel ? engine::childOf(panel, "noEquip_Info") : nullptr) note->setVisible(!any);
    if (Node* bg = context ? engine::childOf(context, "Image_12") : nullptr) bg->setVisible(any);
    if (Node* content = right ? engine::childOf(right, "content") : nullptr) content->setVisible(any);
    auto* list = context ? engine::childOf<engine::ui::ListView>(context, "items") : nullptr;
    if (list) {
        list->setVisible(any);
        list->setScrollBarEnabled(false);
        list->removeAllItems();
        // One template per opening, cloned for each row.
        if (!cache_uiItem) {
            RefPtr<Node> cellLayout = engine::LayoutLoader::createNode(kCellLayout);
            cache_uiItem = cellLayout ? engine::childOf(cellLayout.get(), "layout") : nullptr;
            // Taken out of its tree so that the clones come from a free-standing template;
            // cellLayout itself is let go at the end of this block.
            if (cache_uiItem) cache_uiItem->removeFromParent();
        }
        for (std::size_t i = 0; i < _equip.size() && cache_uiItem; ++i) {
            RefPtr<Node> copy = cache_uiItem->clone();
            auto* cell = dynamic_cast<Widget*>(copy.get());
            const tolv::ItemInfo* item = _equip[i]->getItemInfo();
            if (!cell || !item) continue;
            // The place in _equip plus 1, also when an earlier entry was skipped. If the second of
            // three has no record, the rows are tagged 1 and 3, and tapping the latter still
            // selects _equip[2].
            const int index = static_cast<int>(i) + 1;
            cell->setTag(index);
            cell->setName("shengxingItem_" + std::to_string(index));
            if (Node* front = engine::childOf(cell, "layout_front")) {
                showInHolder(engine::childOf(front, "icon"), game_getEquipIcon(item, true));
                showName(engine::childOf(front, "lab_name"), *item);
                setText(engine::childOf(front, "lab_lv"), std::to_string(item->getStrengthLv()));
            }
            cell->setTouchEnabled(true);
            cell->addClickEventListener([this, index](engine::Ref*) {
                tolv::AudioManager::getInstance()->playSoundEffect("sound/112.mp3");
                onSelectItem(index);
            });
            list->pushBackCustomItem(cell);
        }
    }
    if (any) onSelectItem(1);
}

// Null when the index is outside 1 to the number of worn items, so callers must test the result.
tolv::EquipInfo* Widget_Equip_Shengxing::getSelectItem() const
{
    return _selIndex >= 1 && _selIndex <= static_cast<int>(_equip.size()) ? _equip[std::size_t(_selIndex - 1)].get()
                                                                          : nullptr;
}

void Widget_Equip_Shengxing::onSelectItem(int index)
{
    // Tapping the row already selected does nothing, which keeps the sacrifice that has been put
    // in.
    if (index == _selIndex || index < 1 || index > static_cast<int>(_equip.size())) return;
    _selIndex = index;
    markSelection(engine::seekChild<engine::ui::ListView>(_uiLayout, "items"), index);
    bIsMaxStarLvl = false;
    // Forgets the previous item's rate and cost. Until the new reply comes, queryInfo isn't an
    // object, and onClick_shengxing refuses to start on it.
    queryInfo = json();
    // What may be put in depends on the selected item's quality, so the slots can't carry over.
    // This has to come before the query, which sends the slots' content.
    onAction_removeAllProps();
    // Draws the item at once from its own record; the reply to the query fills in the numbers
    // later.
    refreshEquipDetailInfo(*getSelectItem(), nullptr);
    postMsg_getShengxingRate();
}

// Draws the detail side. Without a reply, current and next stars are both the item's own and
// power, rate and cost are 0; with one, the server's numbers are used. The row's icon is redrawn
// only on a reply, since a star-up may have changed it.
void Widget_Equip_Shengxing::refreshEquipDetailInfo(const tolv::EquipInfo& equip, const json* reply)
{
    const tolv::ItemInfo* item = equip.getItemInfo();
    tolv::MainPlayerModel* player = mainPlayer();
    if (!item || !player || !_uiLayout) return;
    if (_resPlusList) _resPlusList->updateCount();
    if (reply)
        if (Node* cell = cellOf(_selIndex))
            if (Node* front = engine::childOf(cell, "layout_front"))
                showInHolder(engine::childOf(front, "icon"), game_getEquipIcon(item, true));
    const long long cur = reply ? number(*reply, "currStarNum") : item->getStarNum();
    const long long next = reply ? number(*reply, "nextStarNum") : item->getStarNum();
    const long long curPower = reply ? number(*reply, "currAddPower") : 0;
    const long long nextPower = reply ? number(*reply, "nextAddPower") : 0;
    const long long rate = reply ? number(*reply, "successProp") : 0;
    const long long cost = reply ? number(*reply, "needGoldNum") : 0;
    // Before a reply, 10 stands in as the highest star, so an item with 10 stars is drawn as
    // finished straight away, while one with 9 still shows its buttons.
    const long long highest = reply ? number(*reply, "maxStarNum") : 10;
    const bool atMax = highest <= cur;
    setValueOf(_uiLayout, "lv_cur", std::to_string(cur));
    setValueOf(_uiLayout, "value_cur", std::to_string(curPower) + "%");
    setValueOf(_uiLayout, "lv_next", std::to_string(next));
    setValueOf(_uiLayout, "value_next", std::to_string(nextPower) + "%");
    if (Node* detail = engine::seekChild(_uiLayout, "equipDetail")) {
        showName(engine::childOf(detail, "cur_name"), *item);
        showName(engine::childOf(detail, "next_name"), *item);
        showInHolder(engine::childOf(detail, "cur_icon"), iconWithStars(*item, item->getStarNum()));
        showInHolder(engine::childOf(detail, "next_icon"), iconWithStars(*item, static_cast<int>(next)));
        if (Node* rateLabel = engine::childOf(detail, "cur_rate")) {
            if (atMax)
                Label_setColorString(rateLabel, {{"已达到最高星级", kValue}});
            else
                Label_setColorString(rateLabel,
                                     {{"升星成功率:", kCaption}, {rateText(static_cast<double>(rate)), kValue}});
        }
    }
    // Having exactly the cost is enough, the same rule as in hasEnoughMoney; the "less" colour
    // appears only below it.
    setText(engine::seekChild(_uiLayout, "lab_cost_count"), "X " + game_convertCount(cost),
            goldOf(*player) < cost ? TextColor::cl_less_res : TextColor::cl_more_res);
    updatexjccBtnState(*item);
    updateShengxingGroupStatus(atMax);
}

// Stop and auto take turns in the same state: a series shows Stop, other modes show auto. As this
// runs on each drawn reply, it keeps Stop up between the rounds of a series. At the top star all
// three buttons give way to the mark.
void Widget_Equip_Shengxing::updateShengxingGroupStatus(bool atMax)
{
    // Kept for onClickBtn_shengxing and resetActionMode, which mustn't bring the auto button back
    // at the top star.
    bIsMaxStarLvl = atMax;
    Node* group = engine::seekChild(_uiLayout, "btnGroup");
    if (!group) return;
    if (Node* mark = engine::childOf(group, "img_maxStarLvl")) mark->setVisible(atMax);
    Node* once = engine::childOf(group, "btn_shengxing");
    Node* autoButton = engine::childOf(group, "btn_shengxing_auto");
    Node* stopButton = engine::childOf(group, "btn_shengxing_stop");
    if (once) once->setVisible(!atMax);
    if (stopButton) stopButton->setVisible(!atMax && _actionMode == shengxing_auto);
    if (autoButton) autoButton->setVisible(!atMax && _actionMode != shengxing_auto);
}

void Widget_Equip_Shengxing::updatexjccBtnState(const tolv::ItemInfo& item)
{
    const bool shown = canInheritStars(item);
    Node* inherit = engine::seekChild(_uiLayout, "btn_xjcc");
    if (inherit) inherit->setVisible(shown);
    // Makes room for the inherit button: in a parent 600 wide, auto-push stands at 200 beside it
    // and at 300, the middle, when alone.
    if (Node* autoPush = engine::seekChild(_uiLayout, "btn_autoPush"))
        if (Node* parent = autoPush->getParent())
            autoPush->setPositionX(parent->getContentSize().width * (shown ? 1.f / 3 : 0.5f));
    tolv::EquipInfo* equip = getSelectItem();
    if (!equip) return;
    // The callback holds the item of this refresh by a counted reference, so it remains valid if
    // _equip is replaced. Each refresh sets a new callback.
    RefPtr<tolv::EquipInfo> target(equip);
    clickxjccBtnCallBackFunc = [target] {
        UIRootView* root = UIRootView::getInstance();
        if (!root || !target->getItemInfo()) return;
        // Removes the inherit view already open, so that two don't pile up.
        if (Node* old = root->getStarInheritView()) old->removeFromParent();
        root->addStarInheritView(StarInheritView::create(target->getPos(), target->getItemInfo()).get());
    };
}

// --- the sacrifice slots

int Widget_Equip_Shengxing::filledSlots() const
{
    return static_cast<int>(std::count_if(_costProps.begin(), _costProps.end(), [](const auto& p) { return p; }));
}

// The candidates not yet in a slot. Without this an item could be put in twice and its id sent
// twice. An empty result also stands for "nothing selected".
std::vector<RefPtr<tolv::ItemInfo>> Widget_Equip_Shengxing::freeCandidates() const
{
    std::vector<RefPtr<tolv::ItemInfo>> out;
    tolv::EquipInfo* equip = getSelectItem();
    if (!equip || !equip->getItemInfo()) return out;
    for (RefPtr<tolv::ItemInfo>& item : getCanPushEquips(*equip->getItemInfo()))
        if (std::none_of(_costProps.begin(), _costProps.end(), [&](const auto& p) { return p == item; }))
            out.push_back(std::move(item));
    return out;
}

// Puts the item in whether or not the slot was taken, so callers pick a free one. The record is
// set before the view, so the item counts even if the slot's node is absent.
void Widget_Equip_Shengxing::onAction_pushProp(int slot, tolv::ItemInfo* item)
{
    if (slot < 1 || slot > MAX_COST_PROPS_COUNT || !item) return;
    _costProps[std::size_t(slot - 1)] = item;
    Node* holder = slotOf(slot);
    if (!holder) return;
    holder->removeChildByTag(kIconTag);
    if (RefPtr<Widget_ItemIcon> icon = game_getEquipIcon(item, true)) {
        const engine::Size s = holder->getContentSize();
        icon->setPosition(s.width / 2, s.height / 2);
        holder->addChild(icon.get(), 0, kIconTag);
    }
    if (Node* remove = engine::childOf(holder, "btn_remove")) remove->setVisible(true);
}

// Harmless on an empty slot, which onAction_removeAllProps relies on. It sends no query; the
// caller does that when the rate has to be renewed.
void Widget_Equip_Shengxing::onAction_removeProp(int slot)
{
    if (slot < 1 || slot > MAX_COST_PROPS_COUNT) return;
    _costProps[std::size_t(slot - 1)].reset();
    Node* holder = slotOf(slot);
    if (!holder) return;
    holder->removeChildByTag(kIconTag);
    if (Node* remove = engine::childOf(holder, "btn_remove")) remove->setVisible(false);
}

void Widget_Equip_Shengxing::onAction_removeAllProps()
{
    for (int n = 1; n <= MAX_COST_PROPS_COUNT; ++n) onAction_removeProp(n);
}

void Widget_Equip_Shengxing::onClick_autoPush()
{
    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
    if (filledSlots() >= MAX_COST_PROPS_COUNT) {
        messageBoxInfo box;
        box.text = "最多放入" + std::to_string(MAX_COST_PROPS_COUNT) + "件装备！";
        box.buttonsInfo = {{"确  定", nullptr}};
        MessageBoxView::showMessageBoxView(std::move(box));
        return;
    }
    const std::vector<RefPtr<tolv::ItemInfo>> candidates = freeCandidates();
    if (candidates.empty()) {
        openDialog_noProps();
        return;
    }
    // Fills just the free slots and leaves what was chosen by hand. With slot 1 taken, the first
    // candidate goes to slot 2. It ends when the slots or the candidates run out.
    std::size_t next = 0;
    for (int n = 1; n <= MAX_COST_PROPS_COUNT && next < candidates.size(); ++n)
        if (!_costProps[std::size_t(n - 1)]) onAction_pushProp(n, candidates[next++].get());
    // One query after all pushes, since it sends the slots as they stand; the rate depends on
    // them.
    postMsg_getShengxingRate();
}

void Widget_Equip_Shengxing::onClick_manualPush(int slot)
{
    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
    if (slot < 1 || slot > MAX_COST_PROPS_COUNT) return;
    // A tap on a filled slot shows the item held there; changing it takes a removal first.
    if (const RefPtr<tolv::ItemInfo>& held = _costProps[std::size_t(slot - 1)]) {
        ServerItemInfoView::showServerItemInfoView(0, true, held.get());
        return;
    }
    openDialog_canPushEquips(slot, freeCandidates());
}

void Widget_Equip_Shengxing::onClick_manualRemove(int slot)
{
    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
    onAction_removeProp(slot);
    postMsg_getShengxingRate();
}

void Widget_Equip_Shengxing::openDialog_canPushEquips(int slot, const std::vector<RefPtr<tolv::ItemInfo>>& candidates)
{
    if (candidates.empty()) {
        openDialog_noProps();
        return;
    }
    Node* host = windowNode ? windowNode : this;
    const PopupDialog popup = GameView_AddPopupDialog(host, kDialogLayout, "layout", "dlg", "btn_close", false);
    auto* list = popup.root ? engine::seekChild<engine::ui::ListView>(popup.root, "listview") : nullptr;
    if (!list) return;
    list->setScrollBarEnabled(false);
    list->removeAllItems();
    // The dialog owns the buttons' listeners: they hold it by a plain pointer, or it would
    // keep itself alive.
    Node* dialog = popup.root;
    // The rows' listeners hold the tab by a counted reference, so it still exists when a button is
    // tapped.
    RefPtr<Widget_Equip_Shengxing> self(this);
    const RefPtr<Node> rowTemplate = equipRowTemplate();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        RefPtr<Node> row = equipRow(rowTemplate.get(), *candidates[i]);
        auto* widget = dynamic_cast<Widget*>(row.get());
        if (!widget) continue;
        widget->setName("candidate_" + std::to_string(i + 1));
        if (auto* action = engine::childOf<Widget>(widget, "btn_action")) {
            if (auto* button = dynamic_cast<engine::ui::Button*>(action)) button->setTitleText("放  入");
            RefPtr<tolv::ItemInfo> item = candidates[i];
            action->addClickEventListener([self, dialog, slot, item](engine::Ref*) {
                tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
                RefPtr<Node> keep(dialog); // through this listener's end
                // The push comes before the query below, which reads the item from the slots.
                self->onAction_pushProp(slot, item.get());
                game_removeView(dialog);
                self->postMsg_getShengxingRate();
            });
        }
        list->pushBackCustomItem(widget);
    }
}

void Widget_Equip_Shengxing::openDialog_noProps()
{
    messageBoxInfo box;
    box.text = "无装备可放入，是否前往神装宝藏获取？";
    // Cancel has no action; confirm asks for the treasure panel and for the other dialogs to be
    // closed.
    box.buttonsInfo = {{"取  消", nullptr}, {"确  定", [](const MessageBoxReply&) {
                                                 postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL,
                                                               {{"panelID", PanelID::ShenzhuangPanel},
                                                                {"isCloseOtherDlg", true}});
                                             }}};
    MessageBoxView::showMessageBoxView(std::move(box));
}

// --- attempts

void Widget_Equip_Shengxing::onClickBtn_shengxing(int tag)
{
    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
    auto* autoButton = engine::seekChild<Widget>(_uiLayout, "btn_shengxing_auto");
    auto* stopButton = engine::seekChild<Widget>(_uiLayout, "btn_shengxing_stop");
    auto* once = engine::seekChild<Widget>(_uiLayout, "btn_shengxing");
    if (tag == shengxing_once) {
        _actionMode = shengxing_once;
        onClick_shengxing();
    } else if (tag == shengxing_auto) {
        _actionMode = shengxing_auto;
        if (autoButton) autoButton->setVisible(false);
        if (stopButton) {
            stopButton->setVisible(true);
            stopButton->setEnabled(true);
        }
        if (once) once->setEnabled(false);
        // An attempt in flight becomes the series' first.
        if (!_willAction) onClick_shengxing();
    } else if (tag == stop) {
        // An attempt already under way isn't called back. Its result still arrives, and onResult
        // then finds a mode other than auto and ends the run.
        _actionMode = stop;
        // The reply to a series query still on its way will be drawn, but it no longer starts
        // another attempt.
        _seriesQuery = false;
        if (stopButton) stopButton->setVisible(false);
        if (autoButton) {
            autoButton->setVisible(!bIsMaxStarLvl);
            autoButton->setEnabled(true);
        }
        if (once) once->setEnabled(true);
    }
}

// Measured against the last reply's cost. Without a player the answer is no.
bool Widget_Equip_Shengxing::hasEnoughMoney() const
{
    tolv::MainPlayerModel* player = mainPlayer();
    return player && goldOf(*player) >= number(queryInfo, "needGoldNum");
}

void Widget_Equip_Shengxing::onClick_shengxing()
{
    if (!getSelectItem()) return;
    // Set before the checks so that a tap on auto during a prompt or animation joins this attempt
    // and doesn't start a second one. The refusals below clear it again through onResult.
    _willAction = true;
    if (!queryInfo.is_object()) return onResult(kNoQuery);
    // Also how a series ends when the gold runs out: each round comes through here with the cost
    // from the newest reply.
    if (!hasEnoughMoney()) return onResult(-1);
    // Asks in the first round only. The slots are emptied once an attempt is sent, so without this
    // test later rounds of a series would meet the "nothing put in" question.
    if (!_isActing) {
        RefPtr<Widget_Equip_Shengxing> self(this);
        auto goOn = [self] { self->attempt(); };
        auto cancel = [self] { self->resetActionMode(); };
        bool asked = false;
        if (filledSlots() == 0) {
            asked = MessageHelper::showDayPrompt(UserDefaultKey::ShengxingTips_noProps,
                                                 "添加装备可增加升星成功率，目前升星几率较低，是否继续？", goOn, cancel);
        } else if (std::any_of(_costProps.begin(), _costProps.end(),
                               [](const auto& p) { return p && getCostPorpsBetterCode(*p) > 0; })) {
            asked = MessageHelper::showDayPrompt(UserDefaultKey::ShengxingTips_hasBetterProp,
                                                 "已添加的装备中有经过一定培养的装备，升星后将会消失，是否继续？",
                                                 goOn, cancel);
        }
        // When a question was put, its answer goes on through goOn or cancel; falling through as
        // well would run the attempt twice.
        if (asked) return;
    }
    attempt();
}

// The request leaves from the animation's callback, not at the tap. The counted self keeps the tab
// alive until then.
void Widget_Equip_Shengxing::attempt()
{
    RefPtr<Widget_Equip_Shengxing> self(this);
    playIn(engine::seekChild(_uiLayout, "img_updir"), kBurstLayout, [self] { self->postMsg_shengxing(); });
    if (_swallowTouchLayer) {
        std::vector<Node*> open;
        // Stop is passed as the exception to the block, so that a series can still be ended.
        if (Node* stopButton = engine::seekChild(_uiLayout, "btn_shengxing_stop")) open.push_back(stopButton);
        _swallowTouchLayer->setCanTouchTimeNotIncludeWidgets(kBlockSeconds, open);
    }
}

// Codes 1 and -2 are a finished attempt, won or lost, and both go on in the same way. The others
// end the run: 0 means the top star is reached, -1 too little gold, and the rest just reset.
void Widget_Equip_Shengxing::onResult(int code)
{
    RefPtr<Widget_Equip_Shengxing> self(this);
    if (code == 1 || code == -2) {
        auto after = [self] {
            // Read when the animation's callback runs, not when the result arrives, so a Stop
            // tapped in between still counts.
            const bool series = self->_actionMode == shengxing_auto;
            // Set before the query is sent, as its reply is recognised by this flag.
            self->_seriesQuery = series;
            self->postMsg_getShengxingRate();
            if (series)
                self->_isActing = true;
            else
                self->resetActionMode();
        };
        playIn(engine::seekChild(_uiLayout, "img_updir"), code == 1 ? kSuccessLayout : kFailureLayout, after);
        return;
    }
    if (code == 0) {
        postMsg_getShengxingRate();
        auto tip = tolv::LM_TipInfo::create();
        tip->setText("已经升星到最高级！");
        tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
        // Must come before resetActionMode below, which would otherwise show the auto button
        // again.
        bIsMaxStarLvl = true;
    } else if (code == -1) {
        showLessResDialog(LessResErrorCode::Less_Money);
    }
    resetActionMode();
}

// The common end of a run: clears the flags, lifts the blocker and puts the buttons back to their
// idle state.
void Widget_Equip_Shengxing::resetActionMode()
{
    _willAction = false;
    _isActing = false;
    _seriesQuery = false;
    if (_swallowTouchLayer) _swallowTouchLayer->hideMe();
    _actionMode = init_mode;
    if (auto* stopButton = engine::seekChild<Widget>(_uiLayout, "btn_shengxing_stop")) {
        stopButton->setEnabled(true);
        stopButton->setVisible(false);
    }
    if (auto* once = engine::seekChild<Widget>(_uiLayout, "btn_shengxing")) once->setEnabled(true);
    if (auto* autoButton = engine::seekChild<Widget>(_uiLayout, "btn_shengxing_auto")) {
        autoButton->setEnabled(true);
        autoButton->setVisible(!bIsMaxStarLvl);
    }
}

void Widget_Equip_Shengxing::postMsg_getShengxingRate()
{
    postWithSacrifice(EQUIP_SHENGXING_FUNCID::FUNC_QUERY);
}

void Widget_Equip_Shengxing::postMsg_shengxing()
{
    // The slots are emptied after sending, because postWithSacrifice reads the ids from them; the
    // other way round an empty list would go out. They are cleared whatever the result will be, so
    // later rounds of a series send no sacrifice unless something is put in again.
    if (postWithSacrifice(EQUIP_SHENGXING_FUNCID::FUNC_UPGRADE)) onAction_removeAllProps();
}

// Query and upgrade send the same body, so the rate shown is asked for the same item and
// sacrifice. Returns false, with nothing sent, when no item is selected.
bool Widget_Equip_Shengxing::postWithSacrifice(int funcID)
{
    tolv::EquipInfo* equip = getSelectItem();
    if (!equip) return false;
    json stuff = json::array(); // an empty sacrifice travels as []
    for (const auto& p : _costProps)
        if (p) stuff.push_back(p->getRecogID());
    JsonMsg_postToGameServer(kModule41, funcID, {{"equipPos", equip->getPos()}, {"stuffItemIds", stuff}});
    return true;
}

void Widget_Equip_Shengxing::onRecv_JsonMsg(int moduleID, int funcID, const json& data)
{
    if (moduleID != kModule41) return;
    // Keeps the tab alive to the end of this method, even if something it calls takes the tab out
    // of the tree.
    RefPtr<Node> keep(this);
    if (funcID == EQUIP_SHENGXING_FUNCID::FUNC_QUERY) {
        if (!data.is_object()) {
            engine::logWarn("Widget_Equip_Shengxing: the query reply is not a record");
            return;
        }
        // Stored before the series goes on, since the next round checks its gold against this
        // cost. A reply that isn't a record leaves the former one in place.
        queryInfo = data;
        // A star-up changes the worn record: draw the one worn now.
        if (tolv::EquipInfo* equip = getSelectItem())
            if (tolv::MainPlayerModel* player = mainPlayer())
                if (tolv::EquipInfo* fresh = player->getEquipInfoWithPos(equip->getPos()); fresh && fresh->getItemInfo())
                    _equip[std::size_t(_selIndex - 1)] = fresh;
        if (tolv::EquipInfo* equip = getSelectItem()) refreshEquipDetailInfo(*equip, &queryInfo);
        // Only the query that a series' own result asked goes on with the series.
        if (_actionMode == shengxing_auto && _seriesQuery) {
            // Cleared before the next attempt so that one series query starts one attempt.
            // Otherwise the reply to a later query, such as one after a slot change, would start
            // another.
            _seriesQuery = false;
            onClick_shengxing();
        }
    } else if (funcID == EQUIP_SHENGXING_FUNCID::FUNC_UPGRADE) {
        // A reply without a retcode becomes -100, which matches no named case in onResult and so
        // just ends the run.
        onResult(static_cast<int>(JsonMsg_int(data, "retcode").value_or(-100)));
    } else if (funcID == EQUIP_SHENGXING_FUNCID::FUNC_EQUIPSTAR_PASS_DONE) {
        // Stars were passed on, so the numbers are asked for again. A missing retcode never equals
        // 1 and is ignored.
        if (JsonMsg_int(data, "retcode") == 1) postMsg_getShengxingRate();
    }
}
