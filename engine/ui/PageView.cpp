/*
 * Lays pages out left to right in the inner container, each as large as the view, and shows one by
 * moving the container to minus its index times the width. Adding, removing and resizing run
 * arrangePages and then place the container for current_ again. A released drag goes through
 * onDragReleased, which picks the page, stores it in current_, starts the glide and then tells the
 * listener.
 */
#include "engine/ui/PageView.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

RefPtr<PageView> PageView::create()
{
    return createNode<PageView>();
}

bool PageView::init()
{
    ScrollView::init();
    setDirection(Direction::Horizontal);
    setInertiaScrollEnabled(false);
    setScrollBarEnabled(false);
    return true;
}

void PageView::addPage(Widget* page)
{
    insertPage(page, static_cast<int>(pages_.size()));
}

void PageView::insertPage(Widget* page, int index)
{
    if (!page) return;
    if (page->getParent()) {
        logWarn("page '", page->getName(), "' already has a parent");
        return;
    }
    index = std::clamp(index, 0, static_cast<int>(pages_.size()));
    pages_.insert(pages_.begin() + index, RefPtr<Widget>(page));
    getInnerContainer()->addChild(page);
    // Sizes first, place second: arrangePages resizes the container, and the base clamps its
    // position while doing so, which the next line overrides.
    arrangePages();
    setInnerContainerPosition(pagePosition(current_));
}

void PageView::removePage(Widget* page)
{
    auto it = std::find_if(pages_.begin(), pages_.end(),
                           [page](const RefPtr<Widget>& p) { return p.get() == page; });
    if (it != pages_.end()) removePageAtIndex(static_cast<int>(it - pages_.begin()));
}

void PageView::removePageAtIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(pages_.size())) return;
    RefPtr<Widget> page = pages_[index];
    pages_.erase(pages_.begin() + index);
    page->removeFromParent();
    // The inner max keeps the upper bound at 0 when the last page goes, as std::clamp needs its
    // bounds in order. With three pages and current_ 2, removing page 2 leaves current_ 1.
    current_ = std::clamp(current_, 0, std::max(0, static_cast<int>(pages_.size()) - 1));
    arrangePages();
    setInnerContainerPosition(pagePosition(current_));
}

void PageView::removeAllPages()
{
    auto pages = std::move(pages_);
    pages_.clear();
    for (auto& p : pages) p->removeFromParent();
    current_ = 0;
    arrangePages();
    setInnerContainerPosition({0, 0});
}

Widget* PageView::getPage(int index) const
{
    return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[index].get() : nullptr;
}

void PageView::setContentSize(const Size& s)
{
    ScrollView::setContentSize(s);
    if (!getInnerContainer()) return;
    arrangePages();
    setInnerContainerPosition(pagePosition(current_));
}

void PageView::arrangePages()
{
    const Size& view = getContentSize();
    for (size_t i = 0; i < pages_.size(); ++i) {
        Widget* p = pages_[i].get();
        p->setContentSize(view);
        const Vec2& a = p->getAnchorPoint();
        // Page i fills i * width to (i + 1) * width, and its anchor is added: at width 300, page 2
        // with anchor x 0.5 stands at 750.
        p->setPosition(view.width * (static_cast<float>(i) + a.x), view.height * a.y);
    }
    setInnerContainerSize({view.width * static_cast<float>(std::max<size_t>(1, pages_.size())), view.height});
}

Vec2 PageView::pagePosition(int index) const
{
    return {-getContentSize().width * static_cast<float>(index), 0};
}

void PageView::scrollToPage(int index, float time)
{
    if (pages_.empty()) return;
    current_ = std::clamp(index, 0, static_cast<int>(pages_.size()) - 1);
    startAutoScroll(pagePosition(current_), time, true);
}

void PageView::setCurrentPageIndex(int index)
{
    if (pages_.empty()) return;
    current_ = std::clamp(index, 0, static_cast<int>(pages_.size()) - 1);
    stopAutoScroll();
    setInnerContainerPosition(pagePosition(current_));
}

void PageView::onDragReleased()
{
    if (pages_.empty()) return ScrollView::onDragReleased();
    const float width = getContentSize().width;
    // At width 400 the default threshold is 100. From page 1, whose place is -400, a release at
    // -520 gives moved 120 and turns to page 2; exactly 100 settles back.
    const float threshold = useThreshold_ ? threshold_ : width / 4;
    // How far the pages were dragged from the current page's place (positive = towards the next).
    const float moved = pagePosition(current_).x - getInnerContainerPosition().x;
    int next = current_;
    if (moved > threshold)
        ++next;
    else if (moved < -threshold)
        --next;
    // Past the first or last page the index stays, the view settles back, and the event still
    // fires.
    next = std::clamp(next, 0, static_cast<int>(pages_.size()) - 1);
    current_ = next;
    startAutoScroll(pagePosition(current_), 0.3f, true);
    if (turnCb_) {
        auto cb = turnCb_;
        cb(this, EventType::TurningPage);
    }
}

RefPtr<Node> PageView::createEmpty() const
{
    return create();
}

void PageView::copyPropertiesTo(Node& into) const
{
    ScrollView::copyPropertiesTo(into);
    if (auto* p = dynamic_cast<PageView*>(&into)) {
        p->threshold_ = threshold_;
        p->useThreshold_ = useThreshold_;
        p->current_ = 0;
    }
}

void PageView::copyChildrenTo(Node& copy) const
{
    auto* p = dynamic_cast<PageView*>(&copy);
    if (!p) return ScrollView::copyChildrenTo(copy);
    for (auto& page : pages_)
        if (auto c = refCast<Widget>(page->clone())) p->addPage(c.get());
    // Last, because setCurrentPageIndex clamps to the pages present and does nothing without
    // pages.
    p->setCurrentPageIndex(current_);
}

} // namespace engine::ui
