/*
 * Runs the hero screen, which is in one of three modes: details of one hero, a chooser of
 * recruited cards for an empty slot, or the handbook of all cards. The mode is read from node
 * visibility, and the handbook and the chooser share one grid of pooled card views. The selected
 * hero's id, 0 for none, decides what the info area and the tabs show, so it must be set before
 * they are updated. Taps send requests to the server, and the listeners redraw what each answer
 * touches. build finds the nodes and listen comes last in it, so handlers meet a finished view.
 */
#include "src/app/views/Hero/HeroView.h"

#include "core/base/Numbers.h"
#include "core/game/AudioManager.h"
#include "core/game/GameEnums.h"
#include "core/game/HeroManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/scene/Director.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/LocalMsgID.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Hero/HeroCardView.h"
#include "src/app/views/Hero/HeroMagicListCellView.h"
#include "src/app/views/Hero/HeroPictures.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/app/views/guide/View_guide.h"

#include <cmath>
#include <cstdio>

using engine::Node;
using Touch = engine::ui::Widget::TouchEventType;

namespace {

constexpr const char* kGuide = "guide_heroRecruit";
constexpr const char* kGuideView = "guide_HeroView";
// Tab numbers index kTabBoxes, kTabNodes and the view's matching arrays, so a new tab must take
// the same place in all of them.
constexpr int kTabLevel = 0, kTabBag = 1, kTabMagic = HeroView::kMagicTab, kTabTrain = 3;
constexpr const char* kTabBoxes[] = {"CheckBox_Level", "CheckBox_Bag", "CheckBox_Magic", "CheckBox_Train"};
constexpr const char* kTabNodes[] = {"Node_HeroLevelInfo", "Node_HeroBagInfo", "Node_HeroMagicInfo",
                                     "Node_HeroTrainInfo"};
constexpr const char* kJobBoxes[] = {"CheckBox_AllJob", "CheckBox_Warrior", "CheckBox_Wizard", "CheckBox_Taoist"};
// Runs parallel to kJobBoxes; 0 stands for all jobs and switches the filter off in fillGrid.
constexpr int kJobOfBox[] = {0, tolv::Job::JOB_WARRIOR, tolv::Job::JOB_WIZARD, tolv::Job::JOB_TAOIST};

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

// Acts on the end of a touch and ignores its other phases. The function is moved into the
// listener, so whatever it captures must live as long as the widget can be touched.
void onTouchEnd(engine::ui::Widget* w, std::function<void()> fn)
{
    if (!w) return;
    w->addTouchEventListener([fn = std::move(fn)](engine::Ref*, Touch type) {
        if (type == Touch::Ended) fn();
    });
}

void show(Node* node, bool visible)
{
    if (node) node->setVisible(visible);
}

void setText(Node* root, const char* name, const std::string& value)
{
    if (auto* label = root ? engine::seekChild<engine::ui::Text>(root, name) : nullptr) label->setString(value);
}

// A bar over a maximum of 0 shows empty.
void setBar(Node* root, const char* name, long long value, long long max)
{
    auto* bar = root ? engine::seekChild<engine::ui::LoadingBar>(root, name) : nullptr;
    // The multiplication is done in double, which avoids integer division and overflow of large
    // values: 30 of 120 gives 25 percent. Values above the maximum are held at 100.
    if (bar) bar->setPercent(max > 0 ? static_cast<float>(std::clamp(value * 100.0 / max, 0.0, 100.0)) : 0.f);
}

std::string range(long long low, long long high, const char* joint)
{
    return std::to_string(low) + joint + std::to_string(high);
}

std::string fraction(long long a, long long b)
{
    return std::to_string(a) + "/" + std::to_string(b);
}

void postTip(const std::string& text)
{
    auto tip = tolv::LM_TipInfo::create();
    tip->setText(text);
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
}

// Rule A: the hero can level up from the stored hero experience.
bool canLevelUp(const tolv::HeroAbility& a, const tolv::MainPlayerModel& p)
{
    // The hero must stay below the player's level, and the stored experience must cover what is
    // left to the next level. With 200 of 500 gathered, 300 stored is enough.
    return a.getLevel() < p.getLevel() && a.getNextExp() - a.getExp() <= p.getHeroExp();
}

// Rule C: the card can be recruited from the bag's stones.
bool canRecruit(const tolv::HeroCardInfo& card, const tolv::MainPlayerModel& p)
{
    // Reaching the needed count exactly is enough; a card that is already recruited fails the
    // first test whatever the bag holds.
    return card.getStatus() == HeroCardStatus::notRecruited &&
           p.getBagItemTotalCnt(card.getStoneItemID()) >= card.getMaxPics();
}

} // namespace

engine::RefPtr<HeroView> HeroView::create(std::optional<int> frameID)
{
    auto view = engine::createNode<HeroView>();
    // Set after init but before the view enters the scene, since build reads it to choose the
    // first page. An empty value opens the level tab.
    if (view) view->nFrameID = frameID;
    return view;
}

bool HeroView::init()
{
    if (!Layer::init()) return false;
    setName("HeroView");
    return true;
}

int HeroView::openedSlotCntAt(int level)
{
    return heroCardSlotsOpenAt(level);
}

int HeroView::getOpenedHeroSlotCnt()
{
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    return p ? openedSlotCntAt(p->getLevel()) : 0;
}

// Answers from the player and the hero manager alone, with no view state, so it does not depend on
// an open hero screen.
bool HeroView::isHaveHeroCanRecruit()
{
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    const tolv::HeroManager* heroes = p ? p->getHeroManager() : nullptr;
    if (!heroes) return false;
    for (const auto& card : heroes->getAllHeroCardPictorialHandbookVec())
        if (canRecruit(*card, *p)) return true;
    return false;
}

bool HeroView::hasNew()
{
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    const tolv::HeroManager* heroes = p ? p->getHeroManager() : nullptr;
    if (!heroes) return false;
    // Compares the filled slots with those the player's level opens: with two heroes onboard and
    // three slots open, a recruited hero still has a place to go.
    const bool slotFree = static_cast<int>(heroes->getOnboardHeroCardMap().size()) < openedSlotCntAt(p->getLevel());
    for (const auto& card : heroes->getAllHeroCardPictorialHandbookVec()) {
        // What counts as news depends on the card's status: an unrecruited card that can be bought
        // with stones, a recruited one that has a free slot, or an onboard one that can gain a
        // level or improve a skill. The first hit ends the search.
        switch (card->getStatus()) {
        case HeroCardStatus::notRecruited:
            if (canRecruit(*card, *p)) return true;
            break;
        case HeroCardStatus::recruited:
            if (slotFree) return true;
            break;
        default: {
            const tolv::HeroAbility* a = heroes->getHeroAbilityWithHeroID(card->getHeroID());
            if (!a) return false;
            if (canLevelUp(*a, *p)) return true;
            const tolv::HeroMagicList* magics = heroes->getHeroMagicListWithHeroID(card->getHeroID());
            if (!magics || !magics->getMagicList()) return false;
            if (skillCanUpgrade(*a, *magics, *p)) return true;
            break;
        }
        }
    }
    return false;
}

// The index counts from 1, and y grows upwards from the bottom of a grid of height h. If there
// were four columns, card 4 would be row 1, column 4 and card 5 row 2, column 1; a remainder of 0
// means the last column.
engine::Vec2 HeroView::cardPosition(int i, float h)
{
    const int row = (i + kColumns - 1) / kColumns;
    const int col = i % kColumns == 0 ? kColumns : i % kColumns;
    return {kLeft + (col - 1) * kColumnStep, h - (row - 1) * kRowHeight - kRowHeight};
}

// There is no stored mode, so the visibility set by setMode is the single source. Details is
// tested first, and handbook is the fallback when neither of the other nodes is visible.
HeroView::Mode HeroView::mode() const
{
    if (detailNode_ && detailNode_->isVisible()) return Mode::details;
    if (chooseTip_ && chooseTip_->isVisible()) return Mode::chooser;
    return Mode::handbook;
}

void HeroView::onEnter()
{
    Layer::onEnter();
    if (!layout_) build();
    View_Guide::onEnter_GuideView(kGuideView);
    NotifyCenter::getInstance()->addObserver(
        this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // Asked last, so that closing here runs onExit over a view that has been entered completely.
    if (!View_Guide::canOpenGamePanel(kGuide)) close();
}

void HeroView::onExit()
{
    unschedule("HeroView.relive");
    // The menu is a child of this view and is removed with its own reference, so it does not come
    // back if the view is entered again.
    closeOperateMenu();
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
    View_Guide::unregisterGuideWidget(kGuide, "btn_hero_upAndPlay");
    View_Guide::onExit_GuideView(kGuideView);
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void HeroView::close()
{
    // Keeps the view alive until the function returns, as removal may drop the last outside
    // reference.
    engine::RefPtr<Node> keep(this);
    removeFromParent();
}

// Builds the view once, in an order the steps depend on: slots before the selection taken from
// them, the selection before the info area, and all nodes before the requested first page.
void HeroView::build()
{
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(heropics::kSheet);
    auto layout = loadCentredLayout(this, kLayout);
    if (!layout) {
        engine::logError("HeroView: layout ", kLayout, " is missing");
        return;
    }
    layout->setPosition(screenCentre());
    layout_ = layout.get();

    auto* closeButton = engine::seekChild<engine::ui::Widget>(layout_, "Button_Close");
    if (closeButton)
        closeButton->addClickEventListener([this](engine::Ref*) {
            playSound("sound/113.mp3");
            close();
        });
    tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    // Kept as a plain pointer for the life of the view. It stays null without a player, which is
    // why its users test it.
    heroManager = p ? p->getHeroManager() : nullptr;
    View_Guide::registerGuideWidget_click(closeButton, kGuide, "btn_hero_close");

    // Finds the slot nodes and buttons that the next calls, and the guide's first slot button,
    // work on.
    setupSlots();
    updateOnboardHeroCardSlotDisplay();
    updateOnboardHeroCardSlotRedDotDisplay();
    View_Guide::registerGuideWidget_click(slots_[0].button, kGuide, "btn_hero_pos");

    detailNode_ = engine::seekChild(layout_, "Node_HeroDetailInfo");
    // Makes mode() report details for the rest of build; the countdown update inside
    // updateHeroAvatarInfo returns early in any other mode.
    show(detailNode_, true);
    for (int t = 0; t < 4; ++t) {
        tabBoxes_[t] = engine::seekChild<engine::ui::CheckBox>(layout_, kTabBoxes[t]);
        tabNodes_[t] = engine::seekChild(layout_, kTabNodes[t]);
        onTouchEnd(tabBoxes_[t], [this, t] { onTab(t); });
    }
    selectTab(kTabLevel);
    // Hides the checkbox when the training module is switched off; the tab's node is handled
    // separately by selectTab.
    show(tabBoxes_[kTabTrain], Model_ModuleSwitch::isOpen(Module_Switch_ID::HERO_TRAINNING));

    noHeroInfo_ = engine::seekChild(layout_, "Node_NoHeroInfo");
    heroInfo_ = engine::seekChild(layout_, "Node_HeroInfo");
    operateButton_ = heroInfo_ ? engine::seekChild<engine::ui::Widget>(heroInfo_, "Button_HeroOperate") : nullptr;
    if (operateButton_) operateButton_->addClickEventListener([this](engine::Ref*) { onHeroOperateButtonClicked(); });
    hookHeroEquipButtons();

    levelTab_ = tabNodes_[kTabLevel];
    const char* upgradeNames[] = {"Button_Upgrade", "Button_QuickUpgrade"};
    // The mode is used three ways: as index into the names, as index into the buttons, and as the
    // value sent in the upgrade request. The constants therefore have to stay 0 and 1, in the
    // order of the names.
    for (int mode : {oneLevelUpgrade, quickLevelUpgrade}) {
        upgradeButtons_[mode] = levelTab_ ? engine::seekChild<engine::ui::Widget>(levelTab_, upgradeNames[mode]) : nullptr;
        if (upgradeButtons_[mode])
            upgradeButtons_[mode]->addClickEventListener([this, mode](engine::Ref*) { onHeroUpgradeButtonClicked(mode); });
    }
    View_Guide::registerGuideWidget_click(upgradeButtons_[quickLevelUpgrade], kGuide, "btn_hero_upgrade_onKey");
    isHeroBagInited = false;
    show(tabNodes_[kTabBag], false);
    show(tabNodes_[kTabMagic], false);
    magicList_ = tabNodes_[kTabMagic] ? engine::seekChild<engine::ui::ListView>(tabNodes_[kTabMagic], "ListView_Magic") : nullptr;
    if (magicList_) {
        magicList_->setScrollBarEnabled(false);
        magicList_->setTouchEnabled(true);
        magicList_->addEventListener([this](engine::Ref*, engine::ui::ListView::EventType type) {
            if (type == engine::ui::ListView::EventType::OnSelectedItemEnd) onHeroMagicListViewCellClicked();
        });
    }
    magicUpgradeNode = engine::seekChild(layout_, "Node_HeroMagicUpgrade");
    show(tabNodes_[kTabTrain], false);

    // Selects the hero in the first occupied slot. With no hero onboard the selection keeps its
    // earlier value and no slot gets the frame.
    for (int i = 0; i < 3; ++i)
        if (slots_[i].heroID) {
            selectedHero_ = slots_[i].heroID;
            putSelectionFrame(i);
            break;
        }
    updateHeroAvatarInfo();
    updateHeroLevelInfo();
    updateMagicRedDotDisplay();

    chooseTip_ = engine::seekChild(layout_, "Sprite_chooseHeroTip");
    handbookText_ = engine::seekChild(layout_, "Panel_HeroPictorialHandbookTextInfo");
    // Hidden before the grid is used, so the screen starts with the details alone.
    show(chooseTip_, false);
    show(handbookText_, false);
    updateCollectionTexts();

    cardDisplay_ = engine::seekChild(layout_, "Node_HeroCardDisplay");
    show(cardDisplay_, false);
    for (int j = 0; j < 4; ++j) {
        jobBoxes_[j] = engine::seekChild<engine::ui::CheckBox>(layout_, kJobBoxes[j]);
        onTouchEnd(jobBoxes_[j], [this, j] { onJobCheckBoxClicked(j); });
    }
    resetJobFilter();
    grid_ = engine::seekChild<engine::ui::ScrollView>(layout_, "ScrollView_HeroCard");
    if (grid_) grid_->setBounceEnabled(false);

    handbookButton_ = engine::seekChild<engine::ui::Widget>(layout_, "Button_PictorialHandbook");
    onTouchEnd(handbookButton_, [this] { onHeroPictorialHandbookClicked(); });
    updateHandbookDot();

    // The timer just redraws the text; the remaining seconds are read from the card at each tick.
    schedule([this](float) { updateHeroReliveCountDownTime(); }, 1.f, "HeroView.relive");

    // Goes through the same functions as a tap, so it needs the grid, job boxes and handbook nodes
    // found above. An empty frame id matches none of these, and the level tab stays.
    if (nFrameID == HeroFrameID::BagInfoFrame)
        onTab(kTabBag);
    else if (nFrameID == HeroFrameID::MagicInfoFrame)
        onTab(kTabMagic);
    else if (nFrameID == HeroFrameID::TraningInfoFrame)
        onTab(kTabTrain);
    else if (nFrameID == HeroFrameID::CardInfoFrame)
        onHeroPictorialHandbookClicked();
    // Kept at the end, so that no message handler can run on nodes that have not been looked up.
    listen();
}

void HeroView::listen()
{
    auto* centre = tolv::MsgCenter::getInstance();
    // Adapts a member function to the listener's signature by dropping the message id. Both this
    // and the member pointer are copied into the listener; onExit removes the listeners by their
    // owner.
    auto net = [&](int id, auto fn) { centre->addNetMsgListener(id, this, [this, fn](int, tolv::MsgObject* m) { (this->*fn)(m); }); };
    auto local = [&](int id, auto fn) {
        centre->addLocalMsgListener(id, this, [this, fn](int, tolv::MsgObject* m) { (this->*fn)(m); });
    };
    centre->addNetMsgListener(NetMsgID::SM_HEROCARDS_INFO, this, [this](int, tolv::MsgObject*) { onHeroCardsInfo(); });
    centre->addNetMsgListener(NetMsgID::SM_HEROCARD_UPDATE, this, [this](int, tolv::MsgObject*) { onHeroCardUpdate(); });
    net(NetMsgID::SM_HERO_ABILITY, &HeroView::onHeroAbility);
    // Four kinds of bag change lead to one full refresh, since dots and skill costs depend on the
    // item count and not on how it changed.
    for (int id : {NetMsgID::SM_BAGITEM_ADD, NetMsgID::SM_BAGITEM_DEL, NetMsgID::SM_ITEM_UPDATE, NetMsgID::SM_ITEM_CHANGE})
        centre->addNetMsgListener(id, this, [this](int, tolv::MsgObject*) { onMainPlayerBagItemChanged(); });
    net(NetMsgID::SM_INTVALUE_CHANGED, &HeroView::onIntValueChanged);
    net(NetMsgID::SM_HERO_MAGICADD, &HeroView::onHeroMagicAdd);
    for (int id : {NetMsgID::SM_HERO_EQUIP_LIST, NetMsgID::SM_HERO_EQUIP_ADD, NetMsgID::SM_HERO_EQUIP_DEL,
                   NetMsgID::SM_HERO_ITEM_UPDATE, NetMsgID::SM_HERO_ITEM_CHANGE})
        centre->addNetMsgListener(id, this, [this](int msgID, tolv::MsgObject* m) { onHeroEquipMessage(msgID, m); });
    centre->addNetMsgListener(NetMsgID::SM_HERO_UPDATE_TRAININGINFO, this,
                              [this](int, tolv::MsgObject*) { onHeroTrainingInfo(); });
    local(LocalMsgID::LM_HERO_BAG_ITEM_ADD, &HeroView::onHeroBagItemChanged);
    local(LocalMsgID::LM_HERO_BAG_ITEM_DEL, &HeroView::onHeroBagItemChanged);
    net(NetMsgID::SM_HERO_MAGICSTATUS, &HeroView::onHeroMagicStatusChanged);
    local(LocalMsgID::LM_HERO_ON_BOARD, &HeroView::onHeroOnboard);
    centre->addLocalMsgListener(LocalMsgID::LM_HERO_REST, this, [this](int, tolv::MsgObject*) { onHeroRest(); });
    centre->addLocalMsgListener(LocalMsgID::LM_HERO_CARD_ADD_ABILITY_CHANGED, this,
                                [this](int, tolv::MsgObject*) { updateBonusText(); });
}

// The card display serves both the handbook and the chooser, so the text beside it is what tells
// the two apart, here and in mode().
void HeroView::setMode(Mode next)
{
    show(detailNode_, next == Mode::details);
    show(cardDisplay_, next != Mode::details);
    show(handbookText_, next == Mode::handbook);
    show(chooseTip_, next == Mode::chooser);
}

void HeroView::selectTab(int tab)
{
    for (int t = 0; t < 4; ++t) {
        if (tabBoxes_[t]) {
            tabBoxes_[t]->setSelected(t == tab, false);
            // The chosen box takes no touches, so a tap cannot clear it and leave no tab selected.
            // resetJobFilter and onJobCheckBoxClicked keep the same rule for the job boxes.
            tabBoxes_[t]->setTouchEnabled(t != tab);
        }
        show(tabNodes_[t], t == tab);
    }
}

void HeroView::onTab(int tab)
{
    // The tab is made visible first, then filled from current data. Listeners may skip a hidden
    // tab because opening it refreshes it here.
    selectTab(tab);
    if (tab == kTabLevel) updateHeroLevelInfo();
    if (tab == kTabBag) showHeroBag();
    if (tab == kTabMagic) updateHeroMagicInfo();
    if (tab == kTabTrain) updateHeroTrainInfo();
    playSound("sound/112.mp3");
}

// Accepts 0 for no hero, which shows the empty info area and the zeroed level tab. The mode is set
// first because the countdown update works in details mode only, and the id before the updates
// that read it.
void HeroView::showHeroDetails(int heroID)
{
    setMode(Mode::details);
    selectTab(kTabLevel);
    selectedHero_ = heroID;
    updateHeroAvatarInfo();
    updateHeroLevelInfo();
    updateMagicRedDotDisplay();
}

// ---- the slots --------------------------------------------------------------

void HeroView::setupSlots()
{
    for (int i = 0; i < 3; ++i) {
        Slot& slot = slots_[i];
        // Slots are indexed from 0 but numbered from 1, as in the layout's node names and in the
        // onboard map's keys.
        slot.slotNum = i + 1;
        slot.node = engine::seekChild(layout_, "Node_CardSlot" + std::to_string(i + 1));
        if (!slot.node) continue;
        slot.button = engine::childOf<engine::ui::Widget>(slot.node, "Button_CardSlot");
        if (auto* unlock = engine::childOf<engine::ui::Text>(slot.node, "Text_UnlockLevel"))
            unlock->setString(std::to_string(HeroCardSlotOpenLevel[i]) + "级解锁");
        if (slot.button) slot.button->addClickEventListener([this, i](engine::Ref*) { onHeroCardSlotButtonClicked(i); });
        // Above the selection frame, which putSelectionFrame adds at order 10, so the frame cannot
        // cover the dot.
        if (Node* dot = engine::childOf(slot.node, "img_hasNew")) dot->setLocalZOrder(100);
    }
}

void HeroView::updateOnboardHeroCardSlotDisplay()
{
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    const int level = p ? p->getLevel() : 0;
    for (int i = 0; i < 3; ++i) {
        Slot& slot = slots_[i];
        if (!slot.node) continue;
        // Worked out again on each call, as are the card and the pictures, so the method can be
        // repeated after any change. The red-dot update and the slot taps use the open flag and
        // hero id it leaves behind and should run after it.
        slot.open = level >= HeroCardSlotOpenLevel[i];
        if (slot.button) slot.button->setTouchEnabled(slot.open);
        show(engine::childOf(slot.node, "Text_UnlockLevel"), !slot.open);
        show(engine::childOf(slot.node, "Image_AddHeroCard"), slot.open);
        auto* quality = engine::childOf<engine::ui::Sprite>(slot.node, "Sprite_HeroQuality");
        auto* avatar = engine::childOf<engine::ui::Sprite>(slot.node, "Sprite_HeroAvatar");
        auto* job = engine::childOf<engine::ui::Sprite>(slot.node, "Sprite_HeroJob");
        const tolv::HeroCardInfo* card = nullptr;
        if (slot.open && heroManager) {
            const auto& onboard = heroManager->getOnboardHeroCardMap();
            // The onboard map is keyed by the slot number as text, so slot index 0 looks up the
            // key 1.
            auto it = onboard.find(std::to_string(slot.slotNum));
            if (it != onboard.end()) card = it->second.get();
        }
        // 0 marks a slot that is locked or empty; a tap on such an open slot leads to the chooser
        // instead of the details.
        slot.heroID = card ? card->getHeroID() : 0;
        for (Node* n : {static_cast<Node*>(quality), static_cast<Node*>(avatar), static_cast<Node*>(job)})
            show(n, card != nullptr);
        if (card) heropics::showCardPictures(*card, quality, avatar, job);
    }
}

// Judges each slot by its state: a locked one has no dot, a filled one shows whether its hero can
// gain a level or improve a skill, and an empty open one whether a recruited hero waits to be
// placed.
void HeroView::updateOnboardHeroCardSlotRedDotDisplay()
{
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    if (!p || !heroManager) return;
    for (Slot& slot : slots_) {
        Node* dot = slot.node ? engine::childOf(slot.node, "img_hasNew") : nullptr;
        if (!slot.open) {
            show(dot, false);
        } else if (slot.heroID) {
            const tolv::HeroAbility* a = heroManager->getHeroAbilityWithHeroID(slot.heroID);
            if (!a) return;
            // Tested first because it needs no skill list; a hero that can level up gets its dot
            // whatever its skills are.
            if (canLevelUp(*a, *p)) {
                show(dot, true);
                continue;
            }
            const tolv::HeroMagicList* magics = heroManager->getHeroMagicListWithHeroID(slot.heroID);
            if (!magics) return;
            show(dot, skillCanUpgrade(*a, *magics, *p));
        } else {
            bool waiting = false;
            for (const tolv::HeroCardInfo* card : heroManager->getRecruitedHeroCardVec())
                waiting = waiting || card->getStatus() == HeroCardStatus::recruited;
            show(dot, waiting);
        }
    }
}

void HeroView::putSelectionFrame(int slotIndex)
{
    Node* target = slots_[slotIndex].node;
    // A slot that already has the frame is left alone, so its animation does not start over.
    // Otherwise the frame is taken off the other slots first, which keeps it on one slot at a
    // time.
    if (!target || target->getChildByTag(kSelectionTag)) return;
    for (Slot& slot : slots_)
        if (slot.node)
            if (Node* frame = slot.node->getChildByTag(kSelectionTag)) slot.node->removeChild(frame);
    if (auto frame = createTimeline_repeatePlay(kSelectionFrame)) target->addChild(frame.get(), 10, kSelectionTag);
}

void HeroView::onHeroCardSlotButtonClicked(int slotIndex)
{
    playSound("sound/104.mp3");
    putSelectionFrame(slotIndex);
    const Slot& slot = slots_[slotIndex];
    if (slot.heroID) {
        // A second tap on the hero already shown changes nothing, which keeps the open tab;
        // showHeroDetails would go back to the level tab.
        if (slot.heroID == selectedHero_ && mode() == Mode::details) return;
        showHeroDetails(slot.heroID);
        return;
    }
    // Must be set before the grid is filled, as fillGrid hands it to each card view as the slot
    // the hero would go to.
    curChooseHeroOnboardIndex = slot.slotNum;
    setMode(Mode::chooser);
    // Filled with job 0 directly, and the boxes are then reset to match. Resetting them changes
    // their look but does not refill the grid.
    showRecruitedHeroCards(0);
    if (grid_) grid_->jumpToTop();
    resetJobFilter();
}

// ---- the card grid ------------------------------------------------------------

void HeroView::resetJobFilter()
{
    for (int j = 0; j < 4; ++j)
        if (jobBoxes_[j]) {
            jobBoxes_[j]->setSelected(j == 0, false);
            jobBoxes_[j]->setTouchEnabled(j != 0);
        }
}

// Tests the first three boxes and takes the fourth when none of them is selected, which is enough
// because one box is selected at a time.
int HeroView::filterJob() const
{
    for (int j = 0; j < 3; ++j)
        if (jobBoxes_[j] && jobBoxes_[j]->isSelected()) return kJobOfBox[j];
    return kJobOfBox[3];
}

void HeroView::onJobCheckBoxClicked(int index)
{
    for (int j = 0; j < 4; ++j)
        if (jobBoxes_[j]) {
            jobBoxes_[j]->setSelected(j == index, false);
            jobBoxes_[j]->setTouchEnabled(j != index);
        }
    // The same boxes filter both card lists, so the mode decides which one is refilled. The grid
    // then jumps to the top, since the old scroll position belonged to a list of another length.
    if (mode() == Mode::handbook) showHeroPictorialHandbook(kJobOfBox[index]);
    if (mode() == Mode::chooser) showRecruitedHeroCards(kJobOfBox[index]);
    if (grid_) grid_->jumpToTop();
    playSound("sound/112.mp3");
}

void HeroView::onHeroPictorialHandbookClicked()
{
    playSound("sound/104.mp3");
    if (mode() == Mode::handbook) return;
    setMode(Mode::handbook);
    resetJobFilter();
    // Shows the cards the manager already has and then asks the server for the list. The answer
    // reaches onHeroCardsInfo, which fills the grid again if the handbook is still open.
    showHeroPictorialHandbook(0);
    if (grid_) grid_->jumpToTop();
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_REQ_HEROCARDLIST, nullptr);
}

void HeroView::showHeroPictorialHandbook(int jobID)
{
    fillGrid(jobID, true);
}

void HeroView::showRecruitedHeroCards(int jobID)
{
    fillGrid(jobID, false);
    // The pool's first view shows the first card of the list, and its button is the one the guide
    // points to.
    if (!heroCardViewTable.empty())
        View_Guide::registerGuideWidget_click(heroCardViewTable.front()->recruitButton(), kGuide, "btn_hero_upAndPlay");
}

// Reuses the pooled card views for either list: hides them all, sets up one for each card that
// passes the filter, and leaves the rest hidden. Views are added when the list outgrows the pool
// and are not removed when it shrinks.
void HeroView::fillGrid(int jobID, bool handbook)
{
    if (!grid_ || !heroManager) return;
    for (auto& view : heroCardViewTable) view->setVisible(false);
    std::vector<tolv::HeroCardInfo*> cards;
    if (handbook)
        for (const auto& card : heroManager->getAllHeroCardPictorialHandbookVec()) cards.push_back(card.get());
    else
        cards = heroManager->getRecruitedHeroCardVec();
    // Works on a local vector of pointers, so the filter does not change the manager's own lists.
    std::erase_if(cards, [&](const tolv::HeroCardInfo* c) { return jobID != 0 && c->getJob() != jobID; });
    const int n = static_cast<int>(cards.size());
    // Rounds up, so a partly filled last row gets its full height. If there were four columns,
    // nine cards would take (9 + 3) / 4 = 3 rows.
    const int rows = (n + kColumns - 1) / kColumns;
    // Never lower than the visible area. Positions are measured down from this height, so a short
    // list still begins at the top.
    const float h = std::max(rows * kRowHeight, grid_->getContentSize().height);
    grid_->setInnerContainerSize({grid_->getContentSize().width, h});
    while (static_cast<int>(heroCardViewTable.size()) < n) {
        auto view = HeroCardView::create();
        grid_->addChild(view.get());
        heroCardViewTable.push_back(view);
    }
    // Counts from 1 because cardPosition does; the vectors are read at i - 1.
    for (int i = 1; i <= n; ++i) {
        HeroCardView* view = heroCardViewTable[std::size_t(i - 1)].get();
        tolv::HeroCardInfo* card = cards[std::size_t(i - 1)];
        view->setVisible(true);
        if (handbook)
            view->showPictorialHandbookInfo();
        else
            view->showOnboardInfo();
        // The page kind, card, countdown and slot index are all set before updateHeroCardDisplay.
        // A pooled view may still hold those of another card, so each fill has to set them again.
        view->setHeroCardInfo(card);
        // The handbook passes 0, so a countdown left from an earlier use as a chooser card does
        // not stay.
        view->setReliveCountDownTime(handbook ? 0 : card->getWaitReliveSec());
        if (!handbook) view->setOnboardIndex(curChooseHeroOnboardIndex);
        view->updateHeroCardDisplay();
        view->setPosition(cardPosition(i, h));
    }
}

void HeroView::updateCollectionTexts()
{
    if (!layout_ || !heroManager) return;
    if (auto* done = engine::seekChild<engine::ui::Text>(layout_, "Text_Completeness")) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%d/%d", heroManager->getRecruitedHeroCardCntWithJobID(0),
                      heroManager->getHeroCardCntWithJobID(0));
        done->setString(buffer);
    }
    updateBonusText();
}

void HeroView::updateBonusText()
{
    if (!layout_ || !heroManager) return;
    if (auto* bonus = engine::seekChild<engine::ui::Text>(layout_, "Text_AttributeAddition"))
        bonus->setString(std::to_string(heroManager->getHeroCardAddAbility()) + "%");
}

void HeroView::updateHandbookDot()
{
    // The dot tells whether any card in the handbook can be recruited with the stones in the bag,
    // so it is refreshed on bag changes.
    if (handbookButton_) show(engine::childOf(handbookButton_, "img_hasNew"), isHaveHeroCanRecruit());
}

// ---- the hero info area ---------------------------------------------------------

int HeroView::clothID(int showDress, int sex)
{
    // A worn dress wins; 0 means none, and the default then depends on the sex. A male hero
    // without a dress gets 8000, which the caller turns into equip8000.png. The result is
    // therefore not 0 for an undressed hero, and the cloth sprite stays visible.
    if (showDress != 0) return showDress;
    return sex == tolv::Sex::MALE ? 8000 : 9000;
}

const tolv::HeroAbility* HeroView::selectedAbility() const
{
    // Null both when no hero is selected and when the selected hero's values are not there;
    // callers treat the two alike.
    return heroManager && selectedHero_ ? heroManager->getHeroAbilityWithHeroID(selectedHero_) : nullptr;
}

bool HeroView::levelTabShown() const
{
    // Lets the listeners skip work on a hidden tab. The mode is tested as well, because the tab's
    // own flag stays set while its parent, the detail node, is hidden.
    return mode() == Mode::details && selectedHero_ && levelTab_ && levelTab_->isVisible();
}

void HeroView::updateHeroAvatarInfo()
{
    const tolv::HeroCardInfo* card =
        heroManager && selectedHero_ ? heroManager->getHeroCardInfoWithHeroID(selectedHero_) : nullptr;
    // Exactly one of the two areas is shown, depending on whether the selected hero has a card.
    show(noHeroInfo_, card == nullptr);
    show(heroInfo_, card != nullptr);
    if (!card || !heroInfo_) return;
    if (auto* quality = engine::seekChild<engine::ui::ImageView>(heroInfo_, "Image_HeroQuality"))
        quality->loadTexture("hero_dengji_" + std::to_string(card->getQuality()) + ".png",
                             engine::ui::TextureResType::Plist);
    heropics::showHeroName(engine::seekChild<engine::ui::Text>(heroInfo_, "Text_HeroName"), *card);
    if (const char* name = PlayerCareer(card->getJob())) setText(heroInfo_, "Text_HeroJob", name);
    updateHeroReliveCountDownTime();
    updateHeroEquipSlots();
    const tolv::HeroAbility* a = selectedAbility();
    // The card and the ability are separate records. Without the ability, the name, job and
    // equipment slots are already drawn and the figure keeps its earlier look until onHeroAbility
    // calls again.
    if (!a) return;
    const int sex = tolv::clampInt(a->getSex());
    // Shows one layer of the figure. An id of 0 hides the sprite and leaves its frame alone, so no
    // frame with number 0 is asked for.
    auto frame = [&](const char* sprite, long long id, const char* pattern) {
        auto* node = engine::seekChild<engine::ui::Sprite>(heroInfo_, sprite);
        if (!node) return;
        node->setVisible(id != 0);
        char name[48];
        std::snprintf(name, sizeof name, pattern, static_cast<int>(id));
        if (id != 0) node->setSpriteFrame(name);
    };
    frame("Sprite_HeroCloth", clothID(tolv::clampInt(a->getShowDress()), sex), "equip%d.png");
    frame("Sprite_HeroWeapon", a->getShowWeapon(), "equip%d.png");
    frame("Sprite_HeroWing", a->getShowWing(), "equip%d.png");
    frame("Sprite_HeroHair", sex == tolv::Sex::MALE ? 1 : 2, "hair%d.png");
}

void HeroView::updateHeroReliveCountDownTime()
{
    // Called by the timer and by updateHeroAvatarInfo. Away from the details it does nothing, and
    // showHeroDetails brings the text up to date on return.
    if (mode() != Mode::details || !heroInfo_ || !heroManager) return;
    const tolv::HeroCardInfo* card = selectedHero_ ? heroManager->getHeroCardInfoWithHeroID(selectedHero_) : nullptr;
    if (!card) return;
    const int s = card->getWaitReliveSec();
    Node* waiting = engine::seekChild(heroInfo_, "Node_WaitForReliveInfo");
    // The waiting and alive areas swap at 0 seconds, so a relived hero changes over at the next
    // tick even without a message.
    show(waiting, s > 0);
    show(engine::seekChild(heroInfo_, "Node_AliveInfo"), s <= 0);
    if (s > 0) setText(waiting, "Text_ReliveCountDownTime", HeroCardView::countDownText(s));
}

void HeroView::updateHeroLevelInfo()
{
    if (!levelTab_) return;
    const tolv::HeroAbility* a = selectedAbility();
    if (!a) {
        // No hero, or its values have not come: the empty tab.
        setText(levelTab_, "Text_Level", "0");
        for (const char* bar : {"LoadingBar_HP", "LoadingBar_MP", "LoadingBar_HeroExp"}) setBar(levelTab_, bar, 0, 0);
        for (const char* t : {"Text_HP", "Text_MP", "Text_HeroExp"}) setText(levelTab_, t, "0/0");
        for (const char* t : {"Text_DC", "Text_MC", "Text_SC", "Text_AC", "Text_MAC"}) setText(levelTab_, t, "0~0");
        for (const char* t : {"Text_Nicety", "Text_Dodge", "Text_Luck", "Text_Curse"}) setText(levelTab_, t, "0");
        // With no values there is no recognition id to send, so both upgrade buttons are switched
        // off.
        for (auto* button : upgradeButtons_)
            if (button) button->setEnabled(false);
        return;
    }
    setText(levelTab_, "Text_Level", std::to_string(a->getLevel()));
    updateHeroHPMP();
    setText(levelTab_, "Text_DC", range(a->getDC(), a->getMaxDC(), "~"));
    setText(levelTab_, "Text_MC", range(a->getMC(), a->getMaxMC(), "~"));
    setText(levelTab_, "Text_SC", range(a->getSC(), a->getMaxSC(), "~"));
    setText(levelTab_, "Text_AC", range(a->getAC(), a->getMaxAC(), "~"));
    setText(levelTab_, "Text_MAC", range(a->getMAC(), a->getMaxMAC(), "~"));
    setText(levelTab_, "Text_Nicety", std::to_string(a->getNicety()));
    setText(levelTab_, "Text_Dodge", std::to_string(a->getQuick()));
    const long long luck = a->getLuck();
    // One signed number feeds two labels: a luck of 3 shows luck 3 and curse 0, while -3 shows
    // luck 0 and curse 3.
    setText(levelTab_, "Text_Luck", std::to_string(luck >= 0 ? luck : 0));
    setText(levelTab_, "Text_Curse", std::to_string(luck >= 0 ? 0 : -luck));
    updateHeroExpInfo();
}

void HeroView::updateHeroHPMP()
{
    const tolv::HeroAbility* a = selectedAbility();
    if (!a || !levelTab_) return;
    setBar(levelTab_, "LoadingBar_HP", a->getHP(), a->getMaxHP());
    setText(levelTab_, "Text_HP", fraction(a->getHP(), a->getMaxHP()));
    setBar(levelTab_, "LoadingBar_MP", a->getMP(), a->getMaxMP());
    setText(levelTab_, "Text_MP", fraction(a->getMP(), a->getMaxMP()));
}

void HeroView::updateHeroExpInfo()
{
    const tolv::HeroAbility* a = selectedAbility();
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    if (!a || !p || !levelTab_) return;
    const long long e = p->getHeroExp(), n = a->getNextExp();
    const bool enough = n <= e;
    // With enough stored experience the bar is set to 1 of 1, which is full even if the need is 0.
    // With 300 stored and 1200 needed it stands at 25 percent, and the text still shows the real
    // numbers.
    setBar(levelTab_, "LoadingBar_HeroExp", enough ? 1 : e, enough ? 1 : n);
    setText(levelTab_, "Text_HeroExp", fraction(e, n));
    for (auto* button : upgradeButtons_)
        if (button) button->setEnabled(enough);
}

void HeroView::onHeroUpgradeButtonClicked(int upgradeMode)
{
    const tolv::HeroAbility* a = selectedAbility();
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    if (!a || !p) return;
    // A hero may not pass the player's level, so at equal levels the tap gives a tip and sends
    // nothing.
    if (p->getLevel() <= a->getLevel()) {
        postTip(kLevelCapTip);
        return;
    }
    playSound("sound/104.mp3");
    auto request = tolv::CM_HeroReqUpgrade::create();
    request->setUpgradeMode(upgradeMode);
    request->setHeroID(selectedHero_);
    request->setHeroRecogID(a->getHeroRecogID());
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_HERO_REQ_UPGRADE, request.get());
    // Plays as soon as the request is sent, without waiting for the answer; the shown values
    // change when the new ability arrives. The effect is placed on the experience bar if there is
    // one. levelTab_ cannot be null here, since the button was found inside it.
    if (auto effect = createTimeline_autoRmoveSelf("csb/Animation/yingxiongshenji/yingxiongshenji_baodian.csb")) {
        if (Node* bar = engine::seekChild(levelTab_, "LoadingBar_HeroExp")) effect->setPosition(bar->getPosition());
        levelTab_->addChild(effect.get());
    }
}

void HeroView::onHeroOperateButtonClicked()
{
    // A second call while the menu is open closes it, so two menus cannot be stacked.
    if (operateMenu_) {
        closeOperateMenu();
        return;
    }
    if (!operateButton_) return;
    playSound("sound/104.mp3");
    // A transparent layer over the visible screen holds the menu. It swallows touches, so a tap
    // beside the entries closes the menu and does not reach what lies below.
    auto blocker = engine::ui::Layout::create();
    blocker->setContentSize(engine::Director::getInstance()->getVisibleSize());
    blocker->setPosition(convertToNodeSpace(engine::Director::getInstance()->getVisibleOrigin()));
    blocker->setTouchEnabled(true);
    blocker->setSwallowTouches(true);
    blocker->addClickEventListener([this](engine::Ref*) { closeOperateMenu(); });
    addChild(blocker.get(), 100);
    operateMenu_ = blocker;
    // The button and the menu have different parents, so the position goes through world space
    // before the copies are placed above it.
    const engine::Vec2 at = blocker->convertToNodeSpace(
        operateButton_->getParent()->convertToWorldSpace(operateButton_->getPosition()));
    const float step = operateButton_->getContentSize().height;
    // Read when the menu opens: it decides whether relive is enabled, and that stays fixed until
    // the menu is opened again.
    const tolv::HeroCardInfo* card = heroManager && selectedHero_ ? heroManager->getHeroCardInfoWithHeroID(selectedHero_) : nullptr;
    struct Entry {
        const char* title;
        float up;
        bool enabled;
        std::function<void()> act;
    };
    const Entry entries[] = {
        {"休 息", step, true,
         [this] {
             playSound("sound/104.mp3");
             // Looked up again at the tap, because the card may have changed or gone while the
             // menu was open.
             const tolv::HeroCardInfo* c = heroManager && selectedHero_ ? heroManager->getHeroCardInfoWithHeroID(selectedHero_) : nullptr;
             if (!c) return;
             auto request = tolv::CM_HeroCardChangeStatus::create();
             request->setHeroID(c->getHeroID());
             // Resting sets the card back to recruited, which takes the hero off its slot; the
             // other fields send the card's present values along.
             request->setStatus(HeroCardStatus::recruited);
             request->setCurPics(c->getCurPics());
             request->setLevel(c->getLevel());
             request->setReadyIdx(c->getWaitReliveSec());
             tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_HEROCARD_CHGSTATUS, request.get());
             closeOperateMenu();
         }},
        {"复 活", 2 * step, card && card->getWaitReliveSec() > 0,
         [this] {
             playSound("sound/104.mp3");
             auto request = tolv::CM_HeroRelive::create();
             request->setHeroID(selectedHero_);
             tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_HERO_RELIVE, request.get());
             closeOperateMenu();
         }},
    };
    for (const Entry& e : entries) {
        // The entries are clones of the operate button, so they share its look; title, place and
        // state are set anew. A clone that is not a button is skipped.
        auto copy = engine::RefPtr<engine::ui::Button>(dynamic_cast<engine::ui::Button*>(operateButton_->clone().get()));
        if (!copy) continue;
        // The entry one step up is rest and the other relive; the offset doubles as the key, so a
        // change of offsets must keep this test true for rest.
        copy->setName(e.up == step ? "Button_Rest" : "Button_Relive");
        copy->setTitleText(e.title);
        copy->setPosition({at.x, at.y + e.up});
        copy->setEnabled(e.enabled);
        // Copies the function, because the entries array is gone by the time the button is tapped.
        copy->addClickEventListener([act = e.act](engine::Ref*) { act(); });
        blocker->addChild(copy.get());
    }
}

void HeroView::closeOperateMenu()
{
    if (!operateMenu_) return;
    // Takes the reference out of the member first, so the menu counts as closed during the removal
    // and its node lives until this function ends. That matters because the call can come from a
    // click on the menu itself.
    engine::RefPtr<Node> menu = std::move(operateMenu_);
    menu->removeFromParent();
}

// ---- listeners ----------------------------------------------------------------

void HeroView::onHeroCardsInfo()
{
    // The chooser stays as it is: the handbook's answer may come after a slot was tapped.
    if (mode() != Mode::handbook) return;
    resetJobFilter();
    showHeroPictorialHandbook(0);
}

void HeroView::onHeroCardUpdate()
{
    updateCollectionTexts();
    // Refills with the job that is selected, so an update does not throw away the player's filter
    // or scroll position.
    if (mode() == Mode::handbook) showHeroPictorialHandbook(filterJob());
    if (mode() == Mode::chooser) showRecruitedHeroCards(filterJob());
    updateOnboardHeroCardSlotDisplay();
}

void HeroView::onHeroAbility(tolv::MsgObject* msg)
{
    // Done for any hero's message, since the dots cover all slots; what follows is for the
    // selected hero alone.
    updateOnboardHeroCardSlotRedDotDisplay();
    auto* m = tolv::msgCast<tolv::SM_HeroAbility>(msg);
    if (!m || mode() != Mode::details || !selectedHero_ || m->getAbility().getHeroID() != selectedHero_) return;
    updateHeroAvatarInfo();
    // The tab is redrawn only if visible, as onTab fills it anyway when it is opened.
    if (levelTabShown()) updateHeroLevelInfo();
    passAbilityToMagicTab();
    updateMagicRedDotDisplay();
}

void HeroView::onMainPlayerBagItemChanged()
{
    updateOnboardHeroCardSlotRedDotDisplay();
    updateHandbookDot();
    if (mode() != Mode::details) return;
    // The skill dot sits on the tab itself and is refreshed even when the skill tab is closed,
    // while the list is redrawn only when shown.
    updateMagicRedDotDisplay();
    if (magicTabShown()) updateHeroMagicInfo();
}

void HeroView::onIntValueChanged(tolv::MsgObject* msg)
{
    auto* m = tolv::msgCast<tolv::SM_IntValueChanged>(msg);
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    if (!m || !p || m->getObjID() != p->getObjID()) return;
    if (m->getType() != IntValueType::INTVALUE_LEVEL) updateOnboardHeroCardSlotRedDotDisplay();
    // Stored hero experience affects just the experience bar and the upgrade buttons, so the rest
    // of the tab is left alone.
    if (m->getType() == IntValueType::INTVALUE_STORE_HEROEXP && levelTabShown()) updateHeroExpInfo();
}

void HeroView::onHeroOnboard(tolv::MsgObject* msg)
{
    updateOnboardHeroCardSlotRedDotDisplay();
    auto* m = tolv::msgCast<tolv::LM_HeroInfo>(msg);
    // Putting a hero onboard from the chooser or handbook leads to its details. If details are
    // already open, the hero shown there stays.
    if (m && mode() != Mode::details) showHeroDetails(m->getHeroID());
}

void HeroView::onHeroRest()
{
    updateOnboardHeroCardSlotRedDotDisplay();
    // Clears the selection, so the details show the empty state rather than a hero that has left
    // its slot.
    if (mode() == Mode::details) showHeroDetails(0);
}
