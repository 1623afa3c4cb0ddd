/*
 * Runs the luck upgrade of the worn weapon: three item slots feed a request, the server answers
 * with a rate or a result, and each result redraws the tab. The sign of a slot's _cost says
 * whether its item is put in (positive) or left out (negative), and the slots, the requests and
 * the rate colour all read it. onRefresh is the hub: it rereads the bag, fills the slots, settles
 * the buttons and asks for a new rate. blessMode_ decides whether a result starts the next
 * attempt. Handlers live from onEnter to onExit.
 */
#include "src/app/views/equip/Widget_Equip_Bless.h"

#include "core/game/AudioManager.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalSettingMgr.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "src/app/Const.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ResPlusList.h"
#include "src/app/views/common/SceneRootHooks.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/app/views/guide/View_guide.h"

#include <cstdio>

using engine::Node;
using engine::RefPtr;
using engine::ui::Text;
using engine::ui::Widget;

namespace {
const ModuleRegistry::Registrar kModule("app/views/equip/Widget_Equip_Bless", [] { Widget_Equip_Bless::publishStyle(); });

constexpr int kBlockerDepth = 500;
constexpr float kBlockSeconds = 2.f;
// Values of blessMode_. Only kAuto makes onBlessResult send another request and lets
// checkBlessStatus leave the buttons alone; the other three stop the chain.
constexpr int kIdle = 0, kSingle = 1, kAuto = 2, kStopped = 3;

const engine::Color4B kBlessNormal{228, 52, 182, 255};
const engine::Color4B kBlessMax{233, 168, 31, 255};
const engine::Color4B kRateNormal{255, 255, 255, 255};
const engine::Color4B kRateHelp{51, 204, 51, 255};

tolv::MainPlayerModel* mainPlayer()
{
    return tolv::MainPlayerModel::getInstance();
}

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

// Drops the alpha: the published bless colours have three numbers, while the two rate colours
// below are written out with four.
nlohmann::json rgb(const engine::Color4B& c)
{
    return nlohmann::json::array({c.r, c.g, c.b});
}
} // namespace

Widget_Equip_Bless::PutIn& Widget_Equip_Bless::_res()
{
    // One record for the whole program. View_Equip builds a new widget on each tab switch, and
    // this is how the choice of items put in outlives the old one.
    static PutIn record;
    return record;
}

void Widget_Equip_Bless::publishStyle()
{
    // The rate colours repeat kRateNormal and kRateHelp as literals, so a change there has to be
    // made here too.
    g_gameUiStyle["equip_bless"] = {{"blessColor_normal", rgb(kBlessNormal)},
                                    {"blessColor_max", rgb(kBlessMax)},
                                    {"cl_blessRate_normal", {255, 255, 255, 255}},
                                    {"cl_blessRate_help", {51, 204, 51, 255}}};
}

RefPtr<Widget_Equip_Bless> Widget_Equip_Bless::create()
{
    return engine::createNode<Widget_Equip_Bless>();
}

bool Widget_Equip_Bless::init()
{
    if (!EquipTab::init()) return false;
    setName("Widget_Equip_Bless");
    return true;
}

// --- rules offered to other screens

std::pair<int, int> Widget_Equip_Bless::getBlessLoadingData()
{
    tolv::MainPlayerModel* player = mainPlayer();
    tolv::EquipInfo* equip = player ? player->getEquipInfoWithPos(tolv::EquipPos::EQUIPPOS_WEAPON) : nullptr;
    const tolv::ItemInfo* item = equip ? equip->getItemInfo() : nullptr;
    // Without a weapon the luck counts as 0; a cursed weapon gives a negative first value.
    return {item ? item->getAbility(AllTAbility::ABILITY_LUCK) : 0, _MAX_BLESS};
}

bool Widget_Equip_Bless::canBless()
{
    tolv::MainPlayerModel* player = mainPlayer();
    tolv::EquipInfo* equip = player ? player->getEquipInfoWithPos(tolv::EquipPos::EQUIPPOS_WEAPON) : nullptr;
    const tolv::ItemInfo* item = equip ? equip->getItemInfo() : nullptr;
    // A non-null item implies a non-null player, so the test of item must stay first. One piece of
    // the first item is enough here; blocked() compares with the full cost instead.
    return item && Model_ModuleSwitch::isOpen(Module_Switch_ID::ADDLUCK) && player->getBagItemTotalCnt(_resID[0]) > 0 &&
           item->getAbility(AllTAbility::ABILITY_LUCK) < _MAX_BLESS;
}

std::pair<std::string, std::string> Widget_Equip_Bless::luckLine(int luck)
{
    // Negative luck is shown as a positive curse: -5 gives "诅咒: " and " + 5". Widening before the
    // minus keeps the smallest int from overflowing.
    if (luck < 0) return {"诅咒: ", " + " + std::to_string(-static_cast<long long>(luck))};
    if (luck < _MAX_BLESS) return {"幸运: ", " + " + std::to_string(luck)};
    return {"幸运: ", " + " + std::to_string(_MAX_BLESS) + "(MAX)"};
}

// --- the tab

void Widget_Equip_Bless::onEnter()
{
    EquipTab::onEnter();
    auto* centre = tolv::MsgCenter::getInstance();
    centre->addNetMsgListener(NetMsgID::SM_ACK_ADDLUCKPROP, this, [this](int, tolv::MsgObject* m) {
        if (auto* ack = tolv::msgCast<tolv::SM_AckAddLuckProp>(m)) chagneSuccessRate(ack->getSuccessProp());
    });
    centre->addNetMsgListener(NetMsgID::SM_ACK_ADDLUCK, this, [this](int, tolv::MsgObject* m) {
        if (auto* ack = tolv::msgCast<tolv::SM_AckAddLuck>(m)) onBlessResult(ack->getRetCode());
    });
    // A message that carries no position reloads as well; only one that names another equipment
    // slot is ignored.
    auto onEquip = [this](int, tolv::MsgObject* m) {
        auto* pos = tolv::msgCast<tolv::LM_ItemPos>(m);
        if (!pos || pos->getPos() == tolv::EquipPos::EQUIPPOS_WEAPON) reLoadData();
    };
    centre->addLocalMsgListener(LocalMsgID::LM_ADD_EQUIP, this, onEquip);
    centre->addLocalMsgListener(LocalMsgID::LM_DEL_EQUIP, this, onEquip);
    // An automatic run does not carry over into a new showing of the tab.
    blessMode_ = kIdle;

    // The layout is loaded and wired once; a later onEnter only renews the listeners and the data.
    if (!_uiLayout) {
        RefPtr<Node> loaded = engine::LayoutLoader::createNode(kLayout);
        _uiLayout = loaded ? engine::childOf(loaded.get(), "layout") : nullptr;
        if (!_uiLayout) {
            engine::logError("Widget_Equip_Bless: ", kLayout, " is missing or has no 'layout'");
            return;
        }
        addChild(loaded.get());
        setContentSize(loaded->getContentSize());
        if (Node* furnace = engine::seekChild(_uiLayout, "ani_lu")) showInHolder(furnace, createTimeline_repeatePlay(kFurnaceLayout));
        if (Node* myres = engine::seekChild(_uiLayout, "myres")) {
            _resPlusList = Widget_ResPlusList::create(std::vector<int>(_resID.begin(), _resID.end()));
            myres->addChild(_resPlusList.get());
        }
        if (auto* box = engine::seekChild<engine::ui::CheckBox>(_uiLayout, "check_autoPush"))
            box->addEventListener([this](engine::Ref*, engine::ui::CheckBox::EventType type) {
                playSound("sound/104.mp3");
                // The box already shows its new state after the tap, so it is not set again; the
                // rate is asked for because items may have gone in.
                switchAutoPushRes(type == engine::ui::CheckBox::EventType::Selected, false);
                postMsg_getBlessRate();
            });
        const char* names[] = {"btn_bless", "btn_autoBless", "btn_stopBless"};
        for (int tag = 1; tag <= 3; ++tag)
            if (Widget* b = button(names[tag - 1])) {
                // Tags 1, 2 and 3 are the cases of onClickBtn_bless, so the order of the names
                // matters.
                b->setTag(tag);
                b->addClickEventListener([this, tag](engine::Ref*) { onClickBtn_bless(tag); });
            }
        if (Widget* stop = button("btn_stopBless")) stop->setVisible(false);
        tolv::MainPlayerModel* player = mainPlayer();
        // Read once, while the layout is wired: a VIP level gained later counts only for a newly
        // created tab.
        _canAutoBless = player && player->getVipLevel() >= _canAutoBlessVIP;
        if (Widget* autoBless = button("btn_autoBless")) {
            if (Node* info = engine::childOf(autoBless, "info")) info->setVisible(!_canAutoBless);
            if (!_canAutoBless) autoBless->setEnabled(false);
        }
        for (int slot = 1; slot <= 3; ++slot)
            if (auto* cell = dynamic_cast<Widget*>(slotOf(slot))) {
                cell->setTouchEnabled(true);
                cell->addClickEventListener([this, slot](engine::Ref*) { onSlotTap(slot); });
            }
    }
    reLoadData();
    if (!_swallowTouchLayer) {
        _swallowTouchLayer = Layer_SwallowTouch::create();
        addChild(_swallowTouchLayer.get(), kBlockerDepth);
    }
}

void Widget_Equip_Bless::onExit()
{
    auto* centre = tolv::MsgCenter::getInstance();
    // The handlers capture a bare this, so each listener added in onEnter needs its removal here.
    centre->removeNetMsgListener(NetMsgID::SM_ACK_ADDLUCKPROP, this);
    centre->removeNetMsgListener(NetMsgID::SM_ACK_ADDLUCK, this);
    centre->removeLocalMsgListener(LocalMsgID::LM_ADD_EQUIP, this);
    centre->removeLocalMsgListener(LocalMsgID::LM_DEL_EQUIP, this);
    EquipTab::onExit();
}

tolv::EquipInfo* Widget_Equip_Bless::weapon() const
{
    tolv::MainPlayerModel* player = mainPlayer();
    tolv::EquipInfo* equip = player ? player->getEquipInfoWithPos(tolv::EquipPos::EQUIPPOS_WEAPON) : nullptr;
    // A worn position without an item counts as no weapon, so callers may use getItemInfo() of the
    // result unchecked.
    return equip && equip->getItemInfo() ? equip : nullptr;
}

Widget* Widget_Equip_Bless::button(const char* name) const
{
    return _uiLayout ? engine::seekChild<Widget>(_uiLayout, name) : nullptr;
}

Node* Widget_Equip_Bless::slotOf(int slot) const
{
    return _uiLayout ? engine::seekChild(_uiLayout, "res_" + std::to_string(slot)) : nullptr;
}

void Widget_Equip_Bless::reLoadData()
{
    if (!_uiLayout) return;
    tolv::EquipInfo* now = weapon();
    const int icon = now ? now->getItemInfo()->getIconID() : -1;
    // The icon is compared besides the pointer because the same EquipInfo can come to hold another
    // item. The picture is redrawn only on a change, the rest of the tab each time.
    if (!drawnOnce_ || now != _equip.get() || icon != lastEquipID) {
        drawnOnce_ = true;
        _equip = now;
        lastEquipID = icon;
        drawWeapon(_uiLayout, now ? now->getItemInfo() : nullptr);
    }
    onRefresh();
}

int Widget_Equip_Bless::getLuckValue() const
{
    tolv::EquipInfo* equip = weapon();
    return equip ? equip->getItemInfo()->getAbility(AllTAbility::ABILITY_LUCK) : 0;
}

// The order counts: the stocks are read first, since the slots, the auto fill and the blocked test
// all work from them, and the rate is requested last, when the items put in are settled.
void Widget_Equip_Bless::onRefresh()
{
    if (_resPlusList) _resPlusList->updateCount();
    _equip = weapon();
    tolv::MainPlayerModel* player = mainPlayer();
    PutIn& res = _res();
    for (std::size_t i = 0; i < _resID.size(); ++i) {
        tolv::ItemInfo* bagItem = player ? player->getBagItemInfoWithItemID(_resID[i]) : nullptr;
        res._id[i] = bagItem ? bagItem->getIconID() : 0;
        res._id_server[i] = bagItem ? bagItem->getRecogID() : 0;
        res._stock[i] = player ? player->getBagItemTotalCnt(_resID[i]) : 0;
    }
    if (_equip) setBlessValue(getLuckValue());
    // Full luck ends an automatic run here, so checkBlessStatus below goes on to reset the
    // buttons.
    if (getLuckValue() >= _MAX_BLESS) blessMode_ = kIdle;
    refreshCostResInfo();
    // Applies the saved setting after each bag change, so a slot whose item has been restocked
    // fills again by itself.
    switchAutoPushRes(tolv::LocalSettingMgr::getInstance()->getIsAutoFillInSecureAndLuckyItem(), true);
    checkBlessStatus();
    postMsg_getBlessRate();
}

void Widget_Equip_Bless::setBlessValue(int luck)
{
    if (!_uiLayout) return;
    auto draw = [this](const char* titleName, const char* valueName, int value) {
        const auto [title, text] = luckLine(value);
        const engine::Color4B colour = value >= _MAX_BLESS ? kBlessMax : kBlessNormal;
        setText(engine::seekChild(_uiLayout, titleName), title, colour);
        setText(engine::seekChild(_uiLayout, valueName), text, colour);
    };
    draw("bless_now_title", "bless_now", luck);
    // The preview is simply one more: luck -1 shows a curse of 1 now and luck 0 next. At the
    // maximum both lines read the same, as luckLine caps the value.
    draw("bless_next_title", "bless_next", luck + 1);
}

void Widget_Equip_Bless::setCostResValue(int slot)
{
    Node* cell = slotOf(slot);
    if (!cell || slot < 1 || slot > 3) return;
    const PutIn& res = _res();
    const std::size_t i = std::size_t(slot - 1);
    // A partly covered slot is still shown: stock 2 at cost 3 reads "2/3", although fillCounts
    // sends 0 for it.
    const bool shown = res._cost[i] > 0 && res._stock[i] > 0;
    Node* count = engine::childOf(cell, "count");
    if (count) count->setVisible(shown);
    if (shown) setText(count, std::to_string(res._stock[i]) + "/" + std::to_string(res._cost[i]));
    char name[32];
    // The icon number is padded to four digits: 57 becomes itm0057.png.
    std::snprintf(name, sizeof name, "itm%04d.png", res._id[i]);
    RefPtr<Node> picture = shown ? RefPtr<Node>(game_getSprite(name, true)) : RefPtr<Node>();
    if (shown && !picture) picture = game_getSprite(name, false);
    if (!shown) picture = game_getSprite("equip_img_bless_plug_res.png", true);
    showInHolder(engine::childOf(cell, "icon"), picture);
}

void Widget_Equip_Bless::refreshCostResInfo()
{
    for (int slot = 1; slot <= 3; ++slot) setCostResValue(slot);
}

void Widget_Equip_Bless::onSlotTap(int slot)
{
    playSound("sound/104.mp3");
    PutIn& res = _res();
    const std::size_t i = std::size_t(slot - 1);
    // _cost may be negative, so its size is compared. The check covers the first slot too, which
    // opens the dialog when short and otherwise does nothing.
    if (res._stock[i] < std::abs(res._cost[i])) {
        showLessResDialog(LessResErrorCode::Less_Prop);
        return;
    }
    if (slot == 1) return; // the oil cannot be taken out
    // Flipping the sign puts the item in or takes it out; the amount itself never changes.
    res._cost[i] = -res._cost[i];
    setCostResValue(slot);
    // Taking an item out also switches the auto fill off; otherwise the next onRefresh would put
    // it straight back.
    if (res._cost[i] < 0) switchAutoPushRes(false, true);
    postMsg_getBlessRate();
}

// Only ever puts items in: with all false the second and third slots stay as they are, while the
// first is filled whenever the stock allows. Cost -3 with stock 5 becomes 3; with stock 2 it stays
// -3. The choice is saved on each call.
void Widget_Equip_Bless::switchAutoPushRes(bool all, bool updateCheckBox)
{
    PutIn& res = _res();
    for (std::size_t i = 0; i < res._cost.size(); ++i) {
        if (res._cost[i] > 0 || res._stock[i] < std::abs(res._cost[i])) continue;
        if (i > 0 && !all) continue;
        res._cost[i] = -res._cost[i];
        setCostResValue(static_cast<int>(i) + 1);
    }
    tolv::LocalSettingMgr::getInstance()->setIsAutoFillInSecureAndLuckyItem(all);
    if (updateCheckBox)
        if (auto* box = _uiLayout ? engine::seekChild<engine::ui::CheckBox>(_uiLayout, "check_autoPush") : nullptr)
            box->setSelected(all);
}

bool Widget_Equip_Bless::blocked() const
{
    const PutIn& res = _res();
    // Only the first item is required; the other two are optional and never block. Its stock is
    // compared whether or not it is put in.
    return !weapon() || getLuckValue() >= _MAX_BLESS || res._stock[0] < std::abs(res._cost[0]);
}

void Widget_Equip_Bless::checkBlessStatus()
{
    const bool isBlocked = blocked();
    if (blessMode_ == kAuto) {
        // A run that can't go on drops to kSingle and falls through to reset the buttons; one that
        // can returns at once, so its stop button stays in place.
        if (isBlocked) blessMode_ = kSingle;
        else return;
    }
    if (Widget* bless = button("btn_bless")) {
        View_Guide::registerGuideWidget_click(bless, "guide_bless", "btn_bless");
        bless->setEnabled(!isBlocked);
    }
    // Without the right to the automatic mode its button keeps the disabled look onEnter gave it.
    if (!_canAutoBless) return;
    if (Widget* autoBless = button("btn_autoBless")) {
        autoBless->setVisible(true);
        autoBless->setEnabled(!isBlocked);
    }
    if (Widget* stop = button("btn_stopBless")) {
        stop->setVisible(false);
        stop->setEnabled(false);
    }
}

void Widget_Equip_Bless::onClickBtn_bless(int tag)
{
    playSound("sound/104.mp3");
    Widget* bless = button("btn_bless");
    Widget* autoBless = button("btn_autoBless");
    Widget* stop = button("btn_stopBless");
    auto show = [](Widget* b, bool on) {
        if (!b) return;
        b->setVisible(on);
        b->setEnabled(on);
    };
    switch (tag) {
    case 1:
        blessMode_ = kSingle;
        postMsg_bless(true);
        break;
    case 2:
        show(autoBless, false);
        show(stop, true);
        if (bless) bless->setEnabled(false);
        blessMode_ = kAuto;
        // After a quick stop and restart an attempt may still be pending. Its result finds kAuto
        // and carries the run on, so a second request here would double it.
        if (!_willPostMsgBless) postMsg_bless(false);
        break;
    case 3:
        // A request already under way is not called back; the new mode only keeps its result from
        // starting the next one.
        blessMode_ = kStopped;
        show(stop, false);
        show(autoBless, true);
        if (bless) bless->setEnabled(true);
        break;
    default: break;
    }
}

template <class Request> void Widget_Equip_Bless::fillCounts(Request& request) const
{
    // Only what the bag covers travels: an item put in whose stock ran out counts 0.
    const PutIn& res = _res();
    // Cost 3 with stock 3 sends 3; cost 3 with stock 2, or cost -3, sends 0.
    auto count = [&](std::size_t i) { return res._cost[i] > 0 && res._stock[i] >= res._cost[i] ? res._cost[i] : 0; };
    request.setOilItemNum(count(0));
    request.setAddLuckItemNum(count(1));
    request.setProtectUnluckItemNum(count(2));
}

void Widget_Equip_Bless::postMsg_getBlessRate()
{
    // The same request type as for the bless itself; only the message id makes it a mere question
    // about the rate.
    auto request = tolv::CM_ReqAddLuck::create();
    fillCounts(*request);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_REQ_ADDLUCKPROP, request.get());
}

void Widget_Equip_Bless::postMsg_bless(bool withBlocker)
{
    if (!weapon()) return;
    // Marks the attempt as pending from the start of the animation, before anything is sent, until
    // onBlessResult clears it.
    _willPostMsgBless = true;
    // The callback may run after the tab was switched away, so it holds its own reference to the
    // widget. The counts are filled in when it runs, not at the tap.
    RefPtr<Widget_Equip_Bless> self(this);
    auto send = [self] {
        auto request = tolv::CM_ReqAddLuck::create();
        self->fillCounts(*request);
        tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_REQ_ADDLUCK, request.get());
    };
    playIn(_uiLayout ? engine::seekChild(_uiLayout, "img_updir") : nullptr, kBurstLayout, send);
    // Used for single attempts only; an automatic run must leave its stop button open to taps.
    if (withBlocker && _swallowTouchLayer) _swallowTouchLayer->setCanTouchTime(kBlockSeconds);
}

void Widget_Equip_Bless::onBlessResult(long long code)
{
    // Comes first because it may end the automatic run, on full luck or too little of the first
    // item, before the mode is tested below.
    onRefresh();
    // Has to be cleared before the next postMsg_bless, which sets it again; the other order would
    // lose the mark of the new attempt.
    _willPostMsgBless = false;
    if (_swallowTouchLayer) _swallowTouchLayer->hideMe();
    if (blessMode_ == kAuto) postMsg_bless(false);
    // Codes above 0 play the success animation, 0 and -1 the failure; any other, such as -2, plays
    // none.
    const char* animation = code > 0 ? kSuccessLayout : code == 0 || code == -1 ? kFailureLayout : nullptr;
    if (animation) playIn(this, animation);
    SceneRootHooks::doAction_autoChangeModule(PanelID::BlessPanel);
}

void Widget_Equip_Bless::chagneSuccessRate(long long rate)
{
    if (!weapon() || !_uiLayout) return;
    const PutIn& res = _res();
    // The help colour follows the second and third slots alone, by sign and without a look at the
    // stock.
    const bool helped = res._cost[1] > 0 || res._cost[2] > 0;
    setText(engine::seekChild(_uiLayout, "text_successRate"), std::to_string(rate) + "%",
            helped ? kRateHelp : kRateNormal);
}
