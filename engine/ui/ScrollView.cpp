/*
 * Scrolls by moving an inner container under a clipping view. The container's position runs from
 * minPosition, which shows the top and right, to maxPosition at zero, which shows the bottom and
 * left; drags, jumps and timed moves go through setInnerContainerPosition, which reports them to
 * the listener. Touches come in directly or from a child through interceptTouchEvent, feed
 * pressStarted, dragMoved and pressEnded, and after a drag finish in onDragReleased. That can
 * start a settling scroll or a glide, and both run in tickScroll on one timer. Geometry reads call
 * ensureLayout first, so a subclass can postpone its layout.
 */
#include "engine/ui/ScrollView.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// One name for timed scrolls and glides, so that stopAutoScroll ends whichever is running.
const char* const kScrollTimer = "ui.scroll";
constexpr float kSettleTime = 0.3f;     // back within bounds after a release
constexpr float kGlideDecay = 4.f;      // per second: the glide loses most of its speed in ~0.5 s
constexpr float kGlideStop = 5.f;       // units per second
constexpr float kOverscrollDrag = 0.5f; // a pull past an edge moves at half speed
double now()
{
    return Director::getInstance()->getTotalTime();
}

// The inner container: hands the frame only the children near the view.
class ScrollContainer : public Layout {
public:
    const ScrollView* owner = nullptr; // cleared when the view goes

protected:
    const std::vector<RefPtr<Node>>& childrenToVisit() override;
    // inView_ holds references, and dropping them here lets a removed child go before the next
    // visit.
    void onChildrenChanged() override { inView_.clear(); }

private:
    bool nearView(const Node& child, const Rect& view, bool alongX, bool alongY) const;
    std::vector<RefPtr<Node>> inView_;
};

// Lets a child through while it lies within one of its own lengths of the view along the scroll
// axis. For a view from 0 to 200 and a child 50 high, one starting at 230 passes, as 180 is below
// 200, and one starting at 260 does not.
bool ScrollContainer::nearView(const Node& child, const Rect& view, bool alongX, bool alongY) const
{
    const Rect box = child.getBoundingBox();
    const float w = box.size.width, h = box.size.height;
    if (!(w > 0) || !(h > 0)) return true;
    const float mx = alongX ? w : 0, my = alongY ? h : 0;
    return box.getMinX() - mx < view.getMaxX() && box.getMaxX() + mx > view.getMinX() &&
           box.getMinY() - my < view.getMaxY() && box.getMaxY() + my > view.getMinY();
}

// The result refers to the container's own list or to inView_, which the next call or a change of
// children clears.
const std::vector<RefPtr<Node>>& ScrollContainer::childrenToVisit()
{
    const auto& all = getChildren();
    inView_.clear();
    if (!owner || !owner->isClippingEnabled()) return all;
    // The view's frame seen from the container.
    const AffineTransform toContainer = getNodeToParentTransform().inverse();
    const Size& size = owner->getContentSize();
    const Vec2 a = toContainer.apply({0, 0}), b = toContainer.apply({size.width, size.height});
    const Rect view(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    const ScrollView::Direction d = owner->getDirection();
    const bool alongX = d == ScrollView::Direction::Horizontal || d == ScrollView::Direction::Both;
    const bool alongY = d == ScrollView::Direction::Vertical || d == ScrollView::Direction::Both;
    for (const auto& c : all)
        if (nearView(*c, view, alongX, alongY)) inView_.push_back(c);
    return inView_;
}
} // namespace

RefPtr<ScrollView> ScrollView::create()
{
    return createNode<ScrollView>();
}

bool ScrollView::init()
{
    Layout::init();
    auto inner = createNode<ScrollContainer>();
    inner->owner = this;
    inner_ = inner;
    // The container is a child of the view itself; getChildren and the lookups by name and tag
    // look inside it, so callers see its contents and not the container.
    Node::addChild(inner_.get());
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

ScrollView::~ScrollView()
{
    // The container can outlive the view while someone holds a reference to it, and owner is a
    // plain pointer.
    if (inner_) static_cast<ScrollContainer*>(inner_.get())->owner = nullptr;
}

// --- geometry

Node* ScrollView::getChildByName(const std::string& name) const
{
    ensureLayout();
    return inner_->getChildByName(name);
}

Node* ScrollView::getChildByTag(int tag) const
{
    ensureLayout();
    return inner_->getChildByTag(tag);
}

const std::vector<RefPtr<Node>>& ScrollView::getChildren() const
{
    ensureLayout();
    return inner_->getChildren();
}

Layout* ScrollView::getInnerContainer() const
{
    ensureLayout();
    return inner_.get();
}

const Size& ScrollView::getInnerContainerSize() const
{
    ensureLayout();
    return inner_->getContentSize();
}

const Vec2& ScrollView::getInnerContainerPosition() const
{
    ensureLayout();
    return inner_->getPosition();
}

void ScrollView::setContentSize(const Size& s)
{
    Layout::setContentSize(s);
    if (!inner_) return;
    ensureLayout();
    setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& s)
{
    ensureLayout();
    const Size& view = getContentSize();
    const Size old = inner_->getContentSize();
    const Size size(std::max(s.width, view.width), std::max(s.height, view.height));
    // Keep the top-left corner where it was, so the content in view stays.
    const Vec2 p = inner_->getPosition();
    inner_->setContentSize(size);
    // With a view 200 high, growing from 300 to 400 at y -100 gives -100 + 300 - 400 = -200, so
    // the top edge stays at 200 in the view.
    setInnerContainerPosition(clampToBounds({p.x, p.y + old.height - size.height}));
}

// Takes the position as given, since bouncing needs places past the edges; callers that must stay
// inside use clampToBounds. Listeners run after the move and hear nothing when the position is
// unchanged.
void ScrollView::setInnerContainerPosition(const Vec2& p)
{
    ensureLayout();
    const Vec2 before = inner_->getPosition();
    inner_->setPosition(p);
    if (before != p) {
        onContainerMoved();
        reportEdges(before);
    }
}

Vec2 ScrollView::minPosition() const
{
    ensureLayout();
    const Size& view = getContentSize();
    const Size& in = inner_->getContentSize();
    // A view 200 high over a container 500 high gives -300. The limit of 0 keeps the lower bound
    // from passing the upper one, which std::clamp requires.
    return {std::min(0.f, view.width - in.width), std::min(0.f, view.height - in.height)};
}

Vec2 ScrollView::maxPosition() const
{
    return {0, 0};
}

Vec2 ScrollView::clampToBounds(Vec2 p) const
{
    const Vec2 lo = minPosition(), hi = maxPosition();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

void ScrollView::fireEvent(EventType t)
{
    if (!eventCb_) return;
    auto cb = eventCb_;
    cb(this, t);
}

void ScrollView::onContainerMoved()
{
    fireEvent(EventType::Scrolling);
}

// Reports an edge on the move that reaches it and not while the container stays beyond it: with a
// lower bound of -300, going from -290 to -310 gives ScrollToTop, and going on to -320 gives no
// second one.
void ScrollView::reportEdges(Vec2 before)
{
    const Vec2 p = inner_->getPosition(), lo = minPosition(), hi = maxPosition();
    if (p.y != before.y) {
        if (p.y <= lo.y && before.y > lo.y) fireEvent(EventType::ScrollToTop);
        if (p.y >= hi.y && before.y < hi.y) fireEvent(EventType::ScrollToBottom);
    }
    if (p.x != before.x) {
        if (p.x >= hi.x && before.x < hi.x) fireEvent(EventType::ScrollToLeft);
        if (p.x <= lo.x && before.x > lo.x) fireEvent(EventType::ScrollToRight);
    }
}

// --- jumps and automatic scrolling

void ScrollView::jumpToTop()
{
    stopAutoScroll();
    setInnerContainerPosition({getInnerContainerPosition().x, minPosition().y});
}

void ScrollView::jumpToBottom()
{
    stopAutoScroll();
    setInnerContainerPosition({getInnerContainerPosition().x, maxPosition().y});
}

void ScrollView::jumpToLeft()
{
    stopAutoScroll();
    setInnerContainerPosition({maxPosition().x, getInnerContainerPosition().y});
}

void ScrollView::jumpToRight()
{
    stopAutoScroll();
    setInnerContainerPosition({minPosition().x, getInnerContainerPosition().y});
}

void ScrollView::jumpToPercentVertical(float percent)
{
    stopAutoScroll();
    const float f = std::clamp(percent, 0.f, 100.f) / 100;
    // Percent counts from the top, while y rises towards the bottom: with a lower bound of -300, 0
    // gives -300, 25 gives -225 and 100 gives 0.
    setInnerContainerPosition({getInnerContainerPosition().x, minPosition().y * (1 - f)});
}

void ScrollView::jumpToPercentHorizontal(float percent)
{
    stopAutoScroll();
    const float f = std::clamp(percent, 0.f, 100.f) / 100;
    setInnerContainerPosition({minPosition().x * f, getInnerContainerPosition().y});
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent)
{
    stopAutoScroll();
    const float fx = std::clamp(percent.x, 0.f, 100.f) / 100, fy = std::clamp(percent.y, 0.f, 100.f) / 100;
    setInnerContainerPosition({minPosition().x * fx, minPosition().y * (1 - fy)});
}

void ScrollView::scrollToTop(float time, bool attenuated)
{
    startAutoScroll({getInnerContainerPosition().x, minPosition().y}, time, attenuated);
}

void ScrollView::scrollToBottom(float time, bool attenuated)
{
    startAutoScroll({getInnerContainerPosition().x, maxPosition().y}, time, attenuated);
}

void ScrollView::scrollToLeft(float time, bool attenuated)
{
    startAutoScroll({maxPosition().x, getInnerContainerPosition().y}, time, attenuated);
}

void ScrollView::scrollToRight(float time, bool attenuated)
{
    startAutoScroll({minPosition().x, getInnerContainerPosition().y}, time, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated)
{
    const float f = std::clamp(percent, 0.f, 100.f) / 100;
    startAutoScroll({getInnerContainerPosition().x, minPosition().y * (1 - f)}, time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated)
{
    const float f = std::clamp(percent, 0.f, 100.f) / 100;
    startAutoScroll({minPosition().x * f, getInnerContainerPosition().y}, time, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated)
{
    const float fx = std::clamp(percent.x, 0.f, 100.f) / 100, fy = std::clamp(percent.y, 0.f, 100.f) / 100;
    startAutoScroll({minPosition().x * fx, minPosition().y * (1 - fy)}, time, attenuated);
}

// Replaces a scroll or glide in progress, which then ends without AutoscrollEnded. A time of zero
// or less jumps and reports the end at once, which also keeps autoTime_ above zero for the
// division in tickScroll. The target is not clamped here.
void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated)
{
    stopAutoScroll();
    if (time <= 0) {
        setInnerContainerPosition(target);
        fireEvent(EventType::AutoscrollEnded);
        return;
    }
    autoScrolling_ = true;
    autoFrom_ = getInnerContainerPosition();
    autoTo_ = target;
    autoTime_ = time;
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
    schedule([this](float dt) { tickScroll(dt); }, 0, kScrollTimer);
}

void ScrollView::stopAutoScroll()
{
    autoScrolling_ = gliding_ = false;
    unschedule(kScrollTimer);
}

void ScrollView::tickScroll(float dt)
{
    if (autoScrolling_) {
        autoElapsed_ += dt;
        const float t = std::min(1.f, autoElapsed_ / autoTime_);
        // Attenuated scrolls start fast and slow down: at half the time, 1 - 0.5 cubed = 0.875 of
        // the way is done.
        const float k = autoAttenuated_ ? 1 - std::pow(1 - t, 3.f) : t;
        setInnerContainerPosition(autoFrom_ + (autoTo_ - autoFrom_) * k);
        if (t >= 1) {
            // Stopped before the event, so that a scroll started by the listener is not cancelled.
            stopAutoScroll();
            fireEvent(EventType::AutoscrollEnded);
        }
        return;
    }
    if (!gliding_) {
        stopAutoScroll();
        return;
    }
    // The exponential makes the loss of speed independent of the frame rate: 1000 units per second
    // fall to about 135 after half a second, however that time is divided into ticks.
    velocity_ = velocity_ * std::exp(-kGlideDecay * dt);
    const Vec2 next = getInnerContainerPosition() + velocity_ * dt;
    const Vec2 inside = clampToBounds(next);
    if (next != inside) {
        // Reached an edge: stop there, or spring back when bouncing.
        if (bounce_) {
            setInnerContainerPosition(next);
            onDragReleased();
        } else {
            setInnerContainerPosition(inside);
            stopAutoScroll();
        }
        return;
    }
    setInnerContainerPosition(next);
    if (velocity_.length() < kGlideStop) stopAutoScroll();
}

// --- dragging

Vec2 ScrollView::allowedDelta(Vec2 d) const
{
    // Direction None allows no movement, so dragMoved does not pass its threshold.
    if (direction_ == Direction::None) return {};
    if (direction_ == Direction::Vertical) d.x = 0;
    if (direction_ == Direction::Horizontal) d.y = 0;
    return d;
}

void ScrollView::pressStarted(const Touch& touch, bool fromItem)
{
    stopAutoScroll();
    pressing_ = true;
    dragging_ = false;
    pressFromItem_ = fromItem;
    pressTouch_ = touch.id;
    pressStart_ = touch.getLocation();
    velocity_ = {};
    lastMoveTime_ = now();
}

// Returns true once the press is a drag, which interceptTouchEvent uses to cancel the child's
// press. The threshold is measured from the press point and along the allowed axes, so moving
// sideways on a vertical view starts no drag.
bool ScrollView::dragMoved(const Touch& touch)
{
    if (!pressing_ || touch.id != pressTouch_) return false;
    if (!dragging_) {
        if (allowedDelta(touch.getLocation() - pressStart_).length() <= kDragThreshold) return false;
        dragging_ = true;
        if (!pressFromItem_) cancelPress(); // a drag is no tap on the view itself
    }
    Vec2 delta = allowedDelta(touch.getDelta());
    const Vec2 p = getInnerContainerPosition();
    if (bounce_) {
        if (p != clampToBounds(p)) delta = delta * kOverscrollDrag;
        setInnerContainerPosition(p + delta);
    } else {
        setInnerContainerPosition(clampToBounds(p + delta));
    }
    // Speed over the last move, for the glide after release.
    const double t = now();
    // At least a sixtieth of a second, so that two moves at the same time neither divide by zero
    // nor give an extreme speed. A delta of 10 gives at most 600 units per second.
    const float dt = static_cast<float>(std::max(t - lastMoveTime_, 1.0 / 60));
    velocity_ = delta / dt;
    lastMoveTime_ = t;
    return true;
}

void ScrollView::pressEnded()
{
    if (!pressing_) return;
    const bool dragged = dragging_;
    pressing_ = dragging_ = pressFromItem_ = false;
    pressTouch_ = -1;
    // A finger that rested before lifting leaves no glide.
    if (now() - lastMoveTime_ > 0.1) velocity_ = {};
    if (dragged) onDragReleased();
}

// With a lower bound of -300, a release at y -320 reports BounceTop and settles at -300. Inside
// the bounds a glide starts if inertia is on and the last speed is at least kGlideStop.
void ScrollView::onDragReleased()
{
    const Vec2 p = getInnerContainerPosition(), inside = clampToBounds(p);
    if (p != inside) {
        if (p.y < inside.y) fireEvent(EventType::BounceTop);
        if (p.y > inside.y) fireEvent(EventType::BounceBottom);
        if (p.x > inside.x) fireEvent(EventType::BounceLeft);
        if (p.x < inside.x) fireEvent(EventType::BounceRight);
        startAutoScroll(inside, kSettleTime, true);
        return;
    }
    if (inertia_ && velocity_.length() >= kGlideStop) {
        stopAutoScroll();
        // Set after stopAutoScroll, which clears this flag.
        gliding_ = true;
        schedule([this](float dt) { tickScroll(dt); }, 0, kScrollTimer);
    }
}

bool ScrollView::onTouchBegan(Touch& touch)
{
    // An item already passed this touch on to us.
    if (pressing_ && pressFromItem_ && touch.id == pressTouch_) return false;
    if (pressing_) return false; // one finger at a time
    if (!Widget::onTouchBegan(touch)) return false;
    pressStarted(touch, false);
    return true;
}

void ScrollView::onTouchMoved(Touch& touch)
{
    Widget::onTouchMoved(touch);
    dragMoved(touch);
}

void ScrollView::onTouchEnded(Touch& touch)
{
    Widget::onTouchEnded(touch);
    pressEnded();
}

void ScrollView::onTouchCancelled(Touch& touch)
{
    Widget::onTouchCancelled(touch);
    // A cancelled touch ends like a release, so a view pulled past its edge still settles.
    pressEnded();
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch)
{
    switch (type) {
    case TouchEventType::Began:
        if (isTouchEnabled() && isEnabled() && !pressing_ && hitTest(touch.getLocation()))
            pressStarted(touch, true);
        break;
    case TouchEventType::Moved:
        // When the drag starts, the child loses its press, so that letting go does not count as a
        // tap on it. dragMoved runs even without a sender.
        if (pressFromItem_ && dragMoved(touch) && sender) sender->cancelPress();
        break;
    case TouchEventType::Ended:
    case TouchEventType::Cancelled:
        if (pressFromItem_ && touch.id == pressTouch_) pressEnded();
        break;
    }
    Layout::interceptTouchEvent(type, sender, touch);
}

// --- drawing and cloning

void ScrollView::visit(Renderer& r, const AffineTransform& parentWorld, float parentOpacity)
{
    ensureLayout();
    Layout::visit(r, parentWorld, parentOpacity);
    if (!scrollBar_ || !isVisible()) return;
    const AffineTransform world = worldTransformFor(parentWorld);
    const Size& view = getContentSize();
    const Size& in = inner_->getContentSize();
    const Vec2 p = getInnerContainerPosition(), lo = minPosition();
    const Color4B color(52, 65, 87, static_cast<uint8_t>(200 * parentOpacity * getOpacity() / 255));
    constexpr float kWidth = 4, kMinLength = 10;
    if (in.height > view.height && direction_ != Direction::Horizontal) {
        // The bar covers the shown share of the content: 200 of 800 gives a length of 50. Halfway,
        // at y -300 of -600, f is 0.5 and the bar stands at 75; at the top f is 0 and it stands at
        // 150.
        const float len = std::max(kMinLength, view.height * view.height / in.height);
        const float f = lo.y < 0 ? std::clamp((p.y - lo.y) / -lo.y, 0.f, 1.f) : 0;
        r.fillRect(world, Rect(view.width - kWidth, (view.height - len) * (1 - f), kWidth, len), color);
    }
    if (in.width > view.width && direction_ != Direction::Vertical) {
        const float len = std::max(kMinLength, view.width * view.width / in.width);
        const float f = lo.x < 0 ? std::clamp(p.x / lo.x, 0.f, 1.f) : 0;
        r.fillRect(world, Rect((view.width - len) * f, 0, len, kWidth), color);
    }
}

RefPtr<Node> ScrollView::createEmpty() const
{
    return create();
}

void ScrollView::copyPropertiesTo(Node& into) const
{
    ensureLayout();
    Layout::copyPropertiesTo(into);
    if (auto* s = dynamic_cast<ScrollView*>(&into)) {
        s->direction_ = direction_;
        s->bounce_ = bounce_;
        s->inertia_ = inertia_;
        s->scrollBar_ = scrollBar_;
        // Written to the container directly, so the clone takes the geometry as it is, without
        // clamping or events.
        s->inner_->setContentSize(inner_->getContentSize());
        s->inner_->setPosition(inner_->getPosition());
    }
}

void ScrollView::copyChildrenTo(Node& copy) const
{
    auto* s = dynamic_cast<ScrollView*>(&copy);
    Node* target = s ? s->inner_.get() : &copy;
    // Clones keep their z order and tag and go into the copy's own container, or straight into a
    // copy that is not a scroll view.
    for (auto& c : inner_->getChildren())
        if (auto cc = c->clone()) target->addChild(cc.get(), c->getLocalZOrder(), c->getTag());
    Layout::copyChildrenTo(copy);
}

} // namespace engine::ui
