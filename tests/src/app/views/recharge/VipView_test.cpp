// The VIP panel's first change record: the level it selects, where it scrolls the list,
// the bar and the next-level block, for a new player, the middle levels and the top.
#include "src/app/views/recharge/VipView.h"

#include "engine/layout/ChildLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "src/app/views/MainSceneFixture.h"

namespace {

using nlohmann::json;

class VipViewTest : public mainscenetest::MainSceneTest {
protected:
    void SetUp() override
    {
        MainSceneTest::SetUp();
        showMain();
        enterGame();
    }

    // The thresholds grow by 100 a level, so level n needs n * 100 in total; the expected bar
    // percentages below rest on that.
    static json rows()
    {
        json list = json::array();
        for (int level = 1; level <= 15; ++level)
            list.push_back({{"viplv", level}, {"recharge", level * 100}, {"needyb", level * 10},
                            {"awards", json::array({{{"id", 406}, {"num", level}}})}, {"Desc", "特权"}});
        return list;
    }
    // The rows go in before the change record because the record selects a row and scrolls the
    // list to it. The returned raw pointer stays valid through the scene's reference after the
    // local one ends.
    VipView* open(int level, long long total)
    {
        auto view = VipView::create();
        scene()->addChild(view.get());
        view->showRows(rows());
        view->showChangeRecord({{"viplv", level}, {"totalrecharge", total}, {"btnflags", json::array()}});
        return view.get();
    }
};

// The record selects level + 1, capped at 15. The bar is the total over that level's threshold:
// 250 of 300 for level 3 is 250 / 3 percent. At the top level the next-level block is hidden and
// the bar is full.
TEST_F(VipViewTest, TheFirstRecordSelectsTheNextLevelAndScrollsToIt)
{
    struct Case {
        int level;
        long long total;
        int selected;
        float rowsUp; // rows the list moved up from its top; -1: at its end
        bool blockShown;
        float percent;
    } cases[] = {
        {0, 0, 1, 0, true, 0},       {2, 250, 3, 0, true, 250.f / 3},
        {5, 550, 6, 3, true, 550.f / 6}, {11, 1150, 12, 9, true, 1150.f / 12},
        {12, 1200, 13, -1, true, 1200.f / 13}, {15, 2000, 15, -1, false, 100},
    };
    for (const Case& c : cases) {
        // A new panel for each case, since a later record would leave the selection alone.
        VipView* view = open(c.level, c.total);
        auto* list = engine::seekChild<engine::ui::ListView>(view, "list_vip");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(view->selectedLevel(), c.selected) << c.level;
        // The inner container is at its top at this negative y and at its end at 0, so scrolling
        // down raises y by one row height per row.
        const float top = list->getContentSize().height - list->getInnerContainerSize().height;
        const float y = list->getInnerContainerPosition().y;
        if (c.rowsUp < 0)
            EXPECT_FLOAT_EQ(y, 0) << c.level;
        else
            EXPECT_FLOAT_EQ(y, top + c.rowsUp * VipView::kRowHeight) << c.level;
        EXPECT_EQ(engine::seekChild(view, "Node_4")->isVisible(), c.blockShown) << c.level;
        EXPECT_NEAR(engine::seekChild<engine::ui::LoadingBar>(view, "LoadingBar_1")->getPercent(), c.percent, 0.01)
            << c.level;
        view->removeFromParent();
    }
    // Up to the third row the list stays at its top; the fourth moves it one row of 56, from -440
    // to -384.
    EXPECT_EQ(VipView::scrolledY(3, -440), -440);
    EXPECT_EQ(VipView::scrolledY(4, -440), -384);
}

TEST_F(VipViewTest, LaterRecordsKeepThePlayersSelectionAndRedrawItsPack)
{
    VipView* view = open(3, 300);
    ASSERT_EQ(view->selectedLevel(), 4);
    // The second record has the same level but marks pack 4 as bought, so the selection must stay
    // while the button's title and state change.
    view->showChangeRecord({{"viplv", 3}, {"totalrecharge", 300},
                            {"btnflags", json::array({{{"id", 4}, {"btnflag", 2}}})}});
    EXPECT_EQ(view->selectedLevel(), 4);
    auto* buy = engine::seekChild<engine::ui::Button>(view, "btn_lqjl");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getTitleText(), "已购买");
    EXPECT_FALSE(buy->isEnabled());
}

} // namespace
