/*
 * Turns raw touches into highlighting, touch events and clicks, and settles a widget's size and
 * cloning. A touch that passes onTouchBegan() sets the highlight; each phase goes first to the
 * nearest widget ancestor, then to the widget's own listener. cancelPress(), which an ancestor may
 * call from its intercept handler, silences the rest of the press through pressCancelled_. A
 * release while still highlighted ends in releaseUpEvent(), which subclasses can extend.
 */
#include "engine/ui/Widget.h"

#include "engine/scene/Director.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

RefPtr<Widget> Widget::create()
{
    return createNode<Widget>();
}

Widget::Widget()
{
    setAnchorPoint({0.5f, 0.5f});
}

bool Widget::init()
{
    return true;
}

// --- listener: it lives as long as the widget is touch enabled; cleanup (which drops
// every listener of a node) must not take it, since a widget can be re-added.

void Widget::attachListener()
{
    if (listener_) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch& t) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch& t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch& t) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch& t) { onTouchCancelled(t); };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                                         this);
}

void Widget::detachListener()
{
    if (!listener_) return;
    Director::getInstance()->getEventDispatcher().removeEventListener(listener_.get());
    listener_.reset();
}

void Widget::cleanup()
{
    Node::cleanup();
    if (listener_) {
        // The dispatcher no longer has this listener, so the stale one is dropped to get past the
        // guard in attachListener(). Without this a re-added widget would get no touches, as
        // setTouchEnabled(true) does nothing while touchEnabled_ is already true.
        listener_.reset();
        attachListener();
    }
}

void Widget::setTouchEnabled(bool enabled)
{
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled)
        attachListener();
    else {
        detachListener();
        if (highlighted_) setHighlighted(false);
    }
}

void Widget::setEnabled(bool enabled)
{
    markDirty();
    enabled_ = enabled;
    // Set directly because setBright() below reports the state change anyway. A press under way
    // then ends as Cancelled, since onTouchEnded() checks enabled_.
    if (!enabled) highlighted_ = false;
    setBright(enabled);
}

void Widget::setBright(bool bright)
{
    markDirty();
    bright_ = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted)
{
    markDirty();
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow)
{
    // Kept as well as passed on, because cleanup() and re-enabling make new listeners from it.
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

// --- hit testing

bool Widget::isClippedAway(const Vec2& world) const
{
    // Each clip rectangle is in its own ancestor's coordinates, so the point is converted again at
    // every level; one miss is enough.
    for (const Node* p = getParent(); p; p = p->getParent()) {
        auto* clip = dynamic_cast<const ClipArea*>(p);
        if (clip && clip->isClipping() && !clip->getClipRect().containsPoint(p->convertToNodeSpace(world)))
            return true;
    }
    return false;
}

bool Widget::hitTest(const Vec2& world) const
{
    const Vec2 p = convertToNodeSpace(world);
    return Rect({0, 0}, getContentSize()).containsPoint(p) && !isClippedAway(world);
}

// --- touch phases

bool Widget::onTouchBegan(Touch& touch)
{
    if (!touchEnabled_ || !enabled_ || !isVisibleInTree() || !isRunning()) return false;
    if (!hitTest(touch.getLocation())) return false;
    // Callbacks may remove the widget; the reference keeps it alive to the end of the phase.
    RefPtr<Widget> keep(this);
    touchBegan_ = touch.getLocation();
    pressCancelled_ = false;
    setHighlighted(true);
    propagateTouch(TouchEventType::Began, touch);
    fireTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch& touch)
{
    RefPtr<Widget> keep(this);
    touchMoved_ = touch.getLocation();
    // Runs before the check, so ancestors still follow a press that was cancelled, and may cancel
    // it during this very call.
    propagateTouch(TouchEventType::Moved, touch);
    if (pressCancelled_) return;
    setHighlighted(hitTest(touchMoved_));
    fireTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch& touch)
{
    RefPtr<Widget> keep(this);
    touchEnded_ = touch.getLocation();
    propagateTouch(TouchEventType::Ended, touch);
    if (pressCancelled_) return;
    // Read before the highlight is cleared. It reflects the last move, not the release point, so
    // dragging out and back in before letting go still clicks.
    const bool inside = highlighted_ && enabled_;
    setHighlighted(false);
    if (inside)
        releaseUpEvent();
    else
        fireTouchEvent(TouchEventType::Cancelled);
}

void Widget::onTouchCancelled(Touch& touch)
{
    RefPtr<Widget> keep(this);
    touchEnded_ = touch.getLocation();
    propagateTouch(TouchEventType::Cancelled, touch);
    if (pressCancelled_) return;
    setHighlighted(false);
    fireTouchEvent(TouchEventType::Cancelled);
}

void Widget::cancelPress()
{
    if (pressCancelled_) return;
    // Set before the callback, so a listener calling cancelPress() again gets no second Cancelled
    // event.
    pressCancelled_ = true;
    RefPtr<Widget> keep(this);
    setHighlighted(false);
    fireTouchEvent(TouchEventType::Cancelled);
}

void Widget::releaseUpEvent()
{
    fireTouchEvent(TouchEventType::Ended);
    if (clickCb_) {
        auto cb = clickCb_; // the listener may replace itself
        cb(this);
    }
}

void Widget::fireTouchEvent(TouchEventType type)
{
    if (!touchCb_) return;
    auto cb = touchCb_;
    cb(this, type);
}

void Widget::propagateTouch(TouchEventType type, Touch& touch)
{
    for (Node* p = getParent(); p; p = p->getParent())
        if (auto* w = dynamic_cast<Widget*>(p)) {
            // Only the nearest widget is called; it passes the touch upwards unless it overrides
            // the handler, with sender staying the widget that was touched.
            w->interceptTouchEvent(type, this, touch);
            return;
        }
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch)
{
    for (Node* p = getParent(); p; p = p->getParent())
        if (auto* w = dynamic_cast<Widget*>(p)) {
            w->interceptTouchEvent(type, sender, touch);
            return;
        }
}

// --- size

void Widget::ignoreContentAdaptWithSize(bool ignore)
{
    ignoreSize_ = ignore;
    updateContentSize();
}

void Widget::setContentSize(const Size& s)
{
    customSize_ = s;
    updateContentSize();
}

void Widget::updateContentSize()
{
    const Size natural = getNaturalSize();
    // One positive side is enough: with ignoreSize_ set, (120, 0) is used as it is, while (0, 0)
    // falls back to customSize_.
    const bool known = natural.width > 0 || natural.height > 0;
    Node::setContentSize(ignoreSize_ && known ? natural : customSize_);
}

// --- cloning

RefPtr<Node> Widget::createEmpty() const
{
    return create();
}

void Widget::copyPropertiesTo(Node& into) const
{
    Node::copyPropertiesTo(into);
    auto* w = dynamic_cast<Widget*>(&into);
    if (!w) return;
    w->customSize_ = customSize_;
    w->ignoreSize_ = ignoreSize_;
    w->enabled_ = enabled_;
    w->bright_ = bright_;
    w->swallow_ = swallow_;
    w->gray_ = gray_;
    // Goes through the setter, since the flag alone would register no listener for the copy.
    w->setTouchEnabled(touchEnabled_);
}

void Widget::copyChildrenTo(Node& copy) const
{
    for (auto& c : getChildren())
        if (!isInternalChild(c.get()))
            if (auto cc = c->clone()) copy.addChild(cc.get(), c->getLocalZOrder(), c->getTag());
}

RefPtr<Node> Widget::clone() const
{
    RefPtr<Node> n = createEmpty();
    if (!n) return nullptr;
    copyPropertiesTo(*n);
    copyChildrenTo(*n);
    return n;
}

void forEachInTree(Node* node, const std::function<void(Node*)>& fn)
{
    if (!node) return;
    fn(node);
    // A copy of the list, taken after fn has run on the node, so calls further down may add or
    // remove children without upsetting the loop.
    auto kids = node->getChildren();
    for (auto& c : kids) forEachInTree(c.get(), fn);
}

void setGrayInTree(Node* node, bool gray)
{
    forEachInTree(node, [gray](Node* n) {
        if (auto* w = dynamic_cast<Widget*>(n))
            w->setGray(gray);
        else if (auto* s = dynamic_cast<Sprite*>(n))
            s->setGray(gray);
    });
}

} // namespace engine::ui
