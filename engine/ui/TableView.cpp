#include "engine/ui/TableView.h"

#include <algorithm>

namespace engine::ui {

namespace {
constexpr size_t kMaxRecycled = 32;
} // namespace

RefPtr<TableViewCell> TableViewCell::create()
{
    return createNode<TableViewCell>();
}

RefPtr<TableView> TableView::create()
{
    return createNode<TableView>();
}

RefPtr<TableView> TableView::create(const Size& viewSize)
{
    auto t = create();
    t->setContentSize(viewSize);
    return t;
}

bool TableView::init()
{
    ScrollView::init();
    setScrollBarEnabled(false);
    return true;
}

bool TableView::vertical() const
{
    return getDirection() != Direction::Horizontal;
}

Size TableView::sizeOf(int index) const
{
    return source_.cellSize ? source_.cellSize(const_cast<TableView*>(this), index) : Size();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order)
{
    if (order == fillOrder_) return;
    fillOrder_ = order;
    reloadData();
}

void TableView::reloadData()
{
    while (!live_.empty()) recycle(live_.size() - 1);
    count_ = source_.numberOfCells ? std::max(0, source_.numberOfCells(this)) : 0;
    offsets_.assign(static_cast<size_t>(count_) + 1, 0);
    for (int i = 0; i < count_; ++i) {
        const Size s = sizeOf(i);
        offsets_[i + 1] = offsets_[i] + std::max(0.f, vertical() ? s.height : s.width);
    }
    const Size& view = getContentSize();
    const float total = offsets_.back();
    updating_ = true; // no cells until the container has its new size
    setInnerContainerSize(vertical() ? Size(view.width, total) : Size(total, view.height));
    updating_ = false;
    // Show the start: the top for top-down tables, the bottom for bottom-up ones, the left otherwise.
    if (!vertical())
        jumpToLeft();
    else if (fillOrder_ == VerticalFillOrder::TopDown)
        jumpToTop();
    else
        jumpToBottom();
    updateCells();
}

Vec2 TableView::cellOrigin(int index) const
{
    if (!vertical()) return {offsets_[index], 0};
    if (fillOrder_ == VerticalFillOrder::BottomUp) return {0, offsets_[index]};
    return {0, getInnerContainerSize().height - offsets_[index + 1]};
}

void TableView::onContainerMoved()
{
    ScrollView::onContainerMoved();
    updateCells();
}

void TableView::recycle(size_t liveIndex)
{
    RefPtr<TableViewCell> cell = live_[liveIndex];
    live_.erase(live_.begin() + static_cast<long>(liveIndex));
    if (cell == pressedCell_) pressedCell_.reset();
    cell->removeFromParent();
    cell->setIdx(-1);
    // A data source that never dequeues must not make the free list grow without end.
    if (free_.size() < kMaxRecycled) free_.push_back(cell);
}

void TableView::updateCells()
{
    if (updating_ || offsets_.empty() || !source_.cellAtIndex) return;
    updating_ = true; // making a cell may move nothing, but guard against re-entry
    // The visible span along the axis, in the inner container, from the first cell's edge.
    const Vec2 p = getInnerContainerPosition();
    const Size& view = getContentSize();
    const float total = offsets_.back();
    float from, to;
    if (!vertical()) {
        from = -p.x;
        to = from + view.width;
    } else if (fillOrder_ == VerticalFillOrder::BottomUp) {
        from = -p.y;
        to = from + view.height;
    } else {
        // Top-down: offsets run from the container's top.
        const float top = getInnerContainerSize().height + p.y; // container top in view space
        from = top - view.height;
        to = top;
        from = std::max(0.f, from);
        to = std::min(total, to);
    }
    // Cells touching the span, plus one either side so a drag never shows a gap.
    auto first =
        static_cast<int>(std::upper_bound(offsets_.begin(), offsets_.end(), from) - offsets_.begin()) - 2;
    auto last = static_cast<int>(std::lower_bound(offsets_.begin(), offsets_.end(), to) - offsets_.begin());
    first = std::max(0, first);
    last = std::min(count_ - 1, last);

    for (size_t i = live_.size(); i-- > 0;)
        if (live_[i]->getIdx() < first || live_[i]->getIdx() > last) recycle(i);
    for (int idx = first; idx <= last; ++idx) {
        if (cellAtIndex(idx)) continue;
        RefPtr<TableViewCell> cell = source_.cellAtIndex(this, idx);
        if (!cell) continue;
        std::erase(free_, cell); // a dequeued cell is no longer free
        cell->setIdx(idx);
        cell->setAnchorPoint({0, 0});
        cell->setPosition(cellOrigin(idx));
        if (cell->getParent() != getInnerContainer()) {
            cell->removeFromParent();
            getInnerContainer()->addChild(cell.get());
        }
        live_.push_back(cell);
    }
    updating_ = false;
}

RefPtr<TableViewCell> TableView::dequeueCell()
{
    if (free_.empty()) return nullptr;
    RefPtr<TableViewCell> c = free_.back();
    free_.pop_back();
    return c;
}

TableViewCell* TableView::cellAtIndex(int index) const
{
    for (auto& c : live_)
        if (c->getIdx() == index) return c.get();
    return nullptr;
}

// --- taps on cells

TableViewCell* TableView::cellAtWorld(const Vec2& world) const
{
    for (auto& c : live_) {
        const Size s = sizeOf(c->getIdx());
        if (Rect({0, 0}, s).containsPoint(c->convertToNodeSpace(world))) return c.get();
    }
    return nullptr;
}

TableViewCell* TableView::cellContaining(const Node* n) const
{
    for (; n && n != this; n = n->getParent())
        if (auto* c = dynamic_cast<const TableViewCell*>(n); c && n->getParent() == getInnerContainer())
            return const_cast<TableViewCell*>(c);
    return nullptr;
}

void TableView::tapped(TableViewCell* cell)
{
    pressedCell_.reset();
    if (cell && !isDragging() && touchedCb_) {
        RefPtr<TableViewCell> keep(cell);
        auto cb = touchedCb_;
        cb(this, cell);
    }
}

bool TableView::onTouchBegan(Touch& touch)
{
    if (!ScrollView::onTouchBegan(touch)) return false;
    pressedCell_ = cellAtWorld(touch.getLocation());
    return true;
}

void TableView::onTouchEnded(Touch& touch)
{
    // Still on the cell it began on, and no drag.
    TableViewCell* cell =
        pressedCell_ && cellAtWorld(touch.getLocation()) == pressedCell_ ? pressedCell_.get() : nullptr;
    tapped(cell);
    ScrollView::onTouchEnded(touch);
}

void TableView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch)
{
    if (type == TouchEventType::Began) pressedCell_ = cellContaining(sender);
    if (type == TouchEventType::Ended)
        tapped(pressedCell_ && cellAtWorld(touch.getLocation()) == pressedCell_ ? pressedCell_.get()
                                                                                : nullptr);
    if (type == TouchEventType::Cancelled) pressedCell_.reset();
    ScrollView::interceptTouchEvent(type, sender, touch);
}

// --- cloning: a table is built from its data source, not copied

RefPtr<Node> TableView::createEmpty() const
{
    return create();
}

void TableView::copyPropertiesTo(Node& into) const
{
    ScrollView::copyPropertiesTo(into);
    if (auto* t = dynamic_cast<TableView*>(&into)) {
        t->fillOrder_ = fillOrder_; // the data source and listener are the new owner's to set
    }
}

} // namespace engine::ui
