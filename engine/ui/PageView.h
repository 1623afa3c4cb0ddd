#pragma once
// Pages side by side, each the size of the view. A horizontal drag moves them; on
// release the view turns to the next or previous page when the drag was longer than
// the scroll threshold (a quarter of the width unless a custom one is set), or settles
// back. Every swipe ends with the TurningPage event, the current index already set.
// scrollToPage sets the current index at once and glides there without the event.
#include "engine/ui/ScrollView.h"

#include <functional>
#include <vector>

namespace engine::ui {

class PageView : public ScrollView {
public:
    enum class EventType { TurningPage };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static RefPtr<PageView> create();
    bool init() override;

    void addPage(Widget* page);
    void insertPage(Widget* page, int index);
    void removePage(Widget* page);
    void removePageAtIndex(int index);
    void removeAllPages();
    const std::vector<RefPtr<Widget>>& getPages() const { return pages_; }
    size_t getPageCount() const { return pages_.size(); }
    // None when out of range.
    Widget* getPage(int index) const;

    // Out-of-range indexes are clamped; nothing happens without pages.
    void scrollToPage(int index, float time = 0.3f);
    void setCurrentPageIndex(int index); // jumps
    int getCurrentPageIndex() const { return current_; }

    // Drag distance that turns a page; setting one also switches it on.
    void setCustomScrollThreshold(float distance)
    {
        threshold_ = distance;
        useThreshold_ = true;
    }
    float getCustomScrollThreshold() const { return threshold_; }
    void setUsingCustomScrollThreshold(bool on) { useThreshold_ = on; }
    bool isUsingCustomScrollThreshold() const { return useThreshold_; }

    using ScrollView::addEventListener;
    // Replaces the previous page-turn listener.
    void addEventListener(EventCallback cb) { turnCb_ = std::move(cb); }

    void setContentSize(const Size& s) override;
    std::string typeName() const override { return "PageView"; }

protected:
    void onDragReleased() override;
    void copyChildrenTo(Node& copy) const override;
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    void arrangePages();
    Vec2 pagePosition(int index) const;

    std::vector<RefPtr<Widget>> pages_;
    EventCallback turnCb_;
    int current_ = 0;
    float threshold_ = 0;
    bool useThreshold_ = false;
};

} // namespace engine::ui
