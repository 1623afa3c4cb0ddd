// Page views, check boxes and radio groups: the events the game relies on.
#include "ui_fixture.h"

namespace uitest {
namespace {

class PageViewTest : public UiTest {
protected:
    // Four pages of a 400x300 view at the origin.
    PageView* pages()
    {
        auto pv = PageView::create();
        pv->setContentSize({400, 300});
        for (int i = 0; i < 4; ++i) {
            auto p = Layout::create();
            p->setName("page" + std::to_string(i));
            pv->addPage(p.get());
        }
        pv->addEventListener(
            [this](Ref*, PageView::EventType) { turns_.push_back(view_->getCurrentPageIndex()); });
        view_ = place(pv, 0, 0);
        return view_;
    }
    PageView* view_ = nullptr;
    std::vector<int> turns_;
};

TEST_F(PageViewTest, ASwipePastTheThresholdTurnsThePage)
{
    PageView* pv = pages();
    EXPECT_EQ(pv->getPage(1)->getContentSize(), Size(400, 300)); // pages take the view's size

    drag({300, 150}, {150, 150}); // 150 > a quarter of 400
    EXPECT_EQ(pv->getCurrentPageIndex(), 1);
    advanceSeconds(0.5f);
    EXPECT_FLOAT_EQ(pv->getInnerContainerPosition().x, -400);

    drag({300, 150}, {250, 150}); // 50: not enough, back to page 1
    EXPECT_EQ(pv->getCurrentPageIndex(), 1);
    advanceSeconds(0.5f);
    EXPECT_FLOAT_EQ(pv->getInnerContainerPosition().x, -400);

    drag({100, 150}, {300, 150}); // back to page 0
    EXPECT_EQ(turns_, (std::vector<int>{1, 1, 0}));
}

TEST_F(PageViewTest, CustomThresholdAndScrollToPage)
{
    PageView* pv = pages();
    pv->setCustomScrollThreshold(30);
    drag({300, 150}, {250, 150});
    EXPECT_EQ(pv->getCurrentPageIndex(), 1);

    // Arrows: the index changes at once, the pages glide, no turn event.
    turns_.clear();
    pv->scrollToPage(3);
    EXPECT_EQ(pv->getCurrentPageIndex(), 3);
    advanceSeconds(0.5f);
    EXPECT_FLOAT_EQ(pv->getInnerContainerPosition().x, -1200);
    pv->scrollToPage(9);
    EXPECT_EQ(pv->getCurrentPageIndex(), 3);
    EXPECT_TRUE(turns_.empty());

    pv->removePageAtIndex(3);
    EXPECT_EQ(pv->getCurrentPageIndex(), 2);
    pv->removeAllPages();
    EXPECT_EQ(pv->getPageCount(), 0u);
    pv->scrollToPage(1); // nothing to scroll to
    EXPECT_EQ(pv->getCurrentPageIndex(), 0);
}

class CheckBoxTest : public UiTest {};

TEST_F(CheckBoxTest, TapTogglesAfterTheTouchAndClickEvents)
{
    auto cb = CheckBox::create("bg.png", "cross.png");
    cb->ignoreContentAdaptWithSize(false);
    cb->setContentSize({40, 40});
    place(cb, 100, 100);
    TouchLog log;
    log.hook(cb.get());
    cb->addEventListener([&](Ref*, CheckBox::EventType t) {
        log.add(t == CheckBox::EventType::Selected ? "selected" : "unselected");
    });

    tap(cb.get());
    tap(cb.get());
    EXPECT_EQ(log.text, "B E click selected B E click unselected");

    log.text.clear();
    cb->setSelected(true); // silent
    EXPECT_TRUE(cb->isSelected());
    cb->setSelected(true, true); // unchanged: nothing to tell
    cb->setSelected(false, true);
    EXPECT_EQ(log.text, "unselected");

    log.text.clear();
    cb->setTouchEnabled(false);
    tap(cb.get());
    EXPECT_EQ(log.text, "");
}

TEST_F(CheckBoxTest, RadioGroupKeepsOneSelected)
{
    auto group = RadioButtonGroup::create();
    scene()->addChild(group.get());
    std::vector<RefPtr<RadioButton>> buttons;
    for (int i = 0; i < 3; ++i) {
        auto b = RadioButton::create("off.png", "on.png");
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize({40, 40});
        place(b, 100.f + 100.f * static_cast<float>(i), 100);
        group->addRadioButton(b.get());
        buttons.push_back(b);
    }
    EXPECT_EQ(group->getSelectedButtonIndex(), 0); // the first is selected when none may be
    std::vector<int> changes;
    group->addEventListener(
        [&](RadioButton*, int index, RadioButtonGroup::EventType) { changes.push_back(index); });

    tap(buttons[2].get());
    tap(buttons[2].get()); // already on: stays on, no change
    EXPECT_EQ(group->getSelectedButtonIndex(), 2);
    EXPECT_FALSE(buttons[0]->isSelected());

    group->setSelectedButtonWithoutEvent(1);
    EXPECT_EQ(group->getSelectedButtonIndex(), 1);
    group->setSelectedButton(0);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
}

} // namespace
} // namespace uitest
