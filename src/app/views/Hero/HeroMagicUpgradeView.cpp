/*
 * Runs the popups that raise a hero skill by spending items, one for the hero's own skills and one
 * for combo skills. The shared base loads the layout on first entry, listens for bag and skill
 * messages while in the scene, draws the current and next level, checks the conditions and sends
 * the request. The derived views hook up their buttons in build and draw the cost. A press sends
 * points and changes nothing locally; the display follows when the server's messages arrive. Own
 * skills can also be raised by holding a button, which repeats the request with growing amounts.
 */
#include "src/app/views/Hero/HeroMagicUpgradeView.h"

#include "core/game/AudioManager.h"
#include "core/game/HeroManager.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/game/SkillTable.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/scene/Director.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "src/app/LocalMsgID.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Hero/HeroPictures.h"
#include "src/app/views/common/CentredLayout.h"

#include <algorithm>

using engine::Node;
using Touch = engine::ui::Widget::TouchEventType;

namespace {

// Separate keys, so the wait for a hold and the repeat that follows it can be cancelled
// independently.
constexpr const char* kHoldKey = "HeroMagicUpgrade.hold";
constexpr const char* kRepeatKey = "HeroMagicUpgrade.repeat";

void show(Node* node, bool visible)
{
    if (node) node->setVisible(visible);
}

void setText(Node* root, const char* name, const std::string& value, const engine::Color4B* colour = nullptr)
{
    auto* label = root ? engine::seekChild<engine::ui::Text>(root, name) : nullptr;
    if (!label) return;
    label->setString(value);
    if (colour) label->setTextColor(*colour);
}

void postTip(const char* text)
{
    auto tip = tolv::LM_TipInfo::create();
    tip->setText(text);
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
}

// Touch and look are set apart: a button that is off stays bright unless greyWhenOff is set, in
// which case it turns grey.
void enable(Node* root, const char* name, bool on, bool greyWhenOff)
{
    auto* button = root ? engine::seekChild<engine::ui::Widget>(root, name) : nullptr;
    if (!button) return;
    button->setTouchEnabled(on);
    button->setBright(on || !greyWhenOff);
}

// The item's icon frame at half size in the holder, in place of an earlier one.
void putItemIcon(Node* holder, int itemID)
{
    if (!holder) return;
    holder->removeAllChildren();
    const tolv::ItemStaticInfo* item = tolv::LocalDataManager::getInstance()->lookupItemInfo(itemID);
    // An item the table does not know gets the frame for picture 0. The holder was emptied before
    // this, so if no sprite can be made it stays empty.
    auto icon = engine::ui::Sprite::createWithSpriteFrameName(heropics::itemIconFrame(item ? item->getPicID() : 0));
    if (!icon) return;
    icon->setScale(0.5f);
    holder->addChild(icon.get());
}

std::string itemName(int itemID)
{
    const tolv::ItemStaticInfo* item = tolv::LocalDataManager::getInstance()->lookupItemInfo(itemID);
    return item ? item->getName() : std::string();
}

} // namespace

// ---- shared -------------------------------------------------------------------

bool HeroMagicUpgradeView::init()
{
    if (!Layer::init()) return false;
    // Covers the whole visible screen, not just the popup's panel.
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    return true;
}

void HeroMagicUpgradeView::setServerMagicInfo(tolv::MagicData* info)
{
    serverMagicInfo = engine::RefPtr<tolv::MagicData>(info);
}

void HeroMagicUpgradeView::setHeroAbility(const tolv::HeroAbility* ability)
{
    heroAbility = ability ? std::make_shared<const tolv::HeroAbility>(*ability) : nullptr;
}

void HeroMagicUpgradeView::onEnter()
{
    Layer::onEnter();
    // The layout is loaded once and kept for later entries. If it is missing, layout_ stays null
    // and the next entry tries again, while the listeners below are registered either way.
    if (!layout_) {
        auto layout = loadCentredLayout(this, layoutFile());
        if (!layout) {
            engine::logError(typeName(), ": layout ", layoutFile(), " is missing");
        } else {
            layout->setPosition(screenCentre());
            layout_ = layout.get();
            // The surface takes every touch; one that no button took closes the popup.
            if (auto* surface = engine::seekChild<engine::ui::Widget>(layout_, "Panel_Touch")) {
                surface->setTouchEnabled(true);
                surface->addTouchEventListener([this](engine::Ref*, Touch type) {
                    if (type != Touch::Ended) return;
                    // The callback runs while the popup is still in the scene; close comes last
                    // because it may release the popup.
                    if (closeCallback) closeCallback();
                    close();
                });
            }
            build();
        }
    }
    // Registered on every entry, as onExit removes everything registered for this view.
    auto* centre = tolv::MsgCenter::getInstance();
    for (int id : {NetMsgID::SM_BAGITEM_ADD, NetMsgID::SM_BAGITEM_DEL, NetMsgID::SM_ITEM_UPDATE, NetMsgID::SM_ITEM_CHANGE})
        centre->addNetMsgListener(id, this, [this](int, tolv::MsgObject*) {
            if (ready()) updateNeedItem();
        });
    // Answers for another hero or another skill are dropped; the message serves only to recognise
    // the skill, and the record itself is taken from the hero manager.
    centre->addNetMsgListener(NetMsgID::SM_HERO_MAGICADD, this, [this](int, tolv::MsgObject* msg) {
        auto* m = tolv::msgCast<tolv::SM_HeroMagicAdd>(msg);
        if (!m || !ready() || m->getHeroID() != heroAbility->getHeroID() ||
            m->getMagicInfo().getMagicID() != clientMagicInfo->getMagicID())
            return;
        // The core holds the new record by now.
        const auto* p = tolv::MainPlayerModel::getInstance();
        const tolv::HeroMagicList* list =
            p && p->getHeroManager() ? p->getHeroManager()->getHeroMagicListWithHeroID(static_cast<int>(m->getHeroID())) : nullptr;
        // The view holds a reference to the old record, so it has to be swapped for the new one
        // before redrawing. If the lookup finds nothing, the old record stays and is drawn again.
        if (tolv::MagicData* fresh = list ? list->getMagicList()->getMagicInfoWithID(clientMagicInfo->getMagicID()) : nullptr)
            setServerMagicInfo(fresh);
        updateDisplay();
        // Called after the redraw, so a derived view can adjust its state to the new record, as
        // the hold-to-repeat view does.
        onMagicReplaced();
    });
    centre->addNetMsgListener(NetMsgID::SM_HERO_ACK_ADDSKILLEXP, this,
                              [this](int, tolv::MsgObject* msg) { onAckAddSkillExp(msg); });
}

void HeroMagicUpgradeView::onExit()
{
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
    Layer::onExit();
}

void HeroMagicUpgradeView::close()
{
    // Removal from the parent may drop the last reference; this one keeps the object alive until
    // the function returns.
    engine::RefPtr<Node> keep(this);
    removeFromParent();
}

// Counts the item that the current record asks for, so the answer can change when the record is
// replaced. Without a player or a record it is 0.
int HeroMagicUpgradeView::ownedItemCnt() const
{
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    return p && serverMagicInfo ? p->getBagItemTotalCnt(serverMagicInfo->getAddExpItemID()) : 0;
}

// Draws both level panels and returns false when there is no layout or the data is not ready. The
// derived updateDisplay methods rely on that result before they read the record.
bool HeroMagicUpgradeView::showLevels()
{
    if (!layout_ || !ready()) return false;
    const tolv::MagicData& m = *serverMagicInfo;
    // The next level stops at the top one: level 2 of 3 shows 2 and 3, while level 3 of 3 shows 3
    // in both panels.
    const int next = m.getLevel() < m.getMaxLevel() ? m.getLevel() + 1 : m.getMaxLevel();
    const std::pair<const char*, int> panels[] = {{"Panel_CurLevelMagicInfo", m.getLevel()},
                                                  {"Panel_NextLevelMagicInfo", next}};
    for (const auto& [name, level] : panels) {
        Node* panel = engine::seekChild(layout_, name);
        if (!panel) continue;
        if (auto* icon = engine::seekChild<engine::ui::Sprite>(panel, "Sprite_MagicIcon"))
            icon->setTexture(heropics::skillIconFile(m.getMagicID()));
        // The record's own name goes first; the static table's name fills in when it is empty.
        setText(panel, "Text_MagicName", m.getMagicName().empty() ? clientMagicInfo->getName() : m.getMagicName());
        setText(panel, "Text_MagicLevel", std::to_string(level) + "级");
        setText(panel, "Text_MagicDesc", clientMagicInfo->getDes(level));
    }
    return true;
}

// Not a silent test: a failure also posts a tip to the player, so call it only in answer to an
// action. The level is checked first, so at most one tip appears. Meeting a requirement exactly
// passes: needing 5 items with 5 owned is enough.
bool HeroMagicUpgradeView::isConditionMeeted() const
{
    if (!ready()) return false;
    if (checksHeroLevel() && serverMagicInfo->getNextNeedLevel() > heroAbility->getLevel()) {
        postTip(kNeedLevelTip);
        return false;
    }
    if (serverMagicInfo->getAddExpItemNum() > ownedItemCnt()) {
        postTip(kNeedItemTip);
        return false;
    }
    return true;
}

// Asks the server to add this many points and leaves the local record alone. The conditions are
// not checked here; callers do that first with isConditionMeeted.
void HeroMagicUpgradeView::sendAddExp(int points) const
{
    if (!ready()) return;
    auto request = tolv::CM_HeroReqAddSkillExp::create();
    request->setHeroID(heroAbility->getHeroID());
    request->setHeroRecogID(heroAbility->getHeroRecogID());
    request->setSkillID(serverMagicInfo->getMagicID());
    request->setParam(points);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_HERO_REQ_ADDSKILLEXP, request.get());
}

// ---- own skills ---------------------------------------------------------------

engine::RefPtr<HeroNormalMagicUpgradeView> HeroNormalMagicUpgradeView::create()
{
    auto view = engine::createNode<HeroNormalMagicUpgradeView>();
    if (view) view->setName("HeroNormalMagicUpgradeView");
    return view;
}

// Hooks up two buttons that share a place in the popup's flow: the first takes taps and holds, the
// second sends one point per click. updateDisplay shows just one of them.
void HeroNormalMagicUpgradeView::build()
{
    if (auto* hold = engine::seekChild<engine::ui::Widget>(layout_, "Button_Upgrade1"))
        hold->addTouchEventListener([this](engine::Ref*, Touch type) { onHoldTouch(static_cast<int>(type)); });
    if (auto* click = engine::seekChild<engine::ui::Widget>(layout_, "Button_Upgrade2"))
        click->addClickEventListener([this](engine::Ref*) {
            if (!isConditionMeeted()) return;
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            sendAddExp(1);
        });
}

void HeroNormalMagicUpgradeView::onExit()
{
    // Stops both timers before the base leaves the scene, so an unfinished hold is not resumed on
    // a later entry.
    stopRepeat();
    HeroMagicUpgradeView::onExit();
}

void HeroNormalMagicUpgradeView::updateDisplay()
{
    if (!showLevels()) return;
    const tolv::MagicData& m = *serverMagicInfo;
    auto* next = engine::seekChild(layout_, "Panel_NextLevelMagicInfo");
    const bool levelMet = m.getNextNeedLevel() <= heroAbility->getLevel();
    setText(next, "Text_NeedLevel", std::to_string(m.getNextNeedLevel()) + "级", levelMet ? &heropics::kWhite : &heropics::kRed);
    const bool top = m.getLevel() >= m.getMaxLevel();
    show(engine::seekChild(layout_, "Node_NeedItemInfo"), !top);
    show(engine::seekChild(next, "Text_NeedLevel"), !top);
    // The empty string clears a top-level notice left from an earlier draw.
    setText(next, "Text_1", top ? "已至最高等级" : "");
    // Disabled at the top level, in their normal look.
    enable(layout_, "Button_Upgrade1", !top, false);
    enable(layout_, "Button_Upgrade2", !top, false);
    updateExp();
    // From kClickLevel on, clicks replace holding, but only if there are levels above it. A skill
    // whose top level is kClickLevel keeps the first button, disabled.
    const bool clicks = m.getLevel() >= kClickLevel && m.getMaxLevel() > kClickLevel;
    show(engine::seekChild(layout_, "Button_Upgrade1"), !clicks);
    show(engine::seekChild(layout_, "Button_Upgrade2"), clicks);
    // Comes after the node's visibility is set, since updateNeedItem does nothing while the node
    // is hidden. At the top level nothing more is needed, so icons and counts are skipped.
    if (Node* item = engine::seekChild(layout_, "Node_NeedItemInfo"); item && !top) {
        putItemIcon(engine::seekChild(item, "Node_NeedItemIcon1"), m.getAddExpItemID());
        putItemIcon(engine::seekChild(item, "Node_NeedItemIcon2"), m.getAddExpItemID());
        updateNeedItem();
    }
}

void HeroNormalMagicUpgradeView::updateExp()
{
    const tolv::MagicData& m = *serverMagicInfo;
    const bool top = m.getLevel() >= m.getMaxLevel();
    setText(layout_, "Text_MagicExp", top ? "最大值" : std::to_string(m.getExp()) + "/" + std::to_string(m.getMaxExp()));
    if (auto* bar = engine::seekChild<engine::ui::LoadingBar>(layout_, "LoadingBar_MagicExp")) {
        // The test avoids dividing by zero, and the float factor keeps the fraction: 50 of 200
        // gives 25 percent. Clamping keeps experience beyond the maximum at a full bar.
        const float percent = m.getMaxExp() > 0 ? std::clamp(100.f * m.getExp() / m.getMaxExp(), 0.f, 100.f) : 0.f;
        // From kClickLevel on the bar is drawn full whatever the experience, while the text beside
        // it still gives the real numbers below the top level.
        bar->setPercent(m.getLevel() >= kClickLevel ? 100.f : percent);
    }
}

void HeroNormalMagicUpgradeView::updateNeedItem()
{
    Node* item = engine::seekChild(layout_, "Node_NeedItemInfo");
    // Hidden at the top level, where there is no cost to show; bag messages still call this method
    // then.
    if (!item || !item->isVisible()) return;
    const tolv::MagicData& m = *serverMagicInfo;
    const int need = m.getAddExpItemNum(), owned = ownedItemCnt();
    // Red marks a shortage. With 3 owned and 5 needed the count reads "x3" and the combined line
    // ends in "3/5", in red.
    const engine::Color4B* colour = owned < need ? &heropics::kRed : &heropics::kWhite;
    const bool clicks = m.getLevel() >= kClickLevel;
    show(engine::seekChild(item, "Node_InfoType1"), !clicks);
    show(engine::seekChild(item, "Node_InfoType2"), clicks);
    setText(item, "Text_NeedItemCnt", std::to_string(need), colour);
    setText(item, "Text_OwnedItemCnt", "x" + std::to_string(owned));
    setText(item, "Text_NeedItemInfo",
            itemName(m.getAddExpItemID()) + "  x  " + std::to_string(owned) + "/" + std::to_string(need), colour);
}

// A replaced record starts the growth of the repeat again from one point, but does not end a
// running repeat. At kClickLevel it is ended, because holding no longer applies from there.
void HeroNormalMagicUpgradeView::onMagicReplaced()
{
    upgradeExpCnt = 1;
    upgradeSpeedChangeTimeCnt = 0;
    if (serverMagicInfo && serverMagicInfo->getLevel() >= kClickLevel) stopRepeat();
}

void HeroNormalMagicUpgradeView::onAckAddSkillExp(tolv::MsgObject* msg)
{
    auto* m = tolv::msgCast<tolv::SM_HeroAckAddSkillExp>(msg);
    // Answers with a zero param, or for another hero or skill, are ignored.
    if (!m || !ready() || !layout_ || m->getParam() == 0 || m->getHeroID() != heroAbility->getHeroID() ||
        m->getSkillID() != clientMagicInfo->getMagicID())
        return;
    // Only the experience is redrawn, from the record held here; the message's values serve just
    // for the filter above.
    updateExp();
}

// Points for one repeat: the square of the step count, cut to what the items can pay for and to
// what the level still takes. At step 4 that asks for 16; 50 items at 5 each pay for 10, and 100
// of 120 experience leaves 20, so 10 are sent. The result is at least 1.
int HeroNormalMagicUpgradeView::repeatParam() const
{
    // The product is made in long long, so a large step count does not overflow int.
    const long long asked = 1LL * upgradeExpCnt * upgradeExpCnt;
    if (!serverMagicInfo) return static_cast<int>(asked);
    const tolv::MagicData& m = *serverMagicInfo;
    // Whole division: items left over that do not pay for a full point are not counted. A cost of
    // zero sets no limit.
    const long long paid = m.getAddExpItemNum() > 0 ? ownedItemCnt() / m.getAddExpItemNum() : asked;
    const long long room = m.getMaxExp() - m.getExp();
    return static_cast<int>(std::max(1LL, std::min({asked, paid, room})));
}

// Tells a tap from a hold. Touching down arms a timer; released before it fires, the touch counts
// as a tap and sends one point. Once it has fired, the repeat does the sending and the release
// only stops it.
void HeroNormalMagicUpgradeView::onHoldTouch(int type)
{
    switch (static_cast<Touch>(type)) {
    case Touch::Began:
        if (!isConditionMeeted()) return;
        // Must come before the flag is set, because stopRepeat clears it along with the old timers
        // and the growth.
        stopRepeat();
        holdPending_ = true;
        scheduleOnce([this](float) { startRepeat(); }, kHoldSeconds, kHoldKey);
        break;
    case Touch::Moved: break;
    case Touch::Ended:
    case Touch::Cancelled:
        // Still pending means that the repeat never began. The timer is removed so it cannot start
        // one after the finger has gone.
        if (holdPending_) {
            unschedule(kHoldKey);
            holdPending_ = false;
            // Checked again, as the bag or the record may have changed since the touch began. A
            // cancelled touch takes this path too.
            if (isConditionMeeted()) sendAddExp(1);
        }
        stopRepeat();
        break;
    }
}

void HeroNormalMagicUpgradeView::startRepeat()
{
    // Cleared so that the release after a hold is not taken for a tap and does not send an extra
    // point.
    holdPending_ = false;
    unschedule(kRepeatKey);
    repeating_ = true;
    schedule([this](float dt) { repeatTick(dt); }, kRepeatSeconds, kRepeatKey);
}

void HeroNormalMagicUpgradeView::repeatTick(float dt)
{
    // Checked on every tick, since each request may use up items. Stopping at once also means the
    // tip is posted once, not on every tick.
    if (!isConditionMeeted()) {
        stopRepeat();
        return;
    }
    // Sent before the time is added, so a new step takes effect from the next tick. With 0.05 s
    // ticks and 0.5 s steps, ten ticks ask for 1 point each, the next ten for 4, then 9, within
    // the limits of repeatParam.
    sendAddExp(repeatParam());
    upgradeSpeedChangeTimeCnt += dt;
    // A little slack: fifty-millisecond ticks summed in floats fall just short of 0.5.
    if (upgradeSpeedChangeTimeCnt >= kStepSeconds - 1e-3f) {
        upgradeSpeedChangeTimeCnt = 0;
        ++upgradeExpCnt;
    }
}

// Puts the whole hold state back to its start: no timer, no pending tap, growth from one point. It
// is also called when neither timer is running.
void HeroNormalMagicUpgradeView::stopRepeat()
{
    unschedule(kHoldKey);
    unschedule(kRepeatKey);
    holdPending_ = repeating_ = false;
    upgradeExpCnt = 1;
    upgradeSpeedChangeTimeCnt = 0;
}

// ---- combo skills -------------------------------------------------------------

engine::RefPtr<HeroComboMagicUpgradeView> HeroComboMagicUpgradeView::create()
{
    auto view = engine::createNode<HeroComboMagicUpgradeView>();
    if (view) view->setName("HeroComboMagicUpgradeView");
    return view;
}

void HeroComboMagicUpgradeView::build()
{
    if (auto* button = engine::seekChild<engine::ui::Widget>(layout_, "Button_Upgrade"))
        button->addClickEventListener([this](engine::Ref*) {
            // One point per click, with the conditions checked at the click; there is no hold
            // here.
            if (!isConditionMeeted()) return;
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            sendAddExp(1);
        });
}

void HeroComboMagicUpgradeView::updateDisplay()
{
    if (!showLevels()) return;
    const bool top = serverMagicInfo->getLevel() >= serverMagicInfo->getMaxLevel();
    show(engine::seekChild(layout_, "Node_NeedItemInfo"), !top);
    // Unlike the own skills' buttons, this one turns grey at the top level.
    enable(layout_, "Button_Upgrade", !top, true);
    // Has to follow the visibility change above, because it returns early while the cost node is
    // hidden.
    updateNeedItem();
}

void HeroComboMagicUpgradeView::updateNeedItem()
{
    Node* item = engine::seekChild(layout_, "Node_NeedItemInfo");
    if (!item || !item->isVisible()) return;
    const int need = serverMagicInfo->getAddExpItemNum(), owned = ownedItemCnt();
    setText(item, "Text_NeedItemName", itemName(serverMagicInfo->getAddExpItemID()));
    // Owned comes first: 3 owned of 5 needed reads "3/5" in red, and 5 of 5 turns white.
    setText(item, "Text_NeedItemCntInfo", std::to_string(owned) + "/" + std::to_string(need),
            owned < need ? &heropics::kRed : &heropics::kWhite);
}
