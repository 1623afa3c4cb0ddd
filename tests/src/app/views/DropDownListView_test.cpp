/*
 * Works the drop-down box by tapping its button, the texts of its open list and a place outside
 * it. Each test gets its box from show, which sets texts, choice and callback before the box goes
 * on the stage; indices reported later collect in one vector. The checks then compare the chosen
 * text, the open state and that vector.
 */
#include "SharedWidgetsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ListView.h"
#include "src/app/views/common/DropDownListView.h"

#include <vector>

namespace widgetstest {
namespace {

class DropDownTest : public SharedWidgetsTest {
protected:
    // Three texts at (300, 400), with the arrow pictures of the widget frame list.
    DropDownListView* show(int selected = 0)
    {
        auto made = DropDownListView::create();
        made->setImagePath("none.png", "none.png", "none.png", "img_equipStar_1.png", "img_equipStar_2.png");
        made->setListItemInfo({"全部", "武器", "防具"});
        made->setSelectedIndex(selected);
        made->addItemSelectedCallback([this](int index) { reported.push_back(index); });
        made->setPosition(300, 400);
        // From here the parent holds a reference, so the raw pointer returned below stays valid
        // while the box is on the stage.
        uiRoot->addChild(made.get());
        return made.get();
    }
    // Returns the text of the first label among the cell's children, or an empty text when there
    // is none.
    static std::string cellText(DropDownListView* box, int index)
    {
        engine::Node* cell = box->getList()->getItem(index);
        for (const auto& c : cell->getChildren())
            if (auto* label = dynamic_cast<engine::ui::Label*>(c.get())) return label->getString();
        return "";
    }

    // The indices handed to the callback, in the order they came.
    std::vector<int> reported;
};

TEST_F(DropDownTest, ShowsTheChosenTextAndOpensTheListBelowOnATap)
{
    auto* box = show(1);
    EXPECT_EQ(box->getChosenText(), "武器");
    EXPECT_FALSE(box->isListOpen());
    EXPECT_TRUE(reported.empty()) << "the choice before the stage is not reported";

    tap(box->getButton());
    ASSERT_TRUE(box->isListOpen());
    EXPECT_TRUE(played("sound/104.mp3"));
    ASSERT_EQ(box->getList()->getItems().size(), 3u);
    EXPECT_EQ(cellText(box, 2), "防具");
    EXPECT_FLOAT_EQ(box->getList()->getContentSize().height, 3 * box->getCellHeight());
    EXPECT_FLOAT_EQ(box->getList()->getWorldBoundingBox().getMaxY(),
                    box->getButton()->getWorldBoundingBox().getMinY())
        << "the list hangs from the box's lower edge";

    tap(box->getButton());
    EXPECT_FALSE(box->isListOpen()) << "a second tap closes it";
}

TEST_F(DropDownTest, TappingATextChoosesItClosesTheListAndReportsItsIndex)
{
    auto* box = show();
    tap(box->getButton());
    tap(box->getList()->getItem(2));
    EXPECT_EQ(box->getChosenText(), "防具");
    EXPECT_EQ(box->getSelectedIndex(), 2);
    EXPECT_FALSE(box->isListOpen());
    EXPECT_EQ(reported, std::vector<int>{2});
}

TEST_F(DropDownTest, ATapElsewhereClosesTheListAndStillReachesWhatIsThere)
{
    int clicks = 0;
    auto other = engine::ui::Button::create("none.png", "none.png", "", engine::ui::TextureResType::Plist);
    // Without this the button would take its size from its picture, and the 80 by 40 set next
    // would not hold.
    other->ignoreContentAdaptWithSize(false);
    other->setContentSize({80, 40});
    other->setPosition(800, 100);
    other->addClickEventListener([&](engine::Ref*) { ++clicks; });
    uiRoot->addChild(other.get());

    auto* box = show();
    tap(box->getButton());
    ASSERT_TRUE(box->isListOpen());
    // This one tap has to do both things: close the list and click the button, which lies well
    // away from the box at (300, 400).
    tap(other.get());
    EXPECT_FALSE(box->isListOpen());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(box->getChosenText(), "全部");
    EXPECT_TRUE(reported.empty());
}

TEST_F(DropDownTest, AChoiceOutOfRangeShowsTheFirstTextAndTheListIsCappedInHeight)
{
    // Three texts make 0 to 2 the valid choices, so both 7 and -1 fall back to 0. The 7 is set
    // before the stage and stays unreported; the -1 is reported once, as the corrected 0 and not
    // as -1.
    auto* box = show(7);
    EXPECT_EQ(box->getChosenText(), "全部");
    box->setSelectedIndex(-1);
    EXPECT_EQ(box->getChosenText(), "全部");
    EXPECT_EQ(reported, std::vector<int>{0}) << "a choice on the stage is reported";

    // Ten cells would be taller than the limit of 100, so the list stops there. Its height can be
    // read without opening it.
    auto tall = DropDownListView::create();
    tall->setListItemInfo(std::vector<std::string>(10, "x"));
    tall->setMaxHeight(100);
    uiRoot->addChild(tall.get());
    EXPECT_FLOAT_EQ(tall->getList()->getContentSize().height, 100);
}

} // namespace
} // namespace widgetstest
