/*
 * Checks the row of up to four resource slots, each with a picture and an amount. The row takes a
 * list of item ids, builds its slots only when it enters the scene, and reads the amounts from the
 * main player's purses and bag. It does not follow later changes by itself, so an owner has to
 * call updateCount after the player's numbers move. The fixture gives the player known purses
 * first, and the helpers then read each slot through its child names.
 */
#include "SharedWidgetsFixture.h"
#include "core/game/ItemInfo.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/views/Widget_ResPlusList.h"

namespace widgetstest {
namespace {

class ResPlusListTest : public SharedWidgetsTest {
protected:
    // The base fixture is set up first, then the purses; 150000 gold is chosen large enough to
    // show the shortened form.
    void SetUp() override
    {
        SharedWidgetsTest::SetUp();
        auto* player = tolv::MainPlayerModel::getInstance();
        player->setGoldNum(150000);
        player->setBindGoldNum(20);
        player->setYBNum(7);
        player->setBindYBNum(3);
    }

    // The slots exist only once the row is under uiRoot, so it is attached before it is returned.
    // The raw pointer stays valid because uiRoot holds the row after the local reference ends.
    Widget_ResPlusList* show(std::optional<std::vector<int>> resources, bool vertical = false)
    {
        auto row = Widget_ResPlusList::create(std::move(resources), vertical);
        uiRoot->addChild(row.get());
        return row.get();
    }
    static bool shown(Widget_ResPlusList* row, int slot) { return row->getSlot(slot)->isVisible(); }
    // The amount the slot shows.
    static std::string amount(Widget_ResPlusList* row, int slot)
    {
        auto* count = engine::seekChild<engine::ui::Text>(row->getSlot(slot), "count");
        return count ? count->getString() : "<no count>";
    }
    // The frame of the picture in the slot; "" without one.
    static std::string picture(Widget_ResPlusList* row, int slot)
    {
        engine::Node* icon = engine::seekChild(row->getSlot(slot), "icon");
        // Requiring exactly one child also catches a picture stacked on top of an old one.
        if (!icon || icon->getChildrenCount() != 1) return "";
        auto* sprite = dynamic_cast<engine::ui::Sprite*>(icon->getChildren()[0].get());
        return sprite ? sprite->getResourceName() : "";
    }
};

TEST_F(ResPlusListTest, TheDefaultRowShowsGoldAndBoundGoldWithTheirAmounts)
{
    // With no list given, the row uses a default of four ids, of which only the first two name
    // items.
    auto row = Widget_ResPlusList::create();
    EXPECT_EQ(row->getSlot(1), nullptr) << "built when it enters";
    uiRoot->addChild(row.get());
    ASSERT_NE(row->getSlot(1), nullptr);

    EXPECT_EQ(picture(row.get(), 1), "ui_itm0140.png");
    EXPECT_EQ(amount(row.get(), 1), "15万");
    EXPECT_EQ(picture(row.get(), 2), "ui_itm0141.png");
    EXPECT_EQ(amount(row.get(), 2), "20");
    EXPECT_FALSE(shown(row.get(), 3)) << "0 names no item";
    EXPECT_FALSE(shown(row.get(), 4)) << "-1 names no item";
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_FALSE(engine::seekChild(row->getSlot(slot), "btn")->isVisible()) << "no plus button";
}

TEST_F(ResPlusListTest, ANegativeIdShowsItsPictureAndTheBoundAndUnboundAmountsTogether)
{
    // For -142 the picture is that of item 142, while the amount is both purses together: 7 + 3 =
    // 10.
    auto* row = show(std::vector<int>{-142, 142, 143});
    EXPECT_EQ(picture(row, 1), "ui_itm0142.png");
    EXPECT_EQ(amount(row, 1), "10");
    EXPECT_EQ(amount(row, 2), "7");
    EXPECT_EQ(amount(row, 3), "3");
    EXPECT_FALSE(shown(row, 4)) << "a shorter list hides the rest";
}

TEST_F(ResPlusListTest, MaterialsCountFromTheBagAndAmountsFollowAnUpdate)
{
    auto stone = tolv::ItemInfo::create();
    stone->setItemID(406);
    stone->setPileCount(12);
    auto* player = tolv::MainPlayerModel::getInstance();
    // The bag and the test share this one item object, so changing its pile count later changes
    // what the bag holds.
    player->setBagItem(0, stone);

    // Ids that are not currencies are counted from the bag. The unknown 9999 hides its slot.
    auto* row = show(std::vector<int>{406, 140, 9999});
    EXPECT_EQ(picture(row, 1), "ui_itm0406.png");
    EXPECT_EQ(amount(row, 1), "12");
    EXPECT_FALSE(shown(row, 3)) << "an id without a table entry";

    // Both the purse and the pile change here, yet the row goes on showing the old amounts until
    // updateCount reads them again.
    player->setGoldNum(99);
    stone->setPileCount(13);
    EXPECT_EQ(amount(row, 2), "15万") << "not before an update";
    row->updateCount();
    EXPECT_EQ(amount(row, 1), "13");
    EXPECT_EQ(amount(row, 2), "99");
}

TEST_F(ResPlusListTest, AtMostFourAndStackedDownwardWhenVertical)
{
    // Five ids are given for four slots: 145 is dropped without an error, slot 5 does not exist,
    // and slot 4 still shows the 3 of id 143.
    auto* flat = show(std::vector<int>{140, 141, 142, 143, 145});
    for (int slot = 1; slot <= 4; ++slot) EXPECT_TRUE(shown(flat, slot)) << slot;
    EXPECT_EQ(flat->getSlot(5), nullptr);
    EXPECT_EQ(amount(flat, 4), "3") << "the fifth id is dropped";
    EXPECT_EQ(flat->getSlot(2)->getPosition(), engine::Vec2(160, 0));

    auto* column = show(std::vector<int>{140, 141, 142}, true);
    // Vertical slots step down by their own height, so y runs 0, -height, -2 * height; a flat row
    // steps right by 160 instead.
    const float height = column->getSlot(1)->getContentSize().height;
    EXPECT_EQ(column->getSlot(1)->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(column->getSlot(2)->getPosition(), engine::Vec2(0, -height));
    EXPECT_EQ(column->getSlot(3)->getPosition(), engine::Vec2(0, -2 * height));
}

} // namespace
} // namespace widgetstest
