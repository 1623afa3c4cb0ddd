#pragma once
// A scroll view whose inner container holds a row (vertical) or column (horizontal)
// of items. Changes to the items, margin, gravity or size of a short list are laid out
// at once; a long list lays them out together, once, when it is next drawn, anything
// reads its geometry, or the next frame begins, so that opening a list of many rows
// costs one layout. Vertical lists stack items from the top down; horizontal ones
// from the left.
//
// Selection: a touch that begins on an item selects it (OnSelectedItemStart, and
// getCurSelectedIndex gives its index); releasing it without dragging the list gives
// OnSelectedItemEnd.
#include "engine/ui/ScrollView.h"

#include <functional>
#include <vector>

namespace engine::ui {

class ListView : public ScrollView {
public:
    enum class Gravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };
    enum class EventType { OnSelectedItemStart, OnSelectedItemEnd };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static RefPtr<ListView> create();
    bool init() override;

    void pushBackCustomItem(Widget* item);
    // index past the end appends.
    void insertCustomItem(Widget* item, int index);
    void removeItem(int index);
    void removeLastItem();
    void removeAllItems();
    // None when out of range. Both lay out first, like every read of the items' places.
    Widget* getItem(int index) const;
    std::vector<Widget*> getItems() const;
    size_t getItemCount() const { return items_.size(); }
    // -1 when the widget is not an item of this list.
    int getIndex(const Widget* item) const;
    int getCurSelectedIndex() const { return selected_; }
    void setCurSelectedIndex(int index);

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity g);
    Gravity getGravity() const { return gravity_; }

    // Arranges the items now (after an item changed its size).
    void doLayout() override;
    void refreshView() { doLayout(); }

    // Brings an item so that its point at itemAnchor (0..1 of its size) sits at
    // positionInView (0..1 of the view), within the scroll bounds.
    void jumpToItem(int index, const Vec2& positionInView = {0, 1}, const Vec2& itemAnchor = {0, 1});
    void scrollToItem(int index, const Vec2& positionInView = {0, 1}, const Vec2& itemAnchor = {0, 1},
                      float time = 0.3f);

    using ScrollView::addEventListener;
    // Replaces the previous selection listener.
    void addEventListener(EventCallback cb) { selectCb_ = std::move(cb); }

    void setContentSize(const Size& s) override;
    std::string typeName() const override { return "ListView"; }

protected:
    bool onTouchBegan(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) override;
    void layOutIfNeeded() override;
    void copyChildrenTo(Node& copy) const override;
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    void requestLayout();
    Vec2 positionShowing(int index, const Vec2& positionInView, const Vec2& itemAnchor) const;
    int itemAt(const Vec2& world) const;
    int itemContaining(const Node* descendant) const;
    void selectionStarted(int index);
    void selectionEnded();

    std::vector<RefPtr<Widget>> items_;
    EventCallback selectCb_;
    float margin_ = 0;
    Gravity gravity_ = Gravity::CenterHorizontal;
    int selected_ = -1;
    bool selecting_ = false;
    bool layoutPending_ = false;
};

} // namespace engine::ui
