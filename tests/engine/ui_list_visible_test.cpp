// Long lists: a frame visits only the rows in view (and one either side), and
// adding many rows lays the list out once, when it is next read or drawn.
#include "ui_fixture.h"

#include <functional>
#include <numeric>

namespace uitest {
namespace {

// A row that notes its index in the shared log each time it is drawn.
class LoggedRow : public Layout {
public:
    int index = 0;
    std::vector<int>* log = nullptr;
    void draw(Renderer& r, const AffineTransform& world, float opacity) override
    {
        log->push_back(index);
        Layout::draw(r, world, opacity);
    }
};

class CountingList : public ListView {
public:
    int layouts = 0;
    void doLayout() override
    {
        ++layouts;
        ListView::doLayout();
    }
};

constexpr float kRow = 50;

class LongListTest : public UiTest {
protected:
    // A 200x300 list at the origin with `rows` rows of 50 units.
    CountingList* longList(int rows, bool horizontal = false)
    {
        auto l = createNode<CountingList>();
        if (horizontal) l->setDirection(ScrollView::Direction::Horizontal);
        l->setContentSize(horizontal ? Size(300, 200) : Size(200, 300));
        for (int i = 0; i < rows; ++i) {
            auto r = createNode<LoggedRow>();
            r->setContentSize(horizontal ? Size(kRow, 200) : Size(200, kRow));
            r->index = i;
            r->log = &drawn;
            l->pushBackCustomItem(r.get());
        }
        return place(l, 0, 0);
    }
    std::vector<int> drawnInAFrame()
    {
        drawn.clear();
        Director::getInstance()->drawFrame();
        return drawn;
    }
    static std::vector<int> span(int first, int last)
    {
        std::vector<int> v(static_cast<size_t>(last - first + 1));
        std::iota(v.begin(), v.end(), first);
        return v;
    }
    std::vector<int> drawn;
};

// Shows row `top` at the top of the view with half a row above it cut off.
void showRowHalfCut(ListView* l, int top)
{
    const bool horizontal = l->getDirection() == ScrollView::Direction::Horizontal;
    const float into = kRow * static_cast<float>(top) + kRow / 2;
    if (horizontal) {
        l->setInnerContainerPosition({-into, 0});
    } else {
        const float inner = l->getInnerContainerSize().height, view = l->getContentSize().height;
        l->setInnerContainerPosition({0, view - inner + into});
    }
}

TEST_F(LongListTest, AFrameDrawsTheRowsInViewAndOneEitherSide)
{
    struct Case {
        const char* name;
        bool horizontal;
        std::function<void(ListView*)> move;
        int first, last;
    };
    const Case cases[] = {
        // 300 units show six whole rows; the seventh only touches the edge and is the margin.
        {"top", false, [](ListView* l) { l->jumpToTop(); }, 0, 6},
        // Half of row 500 is cut off, so 500..506 show: 499 and 507 are the margin.
        {"middle", false, [](ListView* l) { showRowHalfCut(l, 500); }, 499, 507},
        {"further down", false, [](ListView* l) { showRowHalfCut(l, 720); }, 719, 727},
        {"bottom", false, [](ListView* l) { l->jumpToBottom(); }, 993, 999},
        {"back to the top", false, [](ListView* l) { l->jumpToTop(); }, 0, 6},
        {"horizontal middle", true, [](ListView* l) { showRowHalfCut(l, 300); }, 299, 307},
    };
    CountingList* vertical = longList(1000);
    CountingList* horizontal = longList(1000, true);
    horizontal->setVisible(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingList* l = c.horizontal ? horizontal : vertical;
        vertical->setVisible(!c.horizontal);
        horizontal->setVisible(c.horizontal);
        c.move(l);
        EXPECT_EQ(drawnInAFrame(), span(c.first, c.last));
    }
}

TEST_F(LongListTest, AGlideAndATapReachTheRowsNowInView)
{
    CountingList* l = longList(1000);
    drawnInAFrame();
    l->scrollToItem(400, {0, 1}, {0, 1}, 0.5f);
    advanceSeconds(0.6f);
    // 400..405 fill the view; 399 and 406 touch its edges.
    EXPECT_EQ(drawnInAFrame(), span(399, 406));
    // Row 400 fills the top 50 units of the view: 160 units below the top is row 403.
    touchBegan({100, 140});
    touchEnded({100, 140});
    EXPECT_EQ(l->getCurSelectedIndex(), 403);
}

TEST_F(LongListTest, WithoutClippingEveryRowIsDrawn)
{
    CountingList* l = longList(40);
    l->setClippingEnabled(false);
    EXPECT_EQ(drawnInAFrame(), span(0, 39));
}

TEST_F(LongListTest, ManyInsertsLayOutOnceWhenTheListIsNextReadOrDrawn)
{
    struct Case {
        const char* name;
        std::function<float(ListView*)> read;
        float want;
    };
    // 30 rows of 50 in a 300-unit view that shows the top.
    const Case cases[] = {
        {"inner size", [](ListView* l) { return l->getInnerContainerSize().height; }, 1500},
        {"inner container", [](ListView* l) { return l->getInnerContainer()->getContentSize().height; }, 1500},
        {"scroll offset", [](ListView* l) { return l->getInnerContainerPosition().y; }, -1200},
        {"item position", [](ListView* l) { return l->getItem(0)->getPositionY(); }, 1450},
        {"items", [](ListView* l) { return l->getItems().back()->getPositionY(); }, 0},
        {"jump to item",
         [](ListView* l) {
             l->jumpToItem(29, {0, 0}, {0, 0});
             return l->getInnerContainerPosition().y;
         },
         0},
        {"jump to percent",
         [](ListView* l) {
             l->jumpToPercentVertical(50);
             return l->getInnerContainerPosition().y;
         },
         -600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene()->removeAllChildren();
        CountingList* l = longList(30);
        // A short list lays out at once; past a few rows, the changes wait.
        const int opened = l->layouts;
        EXPECT_LT(opened, 30);
        EXPECT_FLOAT_EQ(c.read(l), c.want);
        EXPECT_EQ(l->layouts, opened + 1);
        c.read(l);
        EXPECT_EQ(l->layouts, opened + 1);
    }

    CountingList* l = longList(1000);
    drawnInAFrame();
    const int opened = l->layouts;
    EXPECT_LT(opened, 30);
    l->insertCustomItem(Layout::create().get(), 0);
    l->removeItem(500);
    l->setItemsMargin(2);
    drawnInAFrame();
    drawnInAFrame();
    EXPECT_EQ(l->layouts, opened + 1);

    // Nothing drawn or read: the next frame lays out before any input reaches the rows.
    Director::getInstance()->setDrawEveryFrame(false);
    l->removeItem(0);
    advanceFrames(1);
    EXPECT_EQ(l->layouts, opened + 2);
}

} // namespace
} // namespace uitest
