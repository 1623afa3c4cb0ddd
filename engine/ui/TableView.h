#pragma once
// A recycling table: only the cells in view (and a row either side) exist. Cells that
// scroll out are kept for reuse; the data source's cellAtIndex should take one with
// dequeueCell() before making a new one.
//
// Vertical tables fill from the top (TopDown, index 0 at the top) or from the bottom
// (BottomUp, index 0 at the bottom); horizontal ones from the left. reloadData asks
// the data source again and shows the top (first) cells.
#include "engine/ui/ScrollView.h"

#include <functional>
#include <vector>

namespace engine::ui {

class TableView;

class TableViewCell : public Node {
public:
    static RefPtr<TableViewCell> create();
    int getIdx() const { return idx_; }
    void setIdx(int i) { idx_ = i; }
    std::string typeName() const override { return "TableViewCell"; }

protected:
    RefPtr<Node> createEmpty() const override { return create(); }

private:
    int idx_ = -1;
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };
    struct DataSource {
        std::function<int(TableView*)> numberOfCells;
        std::function<Size(TableView*, int index)> cellSize;
        // A cell for that index, filled; take one from dequeueCell() when there is one.
        std::function<RefPtr<TableViewCell>(TableView*, int index)> cellAtIndex;
    };
    using CellTouchedCallback = std::function<void(TableView*, TableViewCell*)>;

    static RefPtr<TableView> create(const Size& viewSize);
    static RefPtr<TableView> create();
    bool init() override;

    void setDataSource(DataSource ds) { source_ = std::move(ds); }
    // A tap on a cell (a touch released on it without dragging).
    void setCellTouchedCallback(CellTouchedCallback cb) { touchedCb_ = std::move(cb); }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    void reloadData();
    // A recycled cell, or none.
    RefPtr<TableViewCell> dequeueCell();
    // The live cell of that index, or none when it is out of view.
    TableViewCell* cellAtIndex(int index) const;
    int getNumberOfCells() const { return count_; }
    size_t getLiveCellCount() const { return live_.size(); }
    size_t getRecycledCellCount() const { return free_.size(); }

    std::string typeName() const override { return "TableView"; }

protected:
    bool onTouchBegan(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) override;
    void onContainerMoved() override;
    void copyChildrenTo(Node& /*copy*/) const override {}
    RefPtr<Node> createEmpty() const override;
    void copyPropertiesTo(Node& into) const override;

private:
    bool vertical() const;
    Size sizeOf(int index) const;
    // Origin of a cell in the inner container.
    Vec2 cellOrigin(int index) const;
    void updateCells();
    void recycle(size_t liveIndex);
    TableViewCell* cellAtWorld(const Vec2& world) const;
    TableViewCell* cellContaining(const Node* descendant) const;
    void tapped(TableViewCell* cell);

    DataSource source_;
    CellTouchedCallback touchedCb_;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TopDown;
    int count_ = 0;
    std::vector<float> offsets_; // start of each cell along the scroll axis, from the first
    std::vector<RefPtr<TableViewCell>> live_, free_;
    RefPtr<TableViewCell> pressedCell_;
    bool updating_ = false;
};

} // namespace engine::ui
