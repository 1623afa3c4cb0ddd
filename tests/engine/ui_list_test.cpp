// List views: item order and placement, selection events, scrolling to items.
#include "ui_fixture.h"

namespace uitest {
namespace {

// Each test builds a list with list(), fills it with row() widgets and then reads back item order,
// item positions or the offset of the inner container. That offset ties most numbers together: it
// is the view's height minus the content's height when the top shows, and 0 when the bottom shows.
// Taps and drags feed the list input, and advanceSeconds lets glides and bounces finish before the
// resting offset is read.
class ListViewTest : public UiTest {
protected:
    // A 200x300 vertical list at the origin.
    ListView* list()
    {
        auto l = ListView::create();
        l->setContentSize({200, 300});
        l->setName("list");
        return place(l, 0, 0);
    }
    // Callers often pass row(...).get() straight to the list. The temporary reference ends with
    // that statement, so the row lives on only through the reference the list holds.
    static RefPtr<Layout> row(const std::string& name, float height = 100)
    {
        auto r = Layout::create();
        r->setContentSize({200, height});
        r->setName(name);
        return r;
    }
    // A space follows every name, the last included, so expected strings end in a space.
    static std::string names(const ListView* l)
    {
        std::string out;
        for (Widget* w : l->getItems()) out += w->getName() + " ";
        return out;
    }
};

TEST_F(ListViewTest, ItemsStackFromTheTopInOrder)
{
    ListView* l = list();
    l->setItemsMargin(10);
    l->pushBackCustomItem(row("a").get());
    l->pushBackCustomItem(row("c").get());
    l->insertCustomItem(row("b").get(), 1);
    l->insertCustomItem(row("z").get(), 99); // past the end appends
    EXPECT_EQ(names(l), "a b c z ");
    EXPECT_EQ(l->getIndex(l->getItem(2)), 2);
    EXPECT_EQ(l->getItem(4), nullptr);

    // 4 x 100 + 3 x 10, top item first.
    EXPECT_FLOAT_EQ(l->getInnerContainerSize().height, 430);
    // Positions are measured upwards from the bottom of the content: 430 - 100 = 330 for the first
    // row, then 330 - 10 - 100 = 220 for the second.
    EXPECT_FLOAT_EQ(l->getItem(0)->getPositionY(), 330);
    EXPECT_FLOAT_EQ(l->getItem(1)->getPositionY(), 220);
    // The view starts at the top.
    EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, 300 - 430);

    l->removeItem(0);
    l->removeItem(7); // out of range: nothing
    EXPECT_EQ(names(l), "b c z ");
    // Three rows and two margins leave 320 units, so the new first row sits at 320 - 100 = 220.
    EXPECT_FLOAT_EQ(l->getItem(0)->getPositionY(), 220);
    l->removeAllItems();
    EXPECT_EQ(l->getItems().size(), 0u);
    EXPECT_FLOAT_EQ(l->getInnerContainerSize().height, 300); // never smaller than the view
}

TEST_F(ListViewTest, ItemsCanBeTakenOutAndPutBackInANewOrder)
{
    ListView* l = list();
    for (const char* n : {"a", "b", "c"}) l->pushBackCustomItem(row(n).get());
    std::vector<RefPtr<Widget>> held;
    // The references must be taken before the list is emptied. After removeAllItems they alone
    // keep the rows alive until they are pushed back.
    for (Widget* w : l->getItems()) held.emplace_back(w);
    l->removeAllItems();
    for (auto it = held.rbegin(); it != held.rend(); ++it) l->pushBackCustomItem(it->get());
    EXPECT_EQ(names(l), "c b a ");
}

TEST_F(ListViewTest, TapOnAnItemGivesStartThenEndWithItsIndex)
{
    ListView* l = list();
    for (const char* n : {"a", "b", "c"}) l->pushBackCustomItem(row(n).get());
    // "b" takes touches itself and passes them on; "c" does not take touches.
    l->getItem(1)->setTouchEnabled(true);
    std::vector<std::string> events;
    l->addEventListener([&](Ref*, ListView::EventType t) {
        events.push_back((t == ListView::EventType::OnSelectedItemStart ? "start " : "end ") +
                         std::to_string(l->getCurSelectedIndex()));
    });
    int rowClicks = 0;
    l->getItem(1)->addClickEventListener([&](Ref*) { ++rowClicks; });

    tap(l->getItem(1));
    // Touch was not enabled on this row by the test, yet the list reports the same pair of events.
    // The click count stays at 1 because its listener is on row 1.
    tap(l->getItem(0));
    EXPECT_EQ(events, (std::vector<std::string>{"start 1", "end 1", "start 0", "end 0"}));
    EXPECT_EQ(rowClicks, 1);
}

TEST_F(ListViewTest, ADragScrollsInsteadOfSelecting)
{
    ListView* l = list();
    for (const char* n : {"a", "b", "c", "d", "e"}) l->pushBackCustomItem(row(n).get());
    l->getItem(0)->setTouchEnabled(true);
    int ends = 0, rowClicks = 0;
    l->addEventListener(
        [&](Ref*, ListView::EventType t) { ends += t == ListView::EventType::OnSelectedItemEnd; });
    l->getItem(0)->addClickEventListener([&](Ref*) { ++rowClicks; });
    const float top = l->getInnerContainerPosition().y; // -200

    // Upwards from the first item: the content follows the finger.
    drag({100, 250}, {100, 330});
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(rowClicks, 0);
    EXPECT_GT(l->getInnerContainerPosition().y, top + 50);

    // However hard it is flung, it comes to rest within bounds.
    drag({100, 100}, {100, 290}, 2);
    advanceSeconds(3);
    // The offset was already above -150, so 190 more units could carry it past 0, the limit at
    // which the last row rests on the bottom of the view.
    EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, 0);
    EXPECT_FALSE(l->isAutoScrolling());
}

TEST_F(ListViewTest, BounceSettlesBackWithinBounds)
{
    ListView* l = list();
    l->setBounceEnabled(true);
    for (const char* n : {"a", "b", "c", "d"}) l->pushBackCustomItem(row(n).get());
    std::vector<ScrollView::EventType> events;
    l->addEventListener([&](Ref*, ScrollView::EventType t) {
        // Scrolling events are left out so that front() and back() are the first and last of the
        // remaining ones.
        if (t != ScrollView::EventType::Scrolling) events.push_back(t);
    });
    drag({100, 150}, {100, 50}); // pulls the top down past its edge
    // Four rows are 400 high, so the top rests at 300 - 400 = -100; anything lower is overshoot.
    EXPECT_LT(l->getInnerContainerPosition().y, -100);
    advanceSeconds(1);
    EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, -100);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), ScrollView::EventType::BounceTop);
    EXPECT_EQ(events.back(), ScrollView::EventType::AutoscrollEnded);
}

TEST_F(ListViewTest, JumpAndScrollToItemsAndEnds)
{
    ListView* l = list();
    for (int i = 0; i < 10; ++i) l->pushBackCustomItem(row("r" + std::to_string(i)).get());
    l->jumpToBottom();
    EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, 0);
    l->jumpToTop();
    EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, -700);

    // Item 3's top at the view's top.
    l->jumpToItem(3, {0, 1}, {0, 1});
    // Three rows lie above item 3, so the offset is -700 + 300 = -400.
    EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, -400);
    // The last item cannot come higher than the bottom allows.
    l->jumpToItem(9, {0, 1}, {0, 1});
    // Item 9 would need -700 + 900 = 200, which is held to the upper limit of 0.
    EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, 0);

    l->scrollToItem(2, {0, 1}, {0, 1}, 0.5f);
    EXPECT_TRUE(l->isAutoScrolling());
    // A little longer than the half-second scroll, so the offset is read at rest: -700 + 200 =
    // -500.
    advanceSeconds(0.6f);
    EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, -500);

    l->jumpToPercentVertical(50);
    EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, -350);
    l->setInnerContainerPosition({0, -123});
    EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, -123);
}

TEST_F(ListViewTest, HorizontalListWithGravity)
{
    ListView* l = list();
    l->setDirection(ScrollView::Direction::Horizontal);
    l->setGravity(ListView::Gravity::Bottom);
    l->setItemsMargin(5);
    auto a = row("a", 50);
    a->setContentSize({80, 50});
    auto b = row("b", 60);
    b->setContentSize({90, 60});
    l->pushBackCustomItem(a.get());
    l->pushBackCustomItem(b.get());
    EXPECT_EQ(a->getPosition(), Vec2(0, 0));
    // The first item's width plus the margin: 80 + 5 = 85.
    EXPECT_EQ(b->getPosition(), Vec2(85, 0));
    EXPECT_FLOAT_EQ(l->getInnerContainerSize().width, 200); // 175 fits: the view's width
}

} // namespace
} // namespace uitest
