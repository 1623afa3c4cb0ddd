/*
 * Lists the worn pieces, shows what the next strengthen level of the selected one brings and
 * costs, and sends the request for it. reLoadData builds the layout from a snapshot in _equip; row
 * tags, _selIndex and the results of canStrengthenList share its 1-based numbering. A button press
 * goes through onBtn_strengthen to postMsg_strengthen with touches blocked, and the reply in
 * recvtMsg_strengthen plays a burst whose end calls playSuccess to redraw the piece. No level is
 * raised locally: the figures are read again from the player's data. A change in the worn pieces
 * reaches onEquipChanged, which redraws or rebuilds.
 */
#include "src/app/views/equip/Widget_Equip_Strengthen.h"

#include "core/game/AudioManager.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "src/app/Const.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/Widget_ResPlusList.h"
#include "src/app/views/common/MessageHelper.h"
#include "src/app/views/common/SceneRootHooks.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/app/views/guide/View_guide.h"

#include <algorithm>
#include <cstdio>

using engine::Node;
using engine::RefPtr;
using engine::ui::Text;
using engine::ui::Widget;

namespace {
const ModuleRegistry::Registrar kModule("app/views/equip/Widget_Equip_Strengthen", [] {});

// Child order of the touch layer, high enough to lie above the layout, which is added without an
// order of its own.
constexpr int kBlockerDepth = 500;
// Handed to the touch layer with a request; the reply hides the layer without waiting for this
// time.
constexpr float kBlockSeconds = 2.f;
// Codes of the server's reply: 1 and 2 take the same success path, 101 opens the purchase dialog
// and 102 the notice about ingots. Another code changes no level display.
constexpr int kStrengthened = 1;
constexpr int kStrengthenedToo = 2;
constexpr int kBuyMissing = 101;
constexpr int kIngotsMissing = 102;

tolv::MainPlayerModel* mainPlayer()
{
    return tolv::MainPlayerModel::getInstance();
}

// The name in its quality colour (a quality outside 0..5 keeps the label's colour).
void showName(Node* node, const tolv::ItemInfo& item)
{
    auto* label = dynamic_cast<Text*>(node);
    if (!label) return;
    label->setString(item.getName());
    // Qualities count from 0 and the colour entries from 1, so quality 3 reads entry 4.
    if (auto colour = EquipColor::at(item.getQuality() + 1)) label->setTextColor(*colour);
}

// The picture of the item with its quality frame and stars, centred in the holder.
void showIcon(Node* holder, const tolv::ItemInfo& item)
{
    EquipTab::showInHolder(holder, game_getEquipIcon(&item, true));
}

// An item without static data uses its own id as the picture number: id 406 gives
// "ui_itm0406.png". When the first sprite lookup finds nothing, the same name is tried with the
// other flag.
void showPicture(Node* holder, int itemID)
{
    const tolv::ItemStaticInfo* info = tolv::LocalDataManager::getInstance()->lookupItemInfo(itemID);
    char name[32];
    std::snprintf(name, sizeof name, "ui_itm%04d.png", info ? info->getPicID() : itemID);
    auto sprite = game_getSprite(name, true);
    if (!sprite) sprite = game_getSprite(name, false);
    EquipTab::showInHolder(holder, sprite);
}

// Bound and unbound gold pay together. The cast stands before the addition so that the sum is made
// in 64 bits.
long long goldOf(const tolv::MainPlayerModel& player)
{
    return static_cast<long long>(player.getGoldNum()) + player.getBindGoldNum();
}

// The ids of the lower and upper end of one ability range, with the label of its row.
struct AbilityPair {
    const char* name;
    int low, high;
};
// The order here is the order of the attribute rows from top to bottom.
const AbilityPair kAbilityPairs[] = {
    {"攻击", AllTAbility::ABILITY_DC, AllTAbility::ABILITY_MAXDC},
    {"魔法", AllTAbility::ABILITY_MC, AllTAbility::ABILITY_MAXMC},
    {"道术", AllTAbility::ABILITY_SC, AllTAbility::ABILITY_MAXSC},
    {"物防", AllTAbility::ABILITY_AC, AllTAbility::ABILITY_MAXAC},
    {"魔防", AllTAbility::ABILITY_MAC, AllTAbility::ABILITY_MAXMAC},
};
} // namespace

// Entry 0 is drawn in cost cell 1 and entry 1 in cell 2, so the order must match the counts that
// refreshEquipDetailInfo writes into those cells.
const std::array<int, 2> Widget_Equip_Strengthen::_resID = {CommonItemID::CI_ID_BindGold, CommonItemID::CI_ID_STONE};

RefPtr<Widget_Equip_Strengthen> Widget_Equip_Strengthen::create()
{
    return engine::createNode<Widget_Equip_Strengthen>();
}

// Nothing is built or subscribed here; the layout and the listeners come with onEnter.
bool Widget_Equip_Strengthen::init()
{
    if (!EquipTab::init()) return false;
    setName("Widget_Equip_Strengthen");
    return true;
}

// --- the rule of the red dot and the helper's figure

std::vector<RefPtr<tolv::EquipInfo>> Widget_Equip_Strengthen::wornItems()
{
    std::vector<RefPtr<tolv::EquipInfo>> out;
    tolv::MainPlayerModel* player = mainPlayer();
    if (!player) return out;
    for (int pos = tolv::EquipPos::EQUIPPOS_MIN; pos <= tolv::EquipPos::EQUIPPOS_MAX; ++pos) {
        // Skipped and empty slots take no index: with the first and third slots worn and the
        // second empty, the piece in the third slot has index 2.
        if (pos == tolv::EquipPos::EQUIPPOS_WING) continue;
        tolv::EquipInfo* equip = player->getEquipInfoWithPos(pos);
        // A piece without item data is left out, which is why the callers read getItemInfo() of
        // the results without a null check.
        if (equip && equip->getItemInfo()) out.emplace_back(equip);
    }
    return out;
}

std::vector<int> Widget_Equip_Strengthen::canStrengthenList()
{
    std::vector<int> list;
    tolv::MainPlayerModel* player = mainPlayer();
    if (!player || !Model_ModuleSwitch::isOpen(Module_Switch_ID::EQUIPSTRENGTH)) return list;
    const long long gold = goldOf(*player);
    const int stones = player->getBagItemTotalCnt(kStone);
    const std::vector<RefPtr<tolv::EquipInfo>> worn = wornItems();
    for (std::size_t i = 0; i < worn.size(); ++i) {
        const tolv::ItemInfo& item = *worn[i]->getItemInfo();
        // A price equal to the holding is enough, but the level must lie strictly below the role
        // level, the limit onBtn_strengthen applies too. With 1000 gold, two pieces at 800 are
        // both listed.
        if (item.getStrengthNeedGold() <= gold && item.getStrengthNeedItemNum() <= stones &&
            item.getStrengthLv() < player->getLevel())
            list.push_back(static_cast<int>(i) + 1);
    }
    return list;
}

// The second figure is the sum reached when the worn pieces all stand at the role level: levels
// 10, 12 and 8 at role level 20 give (30, 60). A caller that divides by it must expect 0.
std::pair<int, int> Widget_Equip_Strengthen::getStrengthLoadingData()
{
    tolv::MainPlayerModel* player = mainPlayer();
    const std::vector<RefPtr<tolv::EquipInfo>> worn = wornItems();
    if (!player || worn.empty()) return {0, 0};
    int sum = 0;
    for (const auto& equip : worn) sum += equip->getItemInfo()->getStrengthLv();
    return {sum, player->getLevel() * static_cast<int>(worn.size())};
}

// --- the tab

void Widget_Equip_Strengthen::onEnter()
{
    EquipTab::onEnter();
    auto* centre = tolv::MsgCenter::getInstance();
    // The lambdas hold a plain this, so a listener added here needs its removal in onExit.
    centre->addNetMsgListener(NetMsgID::SM_ACK_STRENGTHEQUIP, this,
                              [this](int id, tolv::MsgObject* m) { recvtMsg_strengthen(id, m); });
    centre->addLocalMsgListener(LocalMsgID::LM_ADD_EQUIP, this, [this](int, tolv::MsgObject*) { onEquipChanged(); });
    centre->addLocalMsgListener(LocalMsgID::LM_DEL_EQUIP, this, [this](int, tolv::MsgObject*) { onEquipChanged(); });
    // onExit empties _equip, so an entry has to rebuild the list before anything can be selected.
    reLoadData();
    // Made once and kept over later entries; reLoadData replaces the layout but leaves this layer
    // in place.
    if (!_swallowTouchLayer) {
        _swallowTouchLayer = Layer_SwallowTouch::create();
        addChild(_swallowTouchLayer.get(), kBlockerDepth);
    }
}

void Widget_Equip_Strengthen::onExit()
{
    // The old layout stays attached until the next entry. Its rows do nothing meanwhile, because
    // onSelectItem checks the index against the empty list.
    _equip.clear();
    auto* centre = tolv::MsgCenter::getInstance();
    centre->removeNetMsgListener(NetMsgID::SM_ACK_STRENGTHEQUIP, this);
    centre->removeLocalMsgListener(LocalMsgID::LM_ADD_EQUIP, this);
    centre->removeLocalMsgListener(LocalMsgID::LM_DEL_EQUIP, this);
    EquipTab::onExit();
}

// Rebuilds the tab from a new snapshot: the old layout goes, a new one is loaded, rows and buttons
// are wired, and the first piece is selected. An earlier selection is lost, so onEquipChanged
// calls this only when the set of pieces differs or no layout exists.
void Widget_Equip_Strengthen::reLoadData()
{
    _equip = wornItems();
    _selIndex = -1;
    if (loaded_) loaded_->removeFromParent();
    // This plain pointer leads into the tree held by loaded_ and must be cleared before that tree
    // is replaced.
    _uiLayout = nullptr;
    loaded_ = engine::LayoutLoader::createNode(kLayout);
    Node* layout = loaded_ ? engine::childOf(loaded_.get(), "layout") : nullptr;
    if (!layout) {
        engine::logError("Widget_Equip_Strengthen: ", kLayout, " is missing or has no 'layout'");
        // With _uiLayout left null, the drawing methods find no nodes and return. The next
        // equipment message tries the load again, since onEquipChanged tests the pointer.
        loaded_.reset();
        return;
    }
    addChild(loaded_.get());
    setContentSize(loaded_->getContentSize());
    _uiLayout = layout;

    if (Node* myres = engine::seekChild(_uiLayout, "myres")) {
        _resPlusList = Widget_ResPlusList::create(
            std::vector<int>{CommonItemID::CI_ID_Gold, CommonItemID::CI_ID_BindGold, kStone});
        myres->addChild(_resPlusList.get());
    }

    const bool any = !_equip.empty();
    Node* context = engine::seekChild(_uiLayout, "panel_context");
    Node* right = engine::seekChild(_uiLayout, "panel_right");
    // Both panels hold a note of the same name, so it is looked up directly under each panel and
    // not by a search through the whole layout.
    for (Node* panel : {context, right})
        if (Node* note = panel ? engine::childOf(panel, "noEquip_Info") : nullptr) note->setVisible(!any);
    auto* list = context ? engine::childOf<engine::ui::ListView>(context, "items") : nullptr;
    if (Node* bg = context ? engine::childOf(context, "Image_12") : nullptr) bg->setVisible(any);
    if (list) list->setVisible(any);
    if (Node* content = right ? engine::childOf(right, "content") : nullptr) content->setVisible(any);

    if (list) {
        list->setScrollBarEnabled(false);
        list->removeAllItems();
        // One template, cloned for each row.
        RefPtr<Node> cellLayout = engine::LayoutLoader::createNode(kCellLayout);
        Node* cellTemplate = cellLayout ? engine::childOf(cellLayout.get(), "layout") : nullptr;
        for (std::size_t i = 0; i < _equip.size() && cellTemplate; ++i) {
            RefPtr<Node> copy = cellTemplate->clone();
            auto* cell = dynamic_cast<Widget*>(copy.get());
            if (!cell) continue;
            // Taken from the place in _equip and not from the number of rows added, so a skipped
            // clone leaves a gap in the tags instead of shifting the later ones.
            const int index = static_cast<int>(i) + 1;
            cell->setTag(index);
            cell->setName("equipItem_" + std::to_string(index));
            refreshEquipItem(cell, *_equip[i]);
            cell->setTouchEnabled(true);
            cell->addClickEventListener([this, index](engine::Ref*) {
                tolv::AudioManager::getInstance()->playSoundEffect("sound/112.mp3");
                onSelectItem(index);
            });
            list->pushBackCustomItem(cell);
        }
    }

    // The pictures do not depend on the selected piece, so they are set once per build;
    // refreshEquipDetailInfo changes just the counts.
    if (Node* res1 = costOf(1)) showPicture(engine::childOf(res1, "icon"), _resID[0]);
    if (Node* res2 = costOf(2)) showPicture(engine::childOf(res2, "icon"), _resID[1]);
    for (const char* name : {"btn_strengthen", "btn_strengthen_auto"}) {
        auto* button = engine::seekChild<Widget>(_uiLayout, name);
        if (!button) continue;
        // Both buttons share this code and differ in the flag, which chooses between one level and
        // the role level as the target.
        const bool toRoleLevel = std::string(name) == "btn_strengthen_auto";
        button->setTag(toRoleLevel ? 2 : 1);
        button->setEnabled(true);
        button->addClickEventListener([this, toRoleLevel](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            onBtn_strengthen(toRoleLevel);
        });
        if (!toRoleLevel) View_Guide::registerGuideWidget_click(button, "guide_strongthen", "btn_strongthen");
    }
    if (any) {
        _selIndex = 0; // so that index 1 is drawn even when it was the selection
        onSelectItem(1);
    }
    // Comes last because the dots are set on rows, which must already be in the list.
    onUpdate_hasNew();
}

void Widget_Equip_Strengthen::onEquipChanged()
{
    // A piece put on or taken off rebuilds the tab; a worn piece that only changed (its
    // own strengthening) is redrawn where it stands, keeping the selection.
    std::vector<RefPtr<tolv::EquipInfo>> worn = wornItems();
    // The sizes are compared first because this form of std::equal reads as many elements from
    // _equip as worn holds.
    const bool sameItems = worn.size() == _equip.size() &&
                           std::equal(worn.begin(), worn.end(), _equip.begin(), [](const auto& a, const auto& b) {
                               return a->getRecogID() == b->getRecogID() && a->getPos() == b->getPos();
                           });
    if (!sameItems || !_uiLayout) {
        reLoadData();
        return;
    }
    // The new references are taken over even for unchanged pieces, so that the redraw reads the
    // player's present data.
    _equip = std::move(worn);
    for (std::size_t i = 0; i < _equip.size(); ++i) refreshEquipItem(cellOf(static_cast<int>(i) + 1), *_equip[i]);
    // Order and size are the same as before, so the old index still means the same piece.
    if (_selIndex >= 1 && _selIndex <= static_cast<int>(_equip.size()))
        refreshEquipDetailInfo(*_equip[std::size_t(_selIndex - 1)]);
    onUpdate_hasNew();
}

Node* Widget_Equip_Strengthen::costOf(int n) const
{
    // Under the detail area: the counter row in myres has cells of the same names.
    Node* right = _uiLayout ? engine::seekChild(_uiLayout, "panel_right") : nullptr;
    Node* content = right ? engine::childOf(right, "content") : nullptr;
    return content ? engine::childOf(content, "res_" + std::to_string(n)) : nullptr;
}

// Searches by tag, because the position in the list can differ from the index when a row was
// skipped. The result may be null, which refreshEquipItem accepts.
Node* Widget_Equip_Strengthen::cellOf(int index) const
{
    Node* context = _uiLayout ? engine::seekChild(_uiLayout, "panel_context") : nullptr;
    auto* list = context ? engine::childOf<engine::ui::ListView>(context, "items") : nullptr;
    if (!list) return nullptr;
    for (Widget* item : list->getItems())
        if (item->getTag() == index) return item;
    return nullptr;
}

void Widget_Equip_Strengthen::onSelectItem(int index)
{
    // A tap on the selected row ends here, so whoever wants a forced redraw through this method
    // must change _selIndex first.
    if (index == _selIndex || index < 1 || index > static_cast<int>(_equip.size())) return;
    _selIndex = index;
    Node* context = _uiLayout ? engine::seekChild(_uiLayout, "panel_context") : nullptr;
    markSelection(context ? engine::childOf<engine::ui::ListView>(context, "items") : nullptr, index);
    refreshEquipDetailInfo(*_equip[std::size_t(index - 1)]);
}

// Fills the row's front part. A null cell is ignored, so callers can pass the result of cellOf
// unchecked.
void Widget_Equip_Strengthen::refreshEquipItem(Node* cell, const tolv::EquipInfo& equip)
{
    const tolv::ItemInfo* item = equip.getItemInfo();
    Node* front = cell ? engine::childOf(cell, "layout_front") : nullptr;
    if (!item || !front) return;
    showIcon(engine::childOf(front, "icon"), *item);
    showName(engine::childOf(front, "lab_name"), *item);
    setText(engine::childOf(front, "lab_lv"), std::to_string(item->getStrengthLv()));
}

// Redraws the right side for the given piece: level, bound state, ability ranges and price. It
// does not touch _selIndex, so the caller must pass the selected piece.
void Widget_Equip_Strengthen::refreshEquipDetailInfo(const tolv::EquipInfo& equip)
{
    const tolv::ItemInfo* item = equip.getItemInfo();
    tolv::MainPlayerModel* player = mainPlayer();
    if (!item || !player || !_uiLayout) return;
    if (_resPlusList) _resPlusList->updateCount();
    const int level = item->getStrengthLv();
    if (Node* detail = engine::seekChild(_uiLayout, "equipDetail")) {
        showIcon(engine::childOf(detail, "icon"), *item);
        showName(engine::childOf(detail, "lab_name"), *item);
        setText(engine::childOf(detail, "lab_lv"), "强化等级:" + std::to_string(level));
        const bool bound = item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND);
        setText(engine::childOf(detail, "lab_bind"), bound ? "已绑定" : "未绑定",
                bound ? TextColor::cl_bind : TextColor::cl_unbind);
    }
    if (Node* cur = engine::seekChild(_uiLayout, "lv_cur")) setText(engine::childOf(cur, "value"), std::to_string(level));
    // The long long literal keeps the addition from overflowing at the largest int.
    if (Node* next = engine::seekChild(_uiLayout, "lv_next"))
        setText(engine::childOf(next, "value"), std::to_string(level + 1LL));

    if (Node* attrs = engine::seekChild(_uiLayout, "panel_attrs")) {
        attrs->removeAllChildren();
        // The y position for the rows, moved down before a row is placed: in a panel 200 high,
        // rows of 40 stand at 160, 120 and so on. Skipped pairs do not move it and leave no gap.
        float top = attrs->getContentSize().height;
        for (const AbilityPair& pair : kAbilityPairs) {
            const int low = item->getBaseAbility(pair.low), high = item->getBaseAbility(pair.high);
            const int nextLow = item->getStrengthNextLvAbility(pair.low);
            const int nextHigh = item->getStrengthNextLvAbility(pair.high);
            // A pair that is 0 now but gains something at the next level is still shown; it is
            // dropped when all four figures are 0.
            if (low == 0 && high == 0 && nextLow == 0 && nextHigh == 0) continue;
            RefPtr<Node> row = engine::LayoutLoader::createNode(kAttrLayout);
            if (!row) continue;
            const std::string title = std::string(pair.name) + ":";
            if (Node* cur = engine::childOf(row.get(), "cur")) {
                setText(engine::childOf(cur, "title"), title);
                setText(engine::childOf(cur, "value"), std::to_string(low) + " ～ " + std::to_string(high));
            }
            if (Node* next = engine::childOf(row.get(), "next")) {
                setText(engine::childOf(next, "title"), title);
                // One changed end is enough: going from 5 ～ 10 to 5 ～ 12 counts as growth for the
                // whole range.
                const bool grows = nextLow != low || nextHigh != high;
                setText(engine::childOf(next, "value"), std::to_string(nextLow) + " ～ " + std::to_string(nextHigh),
                        grows ? TextColor::cl_strengthen_vaild : TextColor::cl_strengthen_invaild);
            }
            top -= row->getContentSize().height;
            row->setPosition(0, top);
            attrs->addChild(row.get());
        }
    }

    const long long gold = goldOf(*player);
    const int stones = player->getBagItemTotalCnt(kStone);
    // The price takes the shortage colour when the holding is below it; an equal amount counts as
    // enough.
    if (Node* res1 = costOf(1))
        setText(engine::childOf(res1, "count"), std::to_string(item->getStrengthNeedGold()),
                gold < item->getStrengthNeedGold() ? TextColor::cl_less_res : TextColor::cl_more_res);
    if (Node* res2 = costOf(2)) {
        const int need = item->getStrengthNeedItemNum();
        // A level that needs no stones hides the whole cell, while the gold cell stays visible
        // even at 0.
        res2->setVisible(need > 0);
        setText(engine::childOf(res2, "count"), std::to_string(need),
                stones < need ? TextColor::cl_less_res : TextColor::cl_more_res);
    }
}

// The request carries an absolute target level, not a number of steps: for a piece at 12 and a
// role at 30 it is 13 or 30. Gold and stones are not checked here, since the reply's code tells
// what is missing.
void Widget_Equip_Strengthen::onBtn_strengthen(bool toRoleLevel)
{
    tolv::MainPlayerModel* player = mainPlayer();
    if (_equip.empty() || !player || _selIndex < 1 || _selIndex > static_cast<int>(_equip.size())) return;
    const tolv::EquipInfo& equip = *_equip[std::size_t(_selIndex - 1)];
    const tolv::ItemInfo* item = equip.getItemInfo();
    if (!item) return;
    const int level = item->getStrengthLv();
    if (player->getLevel() > level) {
        postMsg_strengthen(equip.getRecogID(), toRoleLevel ? player->getLevel() : level + 1, false);
        if (_swallowTouchLayer) _swallowTouchLayer->setCanTouchTime(kBlockSeconds);
        return;
    }
    // At the role level no request goes out and no success animation will follow, so the guide
    // event that playSuccess would post is posted here; otherwise a guide waiting for it would not
    // hear of the press.
    auto tip = tolv::LM_TipInfo::create();
    tip->setText("请提升角色等级后再来强化哦！");
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
    View_Guide::postGuideEvent("guide_strongthen", "endStrongthenAni");
}

// The first attempt is sent with buy false. Confirming the purchase dialog repeats it with buy
// true for the same piece and target.
void Widget_Equip_Strengthen::postMsg_strengthen(long long recogID, int targetLevel, bool buy)
{
    auto request = tolv::CM_ReqStrengthEquip::create();
    request->setEquipRecogId(recogID);
    request->setStrengthTargLv(targetLevel);
    request->setOperCode(buy ? 1 : 0);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_REQ_STRENGTHEQUIP, request.get());
}

void Widget_Equip_Strengthen::recvtMsg_strengthen(int, tolv::MsgObject* msg)
{
    // Done before the message is examined, so that an unreadable reply also gives the touches
    // back.
    if (_swallowTouchLayer) _swallowTouchLayer->hideMe();
    auto* ack = tolv::msgCast<tolv::SM_AckStrengthEquip>(msg);
    if (!ack) return;
    const long long code = ack->getOperCode();
    const long long recogID = ack->getEquipRecogId();
    if (code == kStrengthened || code == kStrengthenedToo) {
        // The callback runs when the burst ends; the reference keeps the tab alive until then. The
        // piece is remembered by recogID because the selection may change in the meantime.
        RefPtr<Widget_Equip_Strengthen> self(this);
        auto done = [self, recogID] { self->playSuccess(recogID); };
        playIn(_uiLayout ? engine::seekChild(_uiLayout, "img_updir") : nullptr, kBurstLayout, done);
    } else if (code == kBuyMissing) {
        std::vector<std::pair<int, long long>> missing;
        // A resource that is not short is left out of the dialog's list.
        if (ack->getNeedGoldNum() > 0) missing.emplace_back(CommonItemID::CI_ID_Gold, ack->getNeedGoldNum());
        if (ack->getNeedStoneNum() > 0) missing.emplace_back(CommonItemID::CI_ID_STONE, ack->getNeedStoneNum());
        // Clamped before the narrowing to int: a negative level becomes 0 and one beyond the int
        // range its largest value.
        const int target = static_cast<int>(std::clamp<long long>(ack->getStrengthTargLv(), 0, INT32_MAX));
        RefPtr<Widget_Equip_Strengthen> self(this);
        MessageHelper::buyLessResDialog(ack->getNeedYBNum(), missing,
                                        [self, recogID, target] { self->postMsg_strengthen(recogID, target, true); });
    } else if (code == kIngotsMissing) {
        showLessResDialog(LessResErrorCode::Less_YuanBao);
    }
    // Runs for any readable reply, without waiting for the burst to end.
    onUpdate_hasNew();
    SceneRootHooks::doAction_autoChangeModule(PanelID::StrengthenPanel);
}

void Widget_Equip_Strengthen::playSuccess(long long recogID)
{
    tolv::MainPlayerModel* player = mainPlayer();
    for (std::size_t i = 0; player && i < _equip.size(); ++i) {
        if (_equip[i]->getRecogID() != recogID) continue;
        // Takes the piece now in the same slot, so the redraw shows the new level. If the slot has
        // none, the old reference stays.
        if (tolv::EquipInfo* fresh = player->getEquipInfoWithPos(_equip[i]->getPos()); fresh && fresh->getItemInfo())
            _equip[i] = fresh;
        const int index = static_cast<int>(i) + 1;
        refreshEquipItem(cellOf(index), *_equip[i]);
        // The player may have selected another piece during the burst; the detail area then keeps
        // showing that one.
        if (index == _selIndex) refreshEquipDetailInfo(*_equip[i]);
    }
    onUpdate_hasNew();
    // The guide event waits for the end of the success animation.
    playIn(this, kSuccessLayout, [] { View_Guide::postGuideEvent("guide_strongthen", "endStrongthenAni"); });
}

// canStrengthenList numbers a fresh list of worn pieces while the rows follow _equip. The two
// agree because onEquipChanged rebuilds the tab when the pieces differ. Rows not in the result are
// passed false, which takes an old dot away.
void Widget_Equip_Strengthen::onUpdate_hasNew()
{
    const std::vector<int> can = canStrengthenList();
    for (int i = 1; i <= static_cast<int>(_equip.size()); ++i)
        game_setHasNewWidget(cellOf(i), std::find(can.begin(), can.end(), i) != can.end());
}
