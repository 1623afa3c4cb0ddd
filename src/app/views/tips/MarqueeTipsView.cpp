/*
 * Scrolls labels through a strip node, each moved by its own action sequence.
 * showMarqueeTipsView() builds and measures a label, starts it behind the last one in msgTable_
 * and lets the sequence end in finished(), which takes it out again. msgTable_ and widths_ run in
 * parallel, so entry i of both belongs to the same label and they must change together. As all
 * labels move at kSpeed, one cannot catch up with the one ahead of it on the strip.
 */
#include "src/app/views/tips/MarqueeTipsView.h"

#include "core/game/LocalDataManager.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextBlock.h"
#include "src/app/ModuleRegistry.h"

#include <algorithm>

using engine::Node;
using engine::RefPtr;

namespace {
const ModuleRegistry::Registrar kModule("app/views/tips/MarqueeTipsView", [] {});
} // namespace

RefPtr<MarqueeTipsView> MarqueeTipsView::create()
{
    return engine::createNode<MarqueeTipsView>();
}

bool MarqueeTipsView::init()
{
    if (!Layer::init()) return false;
    auto layout = engine::LayoutLoader::createNode("csb/TipsView.csb");
    if (!layout) return true; // an empty marquee: announcements are dropped
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    layout->setAnchorPoint({0.5f, 0.5f});
    layout->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(layout.get());
    // Stays null when the layout has no such child; showMarqueeTipsView() then returns at once.
    strip_ = engine::childOf(layout.get(), "Panel_1");
    if (strip_) strip_->setVisible(false);
    return true;
}

void MarqueeTipsView::onEnter()
{
    Layer::onEnter();
    engine::logInfo("MarqueeTipsView onEnter");
}

void MarqueeTipsView::onExit()
{
    engine::logInfo("MarqueeTipsView onExit");
    Layer::onExit();
}

void MarqueeTipsView::showMarqueeTipsView(const std::string& text, bool isRichText, int colorID)
{
    if (!strip_) return;
    // Tested before the new label is added, so the list stays within the limit: with 16 entries
    // the front one goes, 15 remain and the new one is the 16th.
    if (msgTable_.size() >= kMaxMessages) {
        if (!droppedOnce_)
            engine::logWarn("MarqueeTipsView: more than ", kMaxMessages, " announcements at once, the oldest dropped");
        droppedOnce_ = true;
        finished(msgTable_.front());
    }
    const std::string shown = engine::ui::utf8Prefix(text, kMaxChars);
    const tolv::ColorInfo* colour = tolv::LocalDataManager::getInstance()->lookupColorInfo(colorID);
    // An unknown colour id gives white. Only the plain label uses this value; the rich one is
    // handed the id itself.
    const engine::Color3B rgb = colour ? colour->getColor3B() : engine::Color3B{255, 255, 255};

    RefPtr<Node> label;
    float width = 0;
    if (isRichText) {
        auto rich = tolv::HTMLLabel::create(shown, {0, 0}, kFontSize, colorID);
        width = rich->getRealContentSize().width;
        label = rich;
    } else {
        auto plain = engine::ui::Label::createWithTTF(shown, "fonts/msyh.ttf", kFontSize);
        plain->setTextColor({rgb.r, rgb.g, rgb.b, 255});
        width = plain->getContentSize().width;
        label = plain;
    }

    const engine::Size strip = strip_->getContentSize();
    float startX = strip.width;
    if (!msgTable_.empty()) {
        // Follow the one added just before, at least kGap behind its tail.
        const float tail = msgTable_.back()->getPositionX() + widths_.back();
        // With a strip 600 wide, a tail at 550 is past 500, so the new label starts at 650. A tail
        // at 450 already leaves 150 free, and the label starts at the right edge, 600.
        if (tail > strip.width - kGap) startX = tail + kGap;
    }
    strip_->setVisible(true);
    // Anchored at its left edge, so that x is the head of the label and x plus width its tail, as
    // the sums above and below assume.
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(startX, strip.height / 2);
    strip_->addChild(label.get());
    msgTable_.push_back(label.get());
    widths_.push_back(width);

    // A plain pointer, so that the label's own action does not hold a reference to the label.
    Node* raw = label.get();
    // The time follows from the distance, which keeps the speed equal for short and long texts:
    // from 650 with a width of 200 it is 850 pixels, about 14.2 seconds at 60 per second.
    const float distance = startX + width; // until its right edge meets the strip's left edge
    label->runAction(
        engine::Sequence::create(engine::DelayTime::create(kPause),
                                 engine::MoveTo::create(distance / kSpeed, {-width, strip.height / 2}),
                                 engine::DelayTime::create(kPause),
                                 engine::CallFunc::create([this, raw] { finished(raw); }))
            .get());
}

// Ends an announcement, whether it has scrolled out or has to leave early for a new one.
void MarqueeTipsView::finished(Node* label)
{
    auto it = std::find(msgTable_.begin(), msgTable_.end(), label);
    if (it != msgTable_.end()) {
        // The width goes first because its index is computed from it, which the erase on msgTable_
        // invalidates.
        widths_.erase(widths_.begin() + (it - msgTable_.begin()));
        msgTable_.erase(it);
    }
    label->removeFromParent();
    if (msgTable_.empty() && strip_) strip_->setVisible(false);
}
