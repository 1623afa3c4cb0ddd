/*
 * Builds the waiting panel and lets a WaitingVeil put it over a screen and take it away again.
 */
#include "src/app/views/common/WaitingVeil.h"

#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"

engine::RefPtr<engine::ui::Layout> createWaitingPanel()
{
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();

    auto panel = engine::ui::Layout::create();
    panel->setName(kWaitingName);
    panel->setContentSize(visible);
    panel->setPosition(origin);
    panel->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
    panel->setBackGroundColor({0, 0, 0});
    panel->setBackGroundColorOpacity(kWaitingOpacity);
    panel->setTouchEnabled(true);
    panel->setSwallowTouches(true);

    auto waiting = engine::ui::Sprite::create(kWaitingImage);
    waiting->setName("img_waiting");
    // The place is relative to the panel, which already sits at the visible origin, so the origin
    // is not added again.
    waiting->setPosition(visible.width / 2, visible.height / 2);
    waiting->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 360).get()).get());
    panel->addChild(waiting.get());
    return panel;
}

void WaitingVeil::show(engine::Node* screen)
{
    if (panel_ || !screen) return;
    auto panel = createWaitingPanel();
    screen->addChild(panel.get(), kWaitingZOrder);
    // The screen's child list owns the panel; this pointer only marks that one is up, which makes
    // a second show do nothing.
    panel_ = panel.get();
}

void WaitingVeil::hide()
{
    if (!panel_) return;
    panel_->removeFromParent();
    // Cleared so that a later show builds a new panel and a second hide does nothing.
    panel_ = nullptr;
}
