#include "src/app/views/HRockerView.h"

#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Widget.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"

#include <cmath>

using engine::Vec2;

namespace {
const ModuleRegistry::Registrar kModule("app/views/HRockerView", [] {});

// Where base and knob rest between touches (joystick node coordinates).
constexpr Vec2 kRestPoint{100, 100};
// The knob's reach as a part of the base's laid-out width.
constexpr float kRadiusOfBase = 0.3f;
constexpr int kSlideTag = 0x5a1d;
} // namespace

engine::RefPtr<HRockerView> HRockerView::create()
{
    return engine::createNode<HRockerView>();
}

bool HRockerView::init()
{
    if (!Layer::init()) return false;
    setName("HRockerView");
    sink_ = [](int code) {
        if (tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance())
            player->setJoyStickDirection(code);
    };
    return true;
}

int HRockerView::directionForAngle(double degrees)
{
    // Sector 0 is [-22.5, 22.5) (right); sectors count counter-clockwise, codes clockwise from up.
    double shifted = std::fmod(degrees + 22.5, 360.0);
    if (shifted < 0) shifted += 360.0;
    const int sector = static_cast<int>(std::floor(shifted / 45.0)) % 8;
    return (2 - sector + 8) % 8;
}

std::optional<int> HRockerView::directionForDrag(const Vec2& drag)
{
    if (drag.x == 0 && drag.y == 0) return std::nullopt;
    return directionForAngle(std::atan2(drag.y, drag.x) * 180.0 / M_PI);
}

void HRockerView::onEnter()
{
    Layer::onEnter();
    if (!touchArea_) build();
    auto* center = tolv::MsgCenter::getInstance();
    center->addLocalMsgListener(LocalMsgID::LM_JOYSTICK_ON, this,
                                [this](int, tolv::MsgObject*) { isJoyStickOn = true; });
    center->addLocalMsgListener(LocalMsgID::LM_JOYSTICK_OFF, this,
                                [this](int, tolv::MsgObject*) { isJoyStickOn = false; });
    if (joystick_) {
        touch_ = engine::EventListenerTouchOneByOne::create();
        touch_->setSwallowTouches(true);
        touch_->onTouchBegan = [this](engine::Touch& t) { return onTouchBegan(t.getLocation()); };
        touch_->onTouchMoved = [this](engine::Touch& t) { onTouchMoved(t.getLocation()); };
        touch_->onTouchEnded = [this](engine::Touch&) { onTouchEnded(); };
        // A touch the system takes away ends the walk as a release does.
        touch_->onTouchCancelled = [this](engine::Touch&) { onTouchEnded(); };
        engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
            touch_.get(), joystick_);
    }
}

void HRockerView::onExit()
{
    unscheduleUpdate();
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
    if (touch_) engine::Director::getInstance()->getEventDispatcher().removeEventListener(touch_.get());
    touch_ = nullptr;
    Layer::onExit();
}

void HRockerView::update(float)
{
    if (!isTouching) return;
    send(isJoyStickOn ? rockerDirection : tagDirection::rocker_stay);
}

void HRockerView::build()
{
    engine::RefPtr<engine::Node> layout = engine::LayoutLoader::createNode(kLayout);
    if (!layout) {
        engine::logError("HRockerView: the joystick's layout is missing");
        return;
    }
    addChild(layout.get());
    touchArea_ = engine::seekChild(layout.get(), "Panel_1");
    joystick_ = touchArea_ ? engine::seekChild(touchArea_, "Node_1") : nullptr;
    base_ = joystick_ ? engine::seekChild(joystick_, "rocker_1") : nullptr;
    knob_ = joystick_ ? engine::seekChild(joystick_, "rocker_2") : nullptr;
    if (!touchArea_ || !joystick_ || !base_ || !knob_) {
        engine::logError("HRockerView: the joystick's layout lacks its touch area, base or knob");
        touchArea_ = joystick_ = nullptr;
        return;
    }
    radius_ = kRadiusOfBase * base_->getContentSize().width;
    base_->setPosition(kRestPoint);
    knob_->setPosition(kRestPoint);
}

bool HRockerView::onTouchBegan(const Vec2& world)
{
    auto* area = dynamic_cast<engine::ui::Widget*>(touchArea_);
    const bool inside =
        area ? area->hitTest(world)
             : touchArea_->getBoundingBox().containsPoint(touchArea_->getParent()->convertToNodeSpace(world));
    if (!inside || !isVisible()) return false;
    rockerBGPosition = joystick_->convertToNodeSpace(world);
    base_->setPosition(rockerBGPosition);
    knob_->setPosition(rockerBGPosition);
    isTouching = true;
    scheduleUpdate(); // only a held stick sends every frame: an idle one lets the loop sleep
    return true;
}

void HRockerView::onTouchMoved(const Vec2& world)
{
    if (!isTouching) return;
    const Vec2 p = joystick_->convertToNodeSpace(world);
    const Vec2 drag{p.x - rockerBGPosition.x, p.y - rockerBGPosition.y};
    const float length = std::sqrt(drag.x * drag.x + drag.y * drag.y);
    if (length >= radius_ && length > 0)
        knob_->setPosition(rockerBGPosition.x + drag.x / length * radius_,
                           rockerBGPosition.y + drag.y / length * radius_);
    else
        knob_->setPosition(p);
    if (auto code = directionForDrag(drag)) rockerDirection = *code;
}

void HRockerView::onTouchEnded()
{
    if (!isTouching) return;
    base_->setPosition(kRestPoint);
    knob_->setPosition(kRestPoint);
    rockerDirection = tagDirection::rocker_stay;
    isTouching = false;
    unscheduleUpdate();
    send(tagDirection::rocker_stay);
}

void HRockerView::send(int code)
{
    if (sink_) sink_(code);
}

void HRockerView::showJoyStickView(bool away)
{
    if (!touchArea_) return;
    touchArea_->stopActionByTag(kSlideTag);
    auto slide = engine::MoveTo::create(kSlideSeconds, away ? Vec2{0, -kAwayDrop} : Vec2{0, 0});
    slide->setTag(kSlideTag);
    touchArea_->runAction(slide.get());
}
