#pragma once
// The widget base: touch handling shared by every control.
//
// A widget takes a touch when it is touch enabled, enabled, visible with all its
// ancestors, and the touch falls inside its own (possibly rotated or scaled) frame,
// edges included, and inside every clipping ancestor. The press state (highlighted)
// follows the finger: it is on while the touch is inside. A release inside is a tap:
// the touch listener hears Ended and the click listener runs; a release outside or a
// cancel gives Cancelled and no click.
//
// Touches on a widget are also offered to its widget ancestors (interceptTouchEvent)
// so that a drag that starts on a list item still scrolls the list; when the ancestor
// takes over, the item's press is cancelled.
//
// Size: with ignoreContentAdaptWithSize(true) the content size follows the widget's
// natural size (its image or text); otherwise it is the size set. When the natural
// size is unknown (a missing image) the size set is kept, so placeholders keep the
// size a layout gave them.
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine::ui {

// Nodes that clip what is drawn below them; touches outside the clip miss their descendants.
class ClipArea {
public:
    virtual ~ClipArea() = default;
    virtual bool isClipping() const = 0;
    // In the node's own frame.
    virtual Rect getClipRect() const = 0;
};

class Widget : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Cancelled };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static RefPtr<Widget> create();
    bool init() override;
    // Widgets are anchored at their middle unless told otherwise.
    Widget();

    // --- touch state
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Disabled widgets take no touches; enabling or disabling also sets the look (bright).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The look only: false shows the disabled look while the widget still works.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    // The pressed look; set while a touch is held inside.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    // Each replaces the previous listener; an empty function removes it.
    void addTouchEventListener(TouchCallback cb) { touchCb_ = std::move(cb); }
    void addClickEventListener(ClickCallback cb) { clickCb_ = std::move(cb); }

    // World point inside the widget's frame (edges included) and its clipping ancestors.
    virtual bool hitTest(const Vec2& world) const;
    bool isClippedAway(const Vec2& world) const;
    // Where the current or last touch began, moved and ended (world).
    const Vec2& getTouchBeganPosition() const { return touchBegan_; }
    const Vec2& getTouchMovePosition() const { return touchMoved_; }
    const Vec2& getTouchEndPosition() const { return touchEnded_; }
    // Ends the current press without a click (an ancestor started scrolling).
    void cancelPress();

    // --- size and look
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& s) override;
    // The size set by the layout or the game, whatever the natural size.
    const Size& getCustomSize() const { return customSize_; }
    // Size of the image or text the widget shows; zero when it has none.
    virtual Size getNaturalSize() const { return {}; }
    // Greyscale drawing of the widget's own images.
    virtual void setGray(bool gray)
    {
        gray_ = gray;
        markDirty();
    }
    bool isGray() const { return gray_; }

    std::string typeName() const override { return "Widget"; }
    RefPtr<Node> clone() const override;
    void cleanup() override;

protected:
    // Touch phases of this widget's own listener; override and call the base to extend.
    virtual bool onTouchBegan(Touch& touch);
    virtual void onTouchMoved(Touch& touch);
    virtual void onTouchEnded(Touch& touch);
    virtual void onTouchCancelled(Touch& touch);
    // A tap (release inside); the base fires Ended and the click listener.
    virtual void releaseUpEvent();
    // A descendant's touch, offered on its way up; the base passes it further up.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch);
    void propagateTouch(TouchEventType type, Touch& touch);
    void fireTouchEvent(TouchEventType type);

    // Look changes (bright, highlighted, enabled); image widgets pick their picture here.
    virtual void onPressStateChanged() {}
    // Recomputes the content size from the natural size when adapting to it.
    void updateContentSize();

    // Children the widget made for itself (letters, inner containers) are not cloned as
    // children: the clone makes its own. Override both when a widget has such children.
    virtual bool isInternalChild(const Node* /*child*/) const { return false; }
    virtual void copyChildrenTo(Node& copy) const;

    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    void attachListener();
    void detachListener();

    RefPtr<EventListenerTouchOneByOne> listener_;
    TouchCallback touchCb_;
    ClickCallback clickCb_;
    Size customSize_;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallow_ = true;
    bool ignoreSize_ = false;
    bool gray_ = false;
    bool pressCancelled_ = false;
};

// Runs fn on node and every node below it.
void forEachInTree(Node* node, const std::function<void(Node*)>& fn);
// Grey (or normal) drawing for every widget and sprite from node down.
void setGrayInTree(Node* node, bool gray);

} // namespace engine::ui
