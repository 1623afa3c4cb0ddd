// The recycling table view: only cells in view exist, and they are reused.
#include "ui_fixture.h"

namespace uitest {
namespace {

// The table asks three callbacks for the cell count, the cell size and the cell itself, and the
// fixture's members feed and watch them. Tests change count_ and then call reloadData, which makes
// the table ask again. made_ counts cells created because none could be reused, so it stays small
// however far the table scrolls.
class TableViewTest : public UiTest {
protected:
    // 100 cells of 200x40 in a 200x400 view at the origin.
    TableView* table(int count = 100)
    {
        auto t = TableView::create({200, 400});
        count_ = count;
        t->setDataSource({
            [this](TableView*) { return count_; },
            [](TableView*, int) { return Size(200, 40); },
            [this](TableView* tv, int index) {
                // An empty result means there is no spare cell, and only then is one made. The
                // name is set either way, because a reused cell still carries that of its former
                // index.
                RefPtr<TableViewCell> cell = tv->dequeueCell();
                if (!cell) {
                    cell = TableViewCell::create();
                    cell->setContentSize({200, 40});
                    ++made_;
                }
                cell->setName("cell" + std::to_string(index));
                return cell;
            },
        });
        place(t, 0, 0);
        t->reloadData();
        return t.get();
    }
    int count_ = 0;
    int made_ = 0;
};

TEST_F(TableViewTest, OnlyCellsInViewLiveAndScrolledOutOnesAreReused)
{
    TableView* t = table();
    EXPECT_FLOAT_EQ(t->getInnerContainerSize().height, 4000);
    ASSERT_NE(t->cellAtIndex(0), nullptr);
    EXPECT_EQ(t->cellAtIndex(50), nullptr);
    const size_t firstLive = t->getLiveCellCount();
    EXPECT_LE(firstLive, 12u); // ten in view and a spare

    // Index 0 at the top of the view.
    Vec2 top = t->cellAtIndex(0)->convertToWorldSpace({0, 40});
    EXPECT_FLOAT_EQ(top.y, 400);

    // Each step moves 5% of the 3600 scrollable units, which is 180 units or four and a half
    // cells, so cells keep leaving and entering the view.
    for (float p = 0; p <= 100; p += 5) {
        t->jumpToPercentVertical(p);
        EXPECT_LE(t->getLiveCellCount(), 13u) << "at " << p << "%";
    }
    ASSERT_NE(t->cellAtIndex(99), nullptr);
    EXPECT_FLOAT_EQ(t->cellAtIndex(99)->convertToWorldSpace({0, 0}).y, 0);
    EXPECT_LE(made_, 14) << "cells were made instead of reused";
    EXPECT_EQ(t->cellAtIndex(99)->getIdx(), 99);
}

TEST_F(TableViewTest, BottomUpPutsTheFirstCellAtTheBottom)
{
    TableView* t = table(5); // 200 high content in a 400 view
    t->setVerticalFillOrder(TableView::VerticalFillOrder::BottomUp);
    ASSERT_NE(t->cellAtIndex(0), nullptr);
    ASSERT_NE(t->cellAtIndex(4), nullptr);
    EXPECT_FLOAT_EQ(t->cellAtIndex(0)->getPositionY(), 0);
    // Four cells of 40 lie below it.
    EXPECT_FLOAT_EQ(t->cellAtIndex(4)->getPositionY(), 160);

    t->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    // Content shorter than the view is aligned to the top: 400 - 40 = 360.
    EXPECT_FLOAT_EQ(t->cellAtIndex(0)->getPositionY(), 360);
}

TEST_F(TableViewTest, ReloadAsksTheDataSourceAgain)
{
    TableView* t = table(3);
    EXPECT_EQ(t->getNumberOfCells(), 3);
    count_ = 0;
    t->reloadData();
    EXPECT_EQ(t->getLiveCellCount(), 0u);
    count_ = 50;
    t->reloadData();
    EXPECT_NE(t->cellAtIndex(0), nullptr);
    EXPECT_EQ(t->cellAtIndex(0)->getName(), "cell0");
}

TEST_F(TableViewTest, TapOnACellReportsItButADragDoesNot)
{
    TableView* t = table();
    std::vector<int> touched;
    t->setCellTouchedCallback([&](TableView*, TableViewCell* c) { touched.push_back(c->getIdx()); });
    tapAt({100, 390}); // cell 0
    tapAt({100, 330}); // cell 1 (360..320)
    // The drag begins on a cell too, but adds no index to the list.
    drag({100, 100}, {100, 300});
    EXPECT_EQ(touched, (std::vector<int>{0, 1}));
}

} // namespace
} // namespace uitest
