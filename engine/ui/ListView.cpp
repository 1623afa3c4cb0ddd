/*
 * Keeps an ordered vector of items beside the scroll view's inner container and places them one
 * after another along the scroll direction. Changes to the items, margin, gravity or size end in
 * requestLayout, which runs doLayout at once or marks it pending; reads that depend on places call
 * ensureLayout first. The vector gives the order, but the container decides membership. Touches on
 * the list itself and touches passed up by its children both lead to selectionStarted and
 * selectionEnded.
 */
#include "engine/ui/ListView.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
const char* const kLayoutTimer = "ui.list.layout";
// Up to this many items a change is laid out at once; past it, changes wait for one
// layout, so that filling a long list costs one pass instead of one per row.
constexpr size_t kImmediateLayoutItems = 16;
} // namespace

RefPtr<ListView> ListView::create()
{
    return createNode<ListView>();
}

bool ListView::init()
{
    ScrollView::init();
    return true;
}

// --- items

void ListView::pushBackCustomItem(Widget* item)
{
    insertCustomItem(item, static_cast<int>(items_.size()));
}

// A negative index goes to the front. The item joins both the vector and the container before
// requestLayout, because doLayout erases an entry whose parent is not the container.
void ListView::insertCustomItem(Widget* item, int index)
{
    if (!item) return;
    if (item->getParent()) {
        logWarn("list item '", item->getName(), "' already has a parent");
        return;
    }
    index = std::clamp(index, 0, static_cast<int>(items_.size()));
    items_.insert(items_.begin() + index, RefPtr<Widget>(item));
    container()->addChild(item);
    // The selection stays with its item: with item 2 selected, an insert at 1 makes it 3. With
    // none selected, -1 is below the clamped index and stays.
    if (selected_ >= index) ++selected_;
    requestLayout();
}

void ListView::removeItem(int index)
{
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    RefPtr<Widget> item = items_[index];
    items_.erase(items_.begin() + index);
    item->removeFromParent();
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    requestLayout();
}

void ListView::removeLastItem()
{
    // An empty list passes -1, which removeItem ignores.
    removeItem(static_cast<int>(items_.size()) - 1);
}

void ListView::removeAllItems()
{
    auto items = std::move(items_);
    items_.clear();
    for (auto& i : items) i->removeFromParent();
    selected_ = -1;
    requestLayout();
}

Widget* ListView::getItem(int index) const
{
    ensureLayout();
    return index >= 0 && index < static_cast<int>(items_.size()) ? items_[index].get() : nullptr;
}

std::vector<Widget*> ListView::getItems() const
{
    ensureLayout();
    std::vector<Widget*> out;
    out.reserve(items_.size());
    for (auto& i : items_) out.push_back(i.get());
    return out;
}

int ListView::getIndex(const Widget* item) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}

void ListView::setCurSelectedIndex(int index)
{
    selected_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
}

void ListView::setItemsMargin(float margin)
{
    margin_ = margin;
    requestLayout();
}

void ListView::setGravity(Gravity g)
{
    gravity_ = g;
    requestLayout();
}

void ListView::setContentSize(const Size& s)
{
    ScrollView::setContentSize(s);
    if (container()) requestLayout(); // before init there is nothing to lay out
}

// --- arrangement

void ListView::requestLayout()
{
    // The count is taken after the change: the 16th item is still laid out at once, the 17th
    // waits. An immediate layout also clears layoutPending_, so a timer left from an earlier
    // change finds nothing to do.
    if (items_.size() <= kImmediateLayoutItems) {
        doLayout();
        return;
    }
    if (layoutPending_) return;
    layoutPending_ = true;
    // Also when nothing draws or reads the list (a run without frames): before the next input.
    scheduleOnce([this](float) { layOutIfNeeded(); }, 0, kLayoutTimer);
}

void ListView::layOutIfNeeded()
{
    if (layoutPending_) doLayout();
}

void ListView::doLayout()
{
    // Cleared before the work, because the container calls below ask for a finished layout and
    // layOutIfNeeded would enter doLayout again while the flag is set.
    layoutPending_ = false;
    // Items removed from the container behind our back are no longer items.
    std::erase_if(items_, [this](const RefPtr<Widget>& i) { return i->getParent() != container(); });
    if (selected_ >= static_cast<int>(items_.size())) selected_ = -1;

    const bool horizontal = getDirection() == Direction::Horizontal;
    const Size& view = getContentSize();
    auto extent = [](const Widget* w) {
        const Size& s = w->getContentSize();
        return Size(s.width * std::abs(w->getScaleX()), s.height * std::abs(w->getScaleY()));
    };
    float total = 0;
    for (size_t i = 0; i < items_.size(); ++i)
        total +=
            (horizontal ? extent(items_[i].get()).width : extent(items_[i].get()).height) + (i ? margin_ : 0);
    // setInnerContainerSize raises each side to at least the view's, so the size is read back
    // below. For a vertical list in a view 200 high, three items of 50 with margin 10 total 170,
    // the container becomes 200 high, and the items' lower edges land at 150, 90 and 30.
    setInnerContainerSize(horizontal ? Size(total, view.height) : Size(view.width, total));

    const Size& in = getInnerContainerSize();
    float along = horizontal ? 0 : in.height;
    for (auto& item : items_) {
        const Size e = extent(item.get());
        const Vec2& a = item->getAnchorPoint();
        Vec2 corner; // lower-left corner of the item's box
        if (horizontal) {
            corner.x = along;
            along += e.width + margin_;
            // A row takes Bottom and CenterVertical; other values, the default CenterHorizontal
            // included, align to the top.
            corner.y = gravity_ == Gravity::Bottom           ? 0
                       : gravity_ == Gravity::CenterVertical ? (in.height - e.height) / 2
                                                             : in.height - e.height;
        } else {
            along -= e.height;
            corner.y = along;
            along -= margin_;
            corner.x = gravity_ == Gravity::Left    ? 0
                       : gravity_ == Gravity::Right ? in.width - e.width
                                                    : (in.width - e.width) / 2;
        }
        item->setPosition(corner.x + a.x * e.width, corner.y + a.y * e.height);
    }
}

// Finds where the container must stand for the item's anchor point to meet the wanted point of the
// view. With a view 200 high, a container 500 high and an item from 300 to 350, the default
// arguments want 350 to sit at 200, which gives y -150, inside the bounds -300 to 0. An index out
// of range gives the present position, so a jump then leaves the view in place.
Vec2 ListView::positionShowing(int index, const Vec2& inView, const Vec2& itemAnchor) const
{
    ensureLayout();
    const Widget* item = getItem(index);
    if (!item) return getInnerContainerPosition();
    const Rect box = item->getBoundingBox(); // in the inner container
    const Vec2 point(box.getMinX() + box.size.width * itemAnchor.x,
                     box.getMinY() + box.size.height * itemAnchor.y);
    const Size& view = getContentSize();
    const Vec2 target(view.width * inView.x, view.height * inView.y);
    Vec2 p = getInnerContainerPosition();
    if (getDirection() != Direction::Vertical) p.x = target.x - point.x;
    if (getDirection() != Direction::Horizontal) p.y = target.y - point.y;
    return clampToBounds(p);
}

void ListView::jumpToItem(int index, const Vec2& inView, const Vec2& itemAnchor)
{
    stopAutoScroll();
    setInnerContainerPosition(positionShowing(index, inView, itemAnchor));
}

void ListView::scrollToItem(int index, const Vec2& inView, const Vec2& itemAnchor, float time)
{
    startAutoScroll(positionShowing(index, inView, itemAnchor), time, true);
}

// --- selection

int ListView::itemAt(const Vec2& world) const
{
    ensureLayout();
    // One conversion for the whole list; only turned items need their own.
    const Vec2 inContainer = container()->convertToNodeSpace(world);
    for (size_t i = 0; i < items_.size(); ++i) {
        const Widget& item = *items_[i];
        const bool hit = item.getRotation() == 0
                             ? item.getBoundingBox().containsPoint(inContainer)
                             : Rect({0, 0}, item.getContentSize()).containsPoint(item.convertToNodeSpace(world));
        if (hit) return static_cast<int>(i);
    }
    return -1;
}

// Climbs from a touched node to the ancestor that sits directly in the container. Gives -1 on
// reaching the list itself or the root, and also for a direct child that was not inserted as an
// item.
int ListView::itemContaining(const Node* n) const
{
    for (; n && n != this; n = n->getParent())
        if (n->getParent() == container()) return getIndex(dynamic_cast<const Widget*>(n));
    return -1;
}

void ListView::selectionStarted(int index)
{
    selecting_ = index >= 0;
    if (!selecting_) return;
    selected_ = index;
    if (selectCb_) {
        // Called through a copy, because a listener may replace itself with addEventListener,
        // which would destroy the function while it runs.
        auto cb = selectCb_;
        cb(this, EventType::OnSelectedItemStart);
    }
}

void ListView::selectionEnded()
{
    // Only a tap selects; a drag of the list does not.
    const bool tap = selecting_ && !isDragging();
    selecting_ = false;
    if (tap && selectCb_) {
        auto cb = selectCb_;
        cb(this, EventType::OnSelectedItemEnd);
    }
}

bool ListView::onTouchBegan(Touch& touch)
{
    if (!ScrollView::onTouchBegan(touch)) return false;
    selectionStarted(itemAt(touch.getLocation()));
    return true;
}

void ListView::onTouchEnded(Touch& touch)
{
    // Before the base call, whose pressEnded clears the drag state that tells a tap from a drag.
    selectionEnded();
    ScrollView::onTouchEnded(touch);
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch)
{
    const bool mine = isTouchEnabled() && isEnabled();
    if (mine && type == TouchEventType::Began) selectionStarted(itemContaining(sender));
    if (mine && type == TouchEventType::Ended) selectionEnded();
    if (type == TouchEventType::Cancelled) selecting_ = false;
    ScrollView::interceptTouchEvent(type, sender, touch);
}

// --- cloning

RefPtr<Node> ListView::createEmpty() const
{
    return create();
}

// The selection and its listener are not copied; a clone starts with nothing selected.
void ListView::copyPropertiesTo(Node& into) const
{
    ScrollView::copyPropertiesTo(into);
    if (auto* l = dynamic_cast<ListView*>(&into)) {
        l->margin_ = margin_;
        l->gravity_ = gravity_;
    }
}

// Clones go in through pushBackCustomItem, so that they become items with an index; children added
// straight to the container would not be in items_.
void ListView::copyChildrenTo(Node& copy) const
{
    auto* l = dynamic_cast<ListView*>(&copy);
    if (!l) return ScrollView::copyChildrenTo(copy);
    for (auto& item : items_)
        if (auto c = refCast<Widget>(item->clone())) l->pushBackCustomItem(c.get());
}

} // namespace engine::ui
