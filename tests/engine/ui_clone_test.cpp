// Cloning a widget subtree, as the game does with row templates.
#include "ui_fixture.h"

namespace uitest {
namespace {

// Builds widget trees, clones them and checks that each copy holds the same state in separate
// objects. The clone comes back as a general type, so it is cast to the expected widget and tested
// for null before use. Containers are checked for more than plain children: a list must know its
// items, and a scroll view must keep its content inside the inner container.
class CloneTest : public UiTest {};

TEST_F(CloneTest, CloneKeepsNamesTagsAndWidgetState)
{
    auto row = Layout::create();
    row->setName("row");
    row->setContentSize({300, 60});
    row->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    row->setBackGroundColor({1, 2, 3});
    row->setTouchEnabled(true);
    auto btn = Button::create("btn.png");
    btn->setName("btn");
    btn->setTag(7);
    btn->setTitleText("领取");
    btn->setEnabled(false);
    // Set after setEnabled and to the opposite value, so a copy that derived one flag from the
    // other would fail below.
    btn->setBright(true);
    row->addChild(btn.get(), 3);
    auto label = Text::create("名字", "fonts/msyh.ttf", 18);
    label->setName("name");
    label->getLetter(0); // letters are made on request and are not copied
    auto box = Layout::create();
    box->setName("box");
    row->addChild(box.get());
    // Two levels below the row, so the copy has to be deep, and only the descending lookup finds
    // the label.
    box->addChild(label.get());

    auto copy = refCast<Layout>(row->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "row");
    EXPECT_EQ(copy->getContentSize(), Size(300, 60));
    EXPECT_EQ(copy->getBackGroundColor(), Color3B(1, 2, 3));
    EXPECT_TRUE(copy->isTouchEnabled());

    auto* b = copy->getChildByName<Button>("btn");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, btn.get());
    EXPECT_EQ(b->getTag(), 7);
    EXPECT_EQ(b->getLocalZOrder(), 3);
    EXPECT_EQ(b->getTitleText(), "领取");
    EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(b->isBright());
    EXPECT_EQ(copy->getChildByName("name"), nullptr); // not a direct child
    auto* t = copy->findChildByName<Text>("name");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getString(), "名字");
    EXPECT_EQ(t->getChildrenCount(), 0u);

    // The copy works on its own: listeners are the new owner's to add.
    place(copy, 0, 0);
    copy->setName("copy");
    int clicks = 0;
    // The row itself is never put on stage, so the click must come through the copy, which is
    // touchable only because that flag was cloned.
    copy->addClickEventListener([&](Ref*) { ++clicks; });
    tap(copy.get());
    EXPECT_EQ(clicks, 1);
}

TEST_F(CloneTest, ListAndScrollViewsCloneTheirContent)
{
    auto list = ListView::create();
    list->setContentSize({100, 100});
    list->setItemsMargin(4);
    for (const char* n : {"a", "b"}) {
        auto item = Layout::create();
        item->setName(n);
        item->setContentSize({100, 30});
        list->pushBackCustomItem(item.get());
    }
    auto copy = refCast<ListView>(list->clone());
    ASSERT_NE(copy, nullptr);
    // The copied items must be registered with the list and not merely be its children. This also
    // guards the getItem(1) below.
    ASSERT_EQ(copy->getItems().size(), 2u);
    EXPECT_EQ(copy->getItem(1)->getName(), "b");
    EXPECT_FLOAT_EQ(copy->getItemsMargin(), 4);
    EXPECT_NE(copy->getItem(0), list->getItem(0));

    auto scroll = ScrollView::create();
    scroll->setContentSize({100, 100});
    scroll->setInnerContainerSize({100, 500});
    auto notice = Text::create("公告", "fonts/msyh.ttf", 20);
    notice->setName("notice");
    scroll->addChild(notice.get());
    // Adding to the scroll view puts the child in its inner container, yet the name lookup on the
    // scroll view still finds it, as the check on the copy shows.
    EXPECT_EQ(scroll->getInnerContainer()->getChildByName("notice"), notice.get());
    auto scrollCopy = refCast<ScrollView>(scroll->clone());
    ASSERT_NE(scrollCopy, nullptr);
    EXPECT_EQ(scrollCopy->getInnerContainerSize(), Size(100, 500));
    EXPECT_NE(scrollCopy->getChildByName("notice"), nullptr);
    // Exactly one: content copied once with the container and again through the scroll view's
    // addChild would give two.
    EXPECT_EQ(scrollCopy->getInnerContainer()->getChildrenCount(), 1u);
}

} // namespace
} // namespace uitest
