/*
 * Shows the player's skill shortcuts on a wheel that turns in steps of 120 degrees, three slots to
 * a page, with the normal attack, the combo skill, two quick items and the auto-fight box beside
 * it. Entering the scene registers the message listeners and, the first time, builds the layout;
 * leaving drops the listeners. Taps go to MainPlayerModel, while slots, cooldowns, anger and the
 * auto-fight box are mostly set by messages coming back. A drag turns the wheel from its resting
 * angle Rotate, and the release snaps it to a page and stores the new angle.
 */
#include "src/app/views/roleSkill/SkillLayer.h"

#include "core/game/LocalDataManager.h"
#include "core/game/LocalSettingMgr.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/roleSkill/SkillButton.h"

#include <cmath>
#include <cstdio>
#include <tuple>

using engine::Node;
using engine::RefPtr;
using engine::Vec2;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleSkill/SkillLayer", [] {});

constexpr float kPi = 3.14159265358979f;

// The result may be null, so each caller tests it before use and does nothing for the player when
// there is none.
tolv::MainPlayerModel* player()
{
    return tolv::MainPlayerModel::getInstance();
}

void postTip(const std::string& text)
{
    auto tip = tolv::LM_TipInfo::create();
    tip->setText(text);
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
}

// The page of a slot: its wheel turn.
float pageTurn(int slot)
{
    // The integer division comes first on purpose: slot 5 gives (5 - 1) / 3 = 1 and so 120
    // degrees, and slots 4 and 6 give the same. Dividing as floats would put each slot at its own
    // angle.
    return static_cast<float>((slot - 1) / 3 * 120);
}

// The dark sweep over a cooling quick item. It starts at 0 percent, which draws nothing, and
// tapQuickItem runs it from 100 down to 0.
RefPtr<engine::ui::ProgressTimer> makeCover()
{
    auto sprite = engine::ui::Sprite::createWithSpriteFrameName(SkillButton::kCoverFrame);
    auto cover = engine::ui::ProgressTimer::create(sprite.get());
    cover->setType(engine::ui::ProgressTimer::Type::Radial);
    cover->setReverseDirection(true);
    cover->setOpacity(128);
    cover->setPercentage(0);
    return cover;
}
} // namespace

RefPtr<SkillLayer> SkillLayer::create()
{
    return engine::createNode<SkillLayer>();
}

bool SkillLayer::init()
{
    if (!Layer::init()) return false;
    setName("SkillLayer");
    return true;
}

// Picks the page angle nearest to a released turn; the result is 0, 120 or 240, which showPage
// relies on. The borders lie halfway between pages: 60 still returns to 0, 60.01 goes on to 120,
// 180 stays at 120 and 299 gives 240.
float SkillLayer::snapRotation(float turn)
{
    // Hundredths of a degree: a drag of 60 meant as 60 is not 60.0001.
    turn = std::round(turn * 100.f) / 100.f;
    // One addition is enough, because the caller adds a drag above -180 and up to 180 to a resting
    // angle of 0, 120 or 240. A turn of -70 becomes 290 and gives 240; the largest, 420, needs no
    // wrapping since 300 and above already means page 0.
    if (turn < 0) turn += 360;
    if (turn <= 60 || turn >= 300) return 0;
    if (turn <= 180) return 120;
    return 240;
}

// The signed turn between two directions, in the clockwise-positive sense that setRotation uses.
// From straight up to the right is 90 - 0 = 90 degrees.
float SkillLayer::clockwiseAngle(Vec2 from, Vec2 to)
{
    const float a = std::atan2(from.y, from.x) - std::atan2(to.y, to.x); // clockwise positive
    // The difference of two atan2 results can reach almost 360 either way, so it is wrapped into
    // the range above -180 up to 180. Without this, a small move across the negative x axis would
    // count as nearly a full turn: 350 becomes -10.
    float d = a * 180.f / kPi;
    while (d > 180) d -= 360;
    while (d <= -180) d += 360;
    return d;
}

// Slots count from 1 while the arrays count from 0. A slot out of range, or one whose frame the
// layout lacks, gives null, so callers must test the result.
SkillButton* SkillLayer::getSkillButton(int slot) const
{
    return slot >= 1 && slot <= kSlots ? buttons_[static_cast<std::size_t>(slot - 1)] : nullptr;
}

Node* SkillLayer::getSlotFrame(int slot) const
{
    return slot >= 1 && slot <= kSlots ? frames_[static_cast<std::size_t>(slot - 1)] : nullptr;
}

void SkillLayer::onEnter()
{
    Layer::onEnter();
    // The sheet is loaded before build, which creates sprites by frame name from this cache.
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    addListeners();
    // The layout is built once and kept over later exits and entries, whereas the listeners are
    // added again on each entry.
    if (!built_) build();
}

void SkillLayer::onExit()
{
    removeListeners();
    Layer::onExit();
}

void SkillLayer::addListeners()
{
    // The handlers capture this, so each id added here must also stand in removeListeners; an id
    // left out there could call into a layer that has gone.
    auto* center = tolv::MsgCenter::getInstance();
    auto local = [&](int id, void (SkillLayer::*handler)(tolv::MsgObject*)) {
        center->addLocalMsgListener(id, this, [this, handler](int, tolv::MsgObject* m) { (this->*handler)(m); });
    };
    center->addLocalMsgListener(LocalMsgID::LM_MAGIC_SHORTCUT_INFO, this,
                                [this](int, tolv::MsgObject*) { refreshAllSlots(); });
    local(LocalMsgID::LM_MAGIC_SHORTCUT_UPDATE, &SkillLayer::onShortCutUpdate);
    local(LocalMsgID::LM_SKILL_BUTTON_STATUS_CHANGED, &SkillLayer::onStatusChanged);
    local(LocalMsgID::LM_SKILL_BUTTON_START_CD, &SkillLayer::onStartCD);
    local(LocalMsgID::LM_AUTO_FIGHT_STATE_UPDATE, &SkillLayer::onAutoFight);
    local(LocalMsgID::LM_HERO_COMBO_MAGIC_ID_CHANGED, &SkillLayer::onComboChanged);
    // Bag changes and new settings share one handler, because either can alter the icon, its grey
    // state or the count of a quick item.
    auto rebuild = [this](int, tolv::MsgObject*) { rebuildQuickItems(); };
    center->addLocalMsgListener(LocalMsgID::LM_MANUAL_USE_DRUG_CHANGED, this, rebuild);
    center->addLocalMsgListener(LocalMsgID::LM_MANUAL_USE_TELEPORT_ITEM_CHANGED, this, rebuild);
    center->addNetMsgListener(NetMsgID::SM_ANGER_UPDATE, this, [this](int, tolv::MsgObject* m) { onAnger(m); });
    for (int id : {NetMsgID::SM_ITEM_CHANGE, NetMsgID::SM_ITEM_UPDATE, NetMsgID::SM_BAGITEM_DEL,
                   NetMsgID::SM_BAGITEM_ADD, NetMsgID::SM_BAGITEM_LIST})
        center->addNetMsgListener(id, this, rebuild);
}

void SkillLayer::removeListeners()
{
    auto* center = tolv::MsgCenter::getInstance();
    for (int id : {LocalMsgID::LM_MAGIC_SHORTCUT_INFO, LocalMsgID::LM_MAGIC_SHORTCUT_UPDATE,
                   LocalMsgID::LM_SKILL_BUTTON_STATUS_CHANGED, LocalMsgID::LM_SKILL_BUTTON_START_CD,
                   LocalMsgID::LM_AUTO_FIGHT_STATE_UPDATE, LocalMsgID::LM_HERO_COMBO_MAGIC_ID_CHANGED,
                   LocalMsgID::LM_MANUAL_USE_DRUG_CHANGED, LocalMsgID::LM_MANUAL_USE_TELEPORT_ITEM_CHANGED})
        center->removeLocalMsgListener(id, this);
    for (int id : {NetMsgID::SM_ANGER_UPDATE, NetMsgID::SM_ITEM_CHANGE, NetMsgID::SM_ITEM_UPDATE,
                   NetMsgID::SM_BAGITEM_DEL, NetMsgID::SM_BAGITEM_ADD, NetMsgID::SM_BAGITEM_LIST})
        center->removeNetMsgListener(id, this);
}

void SkillLayer::build()
{
    // Set before anything can fail, so a missing layout is logged once and not tried again on each
    // entry.
    built_ = true;
    layout_ = engine::LayoutLoader::createNode(kLayout);
    if (!layout_) {
        engine::logError("SkillLayer: the wheel's layout is missing");
        return;
    }
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    layout_->setContentSize(visible);
    layout_->setAnchorPoint({0.5f, 0.5f});
    layout_->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    // Runs after the new content size is set, so that the children are placed for the visible
    // area; the positions read below depend on it.
    engine::relayout(layout_.get());
    addChild(layout_.get());

    Panel_3 = engine::seekChild(layout_.get(), "Panel_3");
    Node_1 = Panel_3 ? engine::seekChild(Panel_3, "Node_1") : nullptr;
    Node_2 = engine::seekChild(layout_.get(), "Node_2");
    if (!Panel_3 || !Node_1 || !Node_2) {
        engine::logError("SkillLayer: the wheel's layout lacks Panel_3, Node_1 or Node_2");
        return;
    }
    // The resting places are taken after the relayout and before any slide. showSkillShortCut
    // moves to these fixed points, so repeated or interrupted slides do not add up.
    panelPos1 = Panel_3->getPosition();
    panelPos2 = panelPos1 - Vec2(0, kSlideDrop);
    nodePos1 = Node_2->getPosition();
    nodePos2 = nodePos1 - Vec2(0, kSlideDrop);
    autoBox_ = engine::seekChild<engine::ui::CheckBox>(Node_2, "CheckBox_1");
    if (autoBox_) {
        autoBox_->setSelected(false);
        autoBox_->addEventListener([this](engine::Ref*, engine::ui::CheckBox::EventType) {
            // The box shows the core's state only.
            autoBox_->setSelected(autoFightOn_);
            // The click is only a request. The box changes later, when onAutoFight receives the
            // new state.
            if (tolv::MainPlayerModel* p = player()) p->clickAutoSwitchButton();
        });
    }

    for (int i = 1; i <= kSlots; ++i) {
        Node* frame = engine::childOf(Node_1, "SkillButtonBG_" + std::to_string(i));
        // A missing frame is stored as null and its button is skipped, so the other slots keep
        // their numbers.
        frames_[static_cast<std::size_t>(i - 1)] = frame;
        if (!frame) continue;
        // Shows the first page, the same slots that showPage(0) would show.
        frame->setVisible(i <= 3);
        auto button = SkillButton::create();
        button->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
        frame->addChild(button.get());
        buttons_[static_cast<std::size_t>(i - 1)] = button.get();
    }

    if (auto* normal = engine::seekChild<engine::ui::Widget>(Node_2, "Button_normalSkill"))
        normal->addClickEventListener([](engine::Ref*) {
            // Index 0 stands for the normal attack here; the wheel's slots pass 1 and up.
            if (tolv::MainPlayerModel* p = player()) p->clickSkillButton(0);
        });
    comboButton_ = engine::seekChild<engine::ui::Widget>(Node_2, "Button_2");
    angerCover_ = engine::seekChild<engine::ui::LoadingBar>(Node_2, "LoadingBar_1");
    if (comboButton_) {
        comboButton_->setVisible(false);
        comboButton_->addClickEventListener([this](engine::Ref*) {
            if (!btnIsCanTouch) return;
            if (tolv::MainPlayerModel* p = player()) p->clickComboSkillButton();
            // Covers the button fully at once, without waiting for the server; the next anger
            // update sets the true value through applyAnger.
            if (angerCover_) angerCover_->setPercent(100);
        });
    }
    if (angerCover_) {
        angerCover_->setVisible(false);
        if (comboButton_) angerCover_->setPosition(comboButton_->getPosition());
    }

    // The fields are filled by position, so their order must match QuickItem. The usable pointer
    // aims at a flag of this layer, one for each item, so the two cool down independently.
    drug_ = {engine::seekChild<engine::ui::Widget>(Node_2, "Button_1"), nullptr, nullptr, nullptr, 0,
             &isDrinkDrugButtonCanTouch, kNoDrugTip};
    teleport_ = {engine::seekChild<engine::ui::Widget>(Node_2, "Button_TeleportItem"), nullptr, nullptr, nullptr, 0,
                 &isUseTeleportItemButtonCanTouch, kNoTeleportTip};
    drug_.holder = drug_.button ? engine::seekChild(drug_.button, "Node_3") : nullptr;
    drug_.count = drug_.button ? engine::seekChild<engine::ui::Text>(drug_.button, "Text_1") : nullptr;
    teleport_.holder = teleport_.button ? engine::seekChild(teleport_.button, "Node_ItemIcon") : nullptr;
    teleport_.count = teleport_.button ? engine::seekChild<engine::ui::Text>(teleport_.button, "Text_ItemCnt") : nullptr;
    for (QuickItem* item : {&drug_, &teleport_}) {
        if (item->holder) {
            auto cover = makeCover();
            // The cover lies at depth 2, above the icon that buildQuickItem adds at depth 1, and
            // so survives a change of icon.
            item->holder->addChild(cover.get(), 2);
            item->cover = cover.get();
        }
        // The lambda keeps a pointer to the member drug_ or teleport_, not to a copy, so a tap
        // sees the item id set by the latest rebuild.
        if (item->button) item->button->addClickEventListener([this, item](engine::Ref*) { tapQuickItem(*item); });
    }
    // Must follow the lookup of the holders and counts, since buildQuickItem returns early without
    // a holder.
    rebuildQuickItems();

    auto listener = engine::EventListenerTouchOneByOne::create();
    // A touch that onTouchBegan accepts goes no further; one outside the wheel's panel is refused
    // there and stays free for others.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch& t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](engine::Touch& t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](engine::Touch& t) { onTouchEnded(t, false); };
    listener->onTouchCancelled = [this](engine::Touch& t) { onTouchEnded(t, true); };
    director->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener.get(), Node_1);

    refreshAllSlots();
}

// --- slots

void SkillLayer::setSlot(int slot, int magicID)
{
    SkillButton* button = getSkillButton(slot);
    tolv::MainPlayerModel* p = player();
    if (!button || !p) return;
    tolv::MagicData* magic = p->getMagicInfoWithID(magicID);
    button->createButtonIcon(magicID);
    // An id the player has no magic data for still gets its icon, but with the switch shown as
    // off.
    button->SkillStatus(magic && magic->getIsSwitchOpen());
}

void SkillLayer::refreshAllSlots()
{
    tolv::MainPlayerModel* p = player();
    if (!p) return;
    for (int i = 1; i <= kSlots; ++i)
        if (const int id = p->getMagicIDWithShortCutIndex(i)) setSlot(i, id);
}

void SkillLayer::showPage(float turn)
{
    // Rotate holds the resting angle only. A drag adds to it without changing it, so it must be a
    // page angle whenever no touch is active.
    Rotate = turn;
    if (Node_1) Node_1->setRotation(turn);
    // Turns the angle into the first slot of the page: 240 / 120 * 3 + 1 = 7, so slots 7 to 9 are
    // shown. This needs an exact multiple of 120 from 0 to 240, as pageTurn and snapRotation give.
    const int first = static_cast<int>(turn) / 120 * 3 + 1;
    for (int i = 1; i <= kSlots; ++i)
        if (Node* frame = getSlotFrame(i)) frame->setVisible(i >= first && i < first + 3);
}

void SkillLayer::onShortCutUpdate(tolv::MsgObject* msg)
{
    auto* update = tolv::msgCast<tolv::LM_MagicShortCutUpdate>(msg);
    tolv::MainPlayerModel* p = player();
    if (!update || !p) return;
    const int slot = update->getButtonIndex();
    const int m = update->getMagicID();
    SkillButton* button = getSkillButton(slot);
    if (!button) return;
    // Turns to the page of the changed slot, so that the player sees the change, also when the
    // slot is being emptied.
    showPage(pageTurn(slot));
    // The old skill's cooldown is ended first. Otherwise it would run on over an emptied slot or
    // over a new skill that is not cooling.
    button->clearSkillCDAction();
    if (m == 0) {
        button->clear();
        return;
    }
    const float left = p->getMagicLeftCDTime(m);
    if (left > 0) {
        const tolv::MagicData* magic = p->getMagicInfoWithID(m);
        // The time left is in seconds and the total in milliseconds, hence the division. With 3
        // seconds left of 12000 the sweep starts at 3 / 12 * 100 = 25 percent; the cap at 100
        // covers a time left that is longer than the total.
        const float total = magic ? magic->getCDTime() / 1000.f : 0.f;
        // A cooldown whose total is unknown shows full until it ends.
        const float from = total > 0 ? std::min(100.f, left / total * 100.f) : 100.f;
        button->PlayCDAction(left, from, 0);
    }
    setSlot(slot, m);
    button->runActionWhenSetSkill();
}

void SkillLayer::onStatusChanged(tolv::MsgObject* msg)
{
    auto* status = tolv::msgCast<tolv::LM_SkillButtonStatusChanged>(msg);
    if (!status) return;
    if (SkillButton* button = getSkillButton(status->getButtonIndex())) button->SkillStatus(status->getIsOpen());
}

void SkillLayer::onStartCD(tolv::MsgObject* msg)
{
    auto* cd = tolv::msgCast<tolv::LM_SkillButtonStartCD>(msg);
    if (!cd) return;
    if (SkillButton* button = getSkillButton(cd->getButtonIndex()))
        button->PlayCDAction(std::max(0.f, cd->getCDTime()), 100, 0);
}

void SkillLayer::onAutoFight(tolv::MsgObject* msg)
{
    auto* state = tolv::msgCast<tolv::LM_AutoStateUpdate>(msg);
    if (!state) return;
    autoFightOn_ = state->getIsSwitchOn();
    if (autoBox_) autoBox_->setSelected(autoFightOn_);
}

// --- the heroes' combo skill

void SkillLayer::applyAnger(int status, int anger)
{
    // Without a maximum the anger counts as none gathered.
    const float cover = maxAngerValue > 0 ? 100.f - static_cast<float>(anger) / maxAngerValue * 100.f : 100.f;
    // In this state the button is only locked, and the cover keeps the value it had.
    if (status == AngerStatus::down) {
        btnIsCanTouch = false;
        return;
    }
    // The cover shows what is still lacking: with a maximum of 200 and an anger of 50 it stands at
    // 75 percent, and at full anger it is gone. The button accepts taps in the up state only,
    // whatever the cover shows.
    if (angerCover_) angerCover_->setPercent(cover);
    btnIsCanTouch = status == AngerStatus::up;
}

void SkillLayer::onComboChanged(tolv::MsgObject* msg)
{
    auto* combo = tolv::msgCast<tolv::LM_HeroComboMagicIDChanged>(msg);
    tolv::MainPlayerModel* p = player();
    if (!combo || !p || !comboButton_) return;
    const int m = combo->getMagicID();
    // Id 0 means that there is no combo skill. The button is hidden and locked, and onAnger
    // ignores updates until a skill is set again.
    if (m == 0) {
        comboButton_->setVisible(false);
        if (angerCover_) angerCover_->setVisible(false);
        btnIsCanTouch = false;
        return;
    }
    comboButton_->setVisible(true);
    if (angerCover_) angerCover_->setVisible(true);
    // Tag 1 marks the icon, so a new skill replaces the old picture instead of being drawn over
    // it.
    if (Node* old = comboButton_->getChildByTag(1)) old->removeFromParent();
    if (auto icon = engine::ui::Sprite::create(skillIconPath(m, true))) {
        icon->setTag(1);
        icon->setPosition(comboButton_->getContentSize().width / 2, comboButton_->getContentSize().height / 2);
        comboButton_->addChild(icon.get());
    }
    // The maximum must be read before applyAnger, which divides by it. The current anger is read
    // from the player too, as updates that came while the button was hidden were dropped.
    maxAngerValue = p->getMaxAnger();
    applyAnger(p->getAngerStatus(), p->getAnger());
}

void SkillLayer::onAnger(tolv::MsgObject* msg)
{
    auto* anger = tolv::msgCast<tolv::SM_AngerUpdate>(msg);
    if (!anger || !comboButton_ || !comboButton_->isVisible()) return;
    // A negative value is raised to 0 before the narrowing to int; it would otherwise push the
    // cover above 100 percent.
    applyAnger(static_cast<int>(anger->getAngerStatus()), static_cast<int>(std::max<std::int64_t>(0, anger->getAngerValue())));
}

// --- quick items

void SkillLayer::rebuildQuickItems()
{
    auto* settings = tolv::LocalSettingMgr::getInstance();
    drugItemID = settings->getManualUseHPDrugItemID();
    teleportItemID = settings->getManualUseTeleportItemID();
    drug_.itemID = drugItemID;
    teleport_.itemID = teleportItemID;
    buildQuickItem(drug_);
    buildQuickItem(teleport_);
}

void SkillLayer::buildQuickItem(QuickItem& item)
{
    const tolv::ItemStaticInfo* info = tolv::LocalDataManager::getInstance()->lookupItemInfo(item.itemID);
    tolv::MainPlayerModel* p = player();
    if (!info || !item.holder) return; // an unknown item keeps the button as it was
    // Only the icon is replaced, found by its tag; a cooldown running on the cover goes on
    // undisturbed.
    if (Node* old = item.holder->getChildByTag(kItemIconTag)) old->removeFromParent();
    char frame[32];
    // The picture number is padded to four digits, so 37 gives itm0037.png. A loaded sprite frame
    // of that name is preferred, with a separate image file as the fallback.
    std::snprintf(frame, sizeof frame, "itm%04d.png", info->getPicID());
    auto icon = engine::ui::SpriteFrameCache::getInstance()->isSpriteFrameExist(frame)
                    ? engine::ui::Sprite::createWithSpriteFrameName(frame)
                    : engine::ui::Sprite::create(frame);
    const int count = p ? p->getBagItemTotalCnt(item.itemID) : 0;
    if (icon) {
        icon->setTag(kItemIconTag);
        // An item the bag has run out of stays on the button in grey with the count 0, and a tap
        // on it then shows the empty tip.
        engine::ui::setGrayInTree(icon.get(), count == 0);
        item.holder->addChild(icon.get(), 1);
    }
    if (item.count) item.count->setString(std::to_string(count));
}

void SkillLayer::tapQuickItem(QuickItem& item)
{
    tolv::MainPlayerModel* p = player();
    tolv::ItemInfo* bagItem = p ? p->getBagItemInfoWithItemID(item.itemID) : nullptr;
    if (!bagItem) {
        postTip(item.emptyTip);
        return;
    }
    if (!*item.usable) return; // still cooling
    // Read before useItem, so the cooldown does not depend on what using the item does to its bag
    // entry. Milliseconds become seconds, and a negative time counts as none.
    const float seconds = std::max(0, bagItem->getCDTime()) / 1000.f;
    p->useItem(bagItem);
    if (!item.cover || seconds <= 0) return;
    *item.usable = false;
    bool* usable = item.usable;
    // Stopping the actions also drops a pending callback that frees the item. That is harmless
    // here, because this point is reached only when the item is already usable.
    item.cover->stopAllActions();
    item.cover->setVisible(true);
    // The flag is given back by the last step of the sequence, so the item is locked for exactly
    // as long as the sweep is seen.
    item.cover->runAction(engine::Sequence::create(engine::ProgressFromTo::create(seconds, 100, 0),
                                                   engine::CallFunc::create([usable] { *usable = true; }))
                              .get());
}

// --- turning and tapping

Vec2 SkillLayer::wheelCentre() const
{
    const engine::Size s = Panel_3->getContentSize();
    const Vec2 a = Panel_3->getAnchorPoint();
    // The anchor is converted to world space on each call, so the centre stays right while the
    // panel slides. Panel_3 must exist; onTouchBegan refuses touches without it.
    return Panel_3->convertToWorldSpace({s.width * a.x, s.height * a.y});
}

Vec2 SkillLayer::directionTo(Vec2 world) const
{
    Vec2 d = world - wheelCentre();
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A touch exactly on the centre has no direction, so a fixed one is returned instead of
    // dividing by zero.
    return len > 0 ? Vec2(d.x / len, d.y / len) : Vec2(1, 0);
}

int SkillLayer::slotAt(Vec2 world) const
{
    int hit = 0;
    // The point is taken into the space of Node_1, which turns with the wheel, so the frames' own
    // boxes fit at any rotation. If boxes overlap, the highest slot wins; 0 means none.
    const Vec2 local = Node_1->convertToNodeSpace(world);
    for (int i = 1; i <= kSlots; ++i)
        if (Node* frame = getSlotFrame(i); frame && frame->getBoundingBox().containsPoint(local)) hit = i;
    return hit;
}

bool SkillLayer::onTouchBegan(engine::Touch& touch)
{
    if (!Panel_3 || !Node_1 || !Panel_3->isVisible()) return false;
    if (!Panel_3->getWorldBoundingBox().containsPoint(touch.getLocation())) return false;
    index = slotAt(touch.getLocation());
    beganPoint = touch.getLocation();
    touchBegan = directionTo(beganPoint);
    return true;
}

void SkillLayer::onTouchMoved(engine::Touch& touch)
{
    const float d = clockwiseAngle(touchBegan, directionTo(touch.getLocation()));
    // The turn is measured from where the touch began and added to the resting angle, so errors do
    // not build up from move to move.
    Node_1->setRotation(Rotate + d);
    // All frames are shown during a drag, so that the neighbouring pages come into view; showPage
    // hides the others again on release.
    for (Node* frame : frames_)
        if (frame) frame->setVisible(true);
    const Vec2 off = touch.getLocation() - beganPoint;
    // Beyond the slack the touch is a drag for good: index stays 0 even if the finger comes back,
    // and no skill is used.
    if (std::sqrt(off.x * off.x + off.y * off.y) > kTapSlack) index = 0;
}

void SkillLayer::onTouchEnded(engine::Touch& touch, bool cancelled)
{
    // A cancelled touch settles the wheel like a release but uses no skill.
    if (!cancelled && index) {
        // Tested before showPage turns the wheel, while the frames still lie where the finger sees
        // them. The skill is used only if press and release hit the same slot.
        const int released = slotAt(touch.getLocation());
        if (released == index)
            if (tolv::MainPlayerModel* p = player()) p->clickSkillButton(index);
    }
    index = 0;
    const float d = clockwiseAngle(touchBegan, directionTo(touch.getLocation()));
    showPage(snapRotation(Rotate + d));
}

// --- sliding

void SkillLayer::showSkillShortCut(bool hide)
{
    for (auto [node, home, away] : {std::tuple{Panel_3, panelPos1, panelPos2}, std::tuple{Node_2, nodePos1, nodePos2}}) {
        if (!node) continue;
        // Ends a slide still under way. Without it, the Hide of an earlier slide could make the
        // node vanish after it was called back.
        node->stopAllActions();
        if (hide) {
            node->runAction(engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, away), engine::Hide::create()).get());
        } else {
            // Made visible before the move, so the return is seen, also when an earlier slide
            // ended in Hide.
            node->setVisible(true);
            node->runAction(engine::MoveTo::create(kSlideSeconds, home).get());
        }
    }
}
