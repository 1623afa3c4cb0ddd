/*
 * Shows the called hero on the in-game screen and turns taps into requests to call another hero or
 * to change the mode. Messages and a one-second timer drive the drawing: redraw refills the strip
 * from the hero manager, while the HP and countdown updates touch just the visible panels. Whether
 * a list is open is not stored but read back from node visibility, so code that shows or hides a
 * panel or a mode button also changes that state. Taps do not alter hero data; its changes arrive
 * through the listeners that onEnter adds and onExit drops.
 */
#include "src/app/views/Hero/HeroSwapView.h"

#include "core/game/HeroManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Hero/HeroCardView.h"
#include "src/app/views/Hero/HeroPictures.h"

#include <algorithm>

namespace {
const ModuleRegistry::Registrar kModule("app/views/Hero/HeroSwapView", [] {});
constexpr const char* kTimerKey = "HeroSwapView.relive";

void show(engine::Node* node, bool visible)
{
    if (node) node->setVisible(visible);
}
} // namespace

engine::RefPtr<HeroSwapView> HeroSwapView::create()
{
    return engine::createNode<HeroSwapView>();
}

bool HeroSwapView::init()
{
    if (!Node::init()) return false;
    setName("HeroSwapView");
    return true;
}

// Null while there is no main player. The callers fetch it afresh instead of keeping it, so they
// test it each time.
tolv::HeroManager* HeroSwapView::heroes() const
{
    tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    return p ? p->getHeroManager() : nullptr;
}

void HeroSwapView::onEnter()
{
    Node::onEnter();
    // The layout is built once and kept, but the listeners and the timer are set up on each entry
    // because onExit drops them.
    if (!layout_) build();
    auto* centre = tolv::MsgCenter::getInstance();
    centre->addNetMsgListener(NetMsgID::SM_HEROCARD_UPDATE, this, [this](int, tolv::MsgObject*) {
        // A hidden strip skips card updates; the selected-hero message below is what brings it
        // back.
        if (isVisible()) redraw();
    });
    centre->addNetMsgListener(NetMsgID::SM_INTVALUE_CHANGED, this, [this](int, tolv::MsgObject* msg) {
        auto* m = tolv::msgCast<tolv::SM_IntValueChanged>(msg);
        const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
        // Not tied to visibility, since this redraw has to reveal a hidden strip when a hero is
        // called. Messages about other objects or other values are passed over.
        if (m && p && m->getObjID() == p->getObjID() && m->getType() == IntValueType::INTVALUE_SELECTED_HEROID) redraw();
    });
    centre->addLocalMsgListener(LocalMsgID::LM_HERO_HPMP_CHANGED, this, [this](int, tolv::MsgObject*) { updateHP(); });
    centre->addLocalMsgListener(LocalMsgID::LM_HERO_MODE_CHANGED, this, [this](int, tolv::MsgObject*) { collapseModes(); });
    schedule([this](float) { tickCountDown(); }, 1.f, kTimerKey);
    // Watches touches elsewhere without taking them: an open list closes.
    outside_ = engine::EventListenerTouchOneByOne::create();
    outside_->onTouchBegan = [this](engine::Touch&) {
        if (isVisible() && (listOpen() || modesOpen())) {
            closeList();
            collapseModes();
        }
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(outside_.get(), this);
    // Messages sent while the node was off the scene did not reach it, so the strip is drawn once
    // from the current state.
    redraw();
}

void HeroSwapView::onExit()
{
    unschedule(kTimerKey);
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
    if (outside_) engine::Director::getInstance()->getEventDispatcher().removeEventListener(outside_.get());
    outside_ = nullptr;
    Node::onExit();
}

void HeroSwapView::build()
{
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(heropics::kSheet);
    auto layout = engine::LayoutLoader::createNode(kLayout);
    if (!layout) {
        engine::logError("HeroSwapView: layout ", kLayout, " is missing");
        return;
    }
    // The child list keeps the layout alive; layout_ and the node pointers found below it are
    // plain pointers that rely on this.
    addChild(layout.get());
    layout_ = layout.get();
    for (int i = 0; i < 3; ++i) {
        panels_[std::size_t(i)].node = engine::childOf(layout_, "Panel_Hero" + std::to_string(i + 1));
        auto* button = panels_[std::size_t(i)].node ? engine::childOf<engine::ui::Widget>(panels_[std::size_t(i)].node, "Button_Hero") : nullptr;
        if (!button) continue;
        // Panel 0 is the called hero and toggles the list; panels 1 and 2 are the heroes that can
        // replace it.
        button->addClickEventListener([this, i](engine::Ref*) {
            if (i == 0)
                onCalledHeroTapped();
            else
                onAlternativeTapped(i);
        });
    }
    noAlternative_ = engine::childOf(layout_, "Node_NoAlternativeHero");
    modeNode_ = engine::childOf(layout_, "Node_HeroMode");
    for (std::size_t i = 0; i < kModes.size(); ++i) {
        const int mode = kModes[i];
        modeButtons_[i] = modeNode_ ? engine::childOf<engine::ui::Widget>(modeNode_, "Button_HeroMode" + std::to_string(mode)) : nullptr;
        if (!modeButtons_[i]) continue;
        // Saved before a button is moved: collapseModes and onModeTapped later put buttons on one
        // another's places, so the layout's own positions could not be read back then.
        modePlaces_[i] = modeButtons_[i]->getPosition();
        modeButtons_[i]->addClickEventListener([this, mode](engine::Ref*) { onModeTapped(mode); });
    }
}

// The note that there is no other hero counts as an open list too, so a second tap on the portrait
// or a touch elsewhere closes it like the panels.
bool HeroSwapView::listOpen() const
{
    return (panels_[1].node && panels_[1].node->isVisible()) || (panels_[2].node && panels_[2].node->isVisible()) ||
           (noAlternative_ && noAlternative_->isVisible());
}

void HeroSwapView::closeList()
{
    show(panels_[1].node, false);
    show(panels_[2].node, false);
    show(noAlternative_, false);
    show(modeNode_, true);
}

void HeroSwapView::redraw()
{
    const tolv::HeroManager* manager = heroes();
    const int called = manager ? manager->getCurCalledHeroID() : 0;
    // called is nonzero only when there is a manager, so the card lookup cannot go through a null
    // one. Zeroing the ids makes taps and timer ticks skip the panels while the strip is hidden.
    if (!layout_ || !called || !manager->getHeroCardInfoWithHeroID(called)) {
        for (Panel& p : panels_) p.heroID = 0;
        show(panels_[1].node, false);
        show(panels_[2].node, false);
        show(noAlternative_, false);
        setVisible(false);
        return;
    }
    setVisible(true);
    // Shown first, then hidden again by fillAlternatives if the list is still open, so the mode
    // buttons and the list do not appear together.
    show(modeNode_, true);
    collapseModes();
    // Has to come before fillAlternatives, which leaves out the hero whose id is in panel 0.
    fillPanel(panels_[0], called);
    if (listOpen()) fillAlternatives();
}

void HeroSwapView::fillPanel(Panel& panel, int heroID)
{
    // Stored before the checks, so the panel's id is the requested hero even when its node or card
    // is missing.
    panel.heroID = heroID;
    const tolv::HeroManager* manager = heroes();
    const tolv::HeroCardInfo* card = manager ? manager->getHeroCardInfoWithHeroID(heroID) : nullptr;
    if (!panel.node || !card) return;
    heropics::showCardPictures(*card, engine::childOf<engine::ui::Sprite>(panel.node, "Sprite_HeroQuality"),
                               engine::childOf<engine::ui::Sprite>(panel.node, "Sprite_HeroAvatar"),
                               engine::childOf<engine::ui::Sprite>(panel.node, "Sprite_HeroJob"));
    if (auto* level = engine::childOf<engine::ui::Text>(panel.node, "Text_HeroLevel"))
        level->setString(std::to_string(card->getLevel()) + "级");
    show(engine::childOf(panel.node, "Node_WaitForReliveInfo"), card->getWaitReliveSec() > 0);
    if (auto* bar = engine::childOf<engine::ui::LoadingBar>(panel.node, "LoadingBar_HP")) {
        const tolv::HeroAbility* a = manager->getHeroAbilityWithHeroID(heroID);
        // The float factor comes before the division, so 50 of 200 gives 25 and not 0. Missing
        // values or a maximum of 0 draw an empty bar.
        bar->setPercent(a && a->getMaxHP() > 0 ? std::clamp(a->getHP() * 100.f / a->getMaxHP(), 0.f, 100.f) : 0.f);
    }
}

// The other onboard heroes in slot order, at most two.
void HeroSwapView::fillAlternatives()
{
    show(panels_[1].node, false);
    show(panels_[2].node, false);
    show(noAlternative_, false);
    // The next panel to fill. It ends at 1 when no other hero is onboard, which shows the note
    // instead, and the test against 2 keeps it inside the array.
    std::size_t next = 1;
    if (const tolv::HeroManager* manager = heroes())
        for (const auto& [slot, card] : manager->getOnboardHeroCardMap()) {
            if (card->getHeroID() == panels_[0].heroID || next > 2) continue;
            fillPanel(panels_[next], card->getHeroID());
            show(panels_[next].node, true);
            ++next;
        }
    show(noAlternative_, next == 1);
    show(modeNode_, false);
}

void HeroSwapView::onCalledHeroTapped()
{
    if (!panels_[0].heroID) return;
    if (listOpen())
        closeList();
    else
        fillAlternatives();
}

void HeroSwapView::onAlternativeTapped(int index)
{
    const Panel& panel = panels_[std::size_t(index)];
    const tolv::HeroManager* manager = heroes();
    const tolv::HeroCardInfo* card = manager && panel.heroID ? manager->getHeroCardInfoWithHeroID(panel.heroID) : nullptr;
    // A hero still waiting to relive cannot be called; its tap sends nothing and leaves the list
    // open.
    if (!card || card->getWaitReliveSec() > 0) return;
    auto request = tolv::CM_HeroRecall::create();
    request->setHeroID(panel.heroID);
    // The portrait is left alone here; it changes in redraw, once the manager reports another
    // called hero.
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_HERO_RECALL, request.get());
    show(panels_[1].node, false);
    show(panels_[2].node, false);
}

// Leaves just the current mode's button visible and moves it to the first place. With mode 2
// current, the button of mode 2 stands where the layout had that of mode 1. A mode without a
// button, such as 0, hides all three.
void HeroSwapView::collapseModes()
{
    const tolv::HeroManager* manager = heroes();
    const int mode = manager ? manager->getCurCalledHeroMode() : 0;
    for (std::size_t i = 0; i < kModes.size(); ++i) {
        if (!modeButtons_[i]) continue;
        modeButtons_[i]->setVisible(kModes[i] == mode);
        if (kModes[i] == mode) modeButtons_[i]->setPosition(modePlaces_[0]);
    }
}

bool HeroSwapView::modesOpen() const
{
    // Collapsed buttons leave at most one visible, so two or more mean the choice is spread out.
    return std::count_if(modeButtons_.begin(), modeButtons_.end(), [](auto* b) { return b && b->isVisible(); }) > 1;
}

// The first tap spreads the buttons and the second picks one. Picking sends a request and
// collapses to the mode the manager still holds; LM_HERO_MODE_CHANGED collapses again later, with
// the mode it then reports.
void HeroSwapView::onModeTapped(int mode)
{
    if (modesOpen()) {
        const tolv::HeroManager* manager = heroes();
        const int called = panels_[0].heroID;
        if (const tolv::HeroAbility* a = manager && called ? manager->getHeroAbilityWithHeroID(called) : nullptr) {
            auto request = tolv::CM_HeroChangeMode::create();
            request->setHeroID(called);
            request->setHeroRecogID(a->getHeroRecogID());
            request->setHeroMode(mode);
            tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_HERO_CHANGE_MODE, request.get());
        }
        collapseModes();
        return;
    }
    // The tapped button is visible and keeps the first place, so at most two hidden ones go to
    // places 1 and 2. With mode 2 current, mode 1 goes to place 1 and mode 4 to place 2.
    std::size_t place = 1;
    for (auto* button : modeButtons_)
        if (button && !button->isVisible()) {
            button->setPosition(modePlaces_[place++]);
            button->setVisible(true);
        }
}

// Runs each second and reads the remaining time from the card rather than counting down itself. At
// 0 the countdown node is hidden, with no redraw needed.
void HeroSwapView::tickCountDown()
{
    const tolv::HeroManager* manager = heroes();
    if (!manager || !isVisible()) return;
    for (const Panel& panel : panels_) {
        if (!panel.node || !panel.node->isVisible() || !panel.heroID) continue;
        const tolv::HeroCardInfo* card = manager->getHeroCardInfoWithHeroID(panel.heroID);
        const int s = card ? card->getWaitReliveSec() : 0;
        engine::Node* waiting = engine::childOf(panel.node, "Node_WaitForReliveInfo");
        show(waiting, s > 0);
        if (s > 0)
            if (auto* text = waiting ? engine::childOf<engine::ui::Text>(waiting, "Text_ReliveCountDownTime") : nullptr)
                text->setString(HeroCardView::countDownText(s));
    }
}

void HeroSwapView::updateHP()
{
    const tolv::HeroManager* manager = heroes();
    if (!manager) return;
    for (const Panel& panel : panels_) {
        if (!panel.node || !panel.node->isVisible() || !panel.heroID) continue;
        const tolv::HeroAbility* a = manager->getHeroAbilityWithHeroID(panel.heroID);
        auto* bar = engine::childOf<engine::ui::LoadingBar>(panel.node, "LoadingBar_HP");
        // Unlike fillPanel, missing values leave the bar as it stands instead of emptying it.
        if (a && bar && a->getMaxHP() > 0) bar->setPercent(std::clamp(a->getHP() * 100.f / a->getMaxHP(), 0.f, 100.f));
    }
}
