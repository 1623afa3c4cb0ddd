#pragma once
// A clipped view onto a larger inner container. A drag moves the container along the
// scroll direction; on release it glides to a stop and settles back within bounds
// (with bounce it may be pulled past an edge and springs back).
//
// The inner container is at least as large as the view. Its position is its lower-left
// corner in the view's frame: (0, viewHeight - innerHeight) shows the top, (0, 0) the
// bottom. Children added through a ScrollView pointer go into the inner container;
// code that holds only a Node* (a layout loader) should add to getInnerContainer().
//
// While clipping is on, a frame visits only the children near the view: those whose
// box, grown by its own size along the scroll direction, meets the view. Uniform rows
// thus get one row of margin either side. Children with an empty box are always
// visited, since what they draw lies in their own children.
#include "engine/ui/Layout.h"

#include <functional>

namespace engine::ui {

class ScrollView : public Layout {
public:
    enum class Direction { None, Vertical, Horizontal, Both };
    enum class EventType {
        ScrollToTop,
        ScrollToBottom,
        ScrollToLeft,
        ScrollToRight,
        Scrolling,
        BounceTop,
        BounceBottom,
        BounceLeft,
        BounceRight,
        AutoscrollEnded,
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static RefPtr<ScrollView> create();
    bool init() override;

    // --- children go to the inner container
    void addChild(Node* child) { inner_->addChild(child); }
    void addChild(Node* child, int z) { inner_->addChild(child, z); }
    void addChild(Node* child, int z, int tag) { inner_->addChild(child, z, tag); }
    void addChild(Node* child, int z, const std::string& name) { inner_->addChild(child, z, name); }
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    template <class T> T* getChildByName(const std::string& name) const
    {
        return dynamic_cast<T*>(getChildByName(name));
    }
    const std::vector<RefPtr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return inner_->getChildrenCount(); }
    void removeChild(Node* child, bool cleanup = true) { inner_->removeChild(child, cleanup); }
    void removeAllChildren(bool cleanup = true) { inner_->removeAllChildren(cleanup); }
    // Laid out: the children stand where they are shown.
    Layout* getInnerContainer() const;

    // --- geometry
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setContentSize(const Size& s) override;
    void setInnerContainerSize(const Size& s);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& p);
    const Vec2& getInnerContainerPosition() const;

    // --- moving (time in seconds; attenuated = slow down towards the end)
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);   // 0 = top, 100 = bottom
    void jumpToPercentHorizontal(float percent); // 0 = left, 100 = right
    void jumpToPercentBothDirection(const Vec2& percent);
    void scrollToTop(float time, bool attenuated = true);
    void scrollToBottom(float time, bool attenuated = true);
    void scrollToLeft(float time, bool attenuated = true);
    void scrollToRight(float time, bool attenuated = true);
    void scrollToPercentVertical(float percent, float time, bool attenuated = true);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated = true);
    void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated = true);
    void stopAutoScroll();
    bool isAutoScrolling() const { return autoScrolling_; }
    bool isDragging() const { return dragging_; }

    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    void setScrollBarEnabled(bool on) { scrollBar_ = on; }
    bool isScrollBarEnabled() const { return scrollBar_; }

    // Each replaces the previous listener. A pending layout is done first, so the
    // moves it causes go to the listener that was there when they were asked for.
    void addEventListener(EventCallback cb)
    {
        ensureLayout();
        eventCb_ = std::move(cb);
    }

    void visit(Renderer& r, const AffineTransform& parentWorld, float parentOpacity) override;
    std::string typeName() const override { return "ScrollView"; }

    // Drag distance (design units) after which a touch scrolls instead of pressing.
    static constexpr float kDragThreshold = 10.f;

protected:
    ~ScrollView() override;
    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) override;

    // The container moved (drag, jump or glide); the base reports Scrolling and edges.
    virtual void onContainerMoved();
    // A drag ended; the base glides and settles. Paging views override.
    virtual void onDragReleased();
    // Inner position limits: lower-left corner from min to max.
    Vec2 minPosition() const;
    Vec2 maxPosition() const;
    Vec2 clampToBounds(Vec2 p) const;
    void startAutoScroll(const Vec2& target, float time, bool attenuated);
    void fireEvent(EventType t);

    // Views that batch the layout of their children (lists) lay out here; every read of
    // the geometry (sizes, offsets, children's places, jumps, drawing, touches) asks first.
    virtual void layOutIfNeeded() {}
    void ensureLayout() const { const_cast<ScrollView*>(this)->layOutIfNeeded(); }
    // The inner container without laying out, for the view's own bookkeeping.
    Layout* container() const { return inner_.get(); }
    void pressStarted(const Touch& touch, bool fromItem);
    // True once the touch has moved far enough to be a drag.
    bool dragMoved(const Touch& touch);
    void pressEnded();

    bool isInternalChild(const Node* child) const override { return child == inner_.get(); }
    void copyChildrenTo(Node& copy) const override;
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    Vec2 allowedDelta(Vec2 delta) const;
    void tickScroll(float dt);
    void reportEdges(Vec2 before);

    RefPtr<Layout> inner_;
    EventCallback eventCb_;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false, inertia_ = true, scrollBar_ = true;
    // press and drag (one touch at a time; a press may come from an item's touch)
    bool pressing_ = false, dragging_ = false, pressFromItem_ = false;
    int pressTouch_ = -1;
    Vec2 pressStart_;
    Vec2 velocity_; // units per second, for the glide
    double lastMoveTime_ = 0;
    // automatic movement (scrollTo..., settling)
    bool autoScrolling_ = false, gliding_ = false;
    Vec2 autoFrom_, autoTo_;
    float autoTime_ = 0, autoElapsed_ = 0;
    bool autoAttenuated_ = true;
};

} // namespace engine::ui
