/*
 * Moves a layout with tagged actions while a timeline plays its clips, and ends a closing through
 * a callback held until the frame event arrives.
 */
#include "src/app/views/interactionView/SlidePopup.h"

#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Action.h"
#include "src/app/views/common/CentredLayout.h"

namespace {
constexpr int kSlideTag = 0x511de;
} // namespace

bool SlidePopup::load(engine::Node* owner, const char* layout)
{
    root_ = loadCentredLayout(owner, layout);
    if (!root_) return false;
    timeline_ = engine::LayoutLoader::createTimeline(layout);
    if (!timeline_) return true;
    engine::Node* node = engine::childOf(root_.get(), "node");
    (node ? node : root_.get())->runAction(timeline_.get());
    // The callback keeps this object's address, so a SlidePopup must not be moved or copied after
    // loading.
    timeline_->setFrameEventCallFunc([this](const std::string& event, int) {
        if (event != "lastFrame" || !atLastFrame_) return;
        // Taken out before the call, because the callback may destroy this object. While nothing
        // is waiting, the event is ignored.
        auto done = std::move(atLastFrame_);
        atLastFrame_ = nullptr;
        done();
    });
    return true;
}

void SlidePopup::play(const char* clip)
{
    if (timeline_ && timeline_->hasAnimation(clip)) timeline_->play(clip, false);
}

void SlidePopup::slideIn(engine::Vec2 from)
{
    if (!root_) return;
    atLastFrame_ = nullptr; // a reopening cancels the closing's end
    root_->stopActionByTag(kSlideTag);
    root_->setPosition(from);
    auto move = engine::MoveTo::create(kSlideSeconds, screenCentre());
    move->setTag(kSlideTag);
    root_->runAction(move.get());
    play("open");
}

void SlidePopup::slideOut(engine::Vec2 by, std::function<void()> atLastFrame)
{
    if (!root_) {
        if (atLastFrame) atLastFrame();
        return;
    }
    root_->stopActionByTag(kSlideTag);
    // Relative to where the layout stands now: it ends at the intended point only if the slide in
    // had reached the centre.
    auto move = engine::MoveBy::create(kSlideSeconds, by);
    move->setTag(kSlideTag);
    root_->runAction(move.get());
    atLastFrame_ = std::move(atLastFrame);
    if (!timeline_ || !timeline_->hasAnimation("close")) {
        // Without the closing timeline nothing would ever end it.
        auto done = std::move(atLastFrame_);
        atLastFrame_ = nullptr;
        if (done) done();
        return;
    }
    play("close");
}
