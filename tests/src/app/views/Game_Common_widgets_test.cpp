/*
 * Checks two helpers that change live widgets: one writes a price with an optional discount beside
 * it, the other scrolls a list until an item is fully seen. The price tests register a stand-alone
 * sprite frame for the crossing line and find the added marks by their child names. The scroll
 * tests read the position of the list's inner container. Both groups also pass unusable arguments
 * and expect the widgets to stay as they were.
 */
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/views/Game_Common.h"

#include <gtest/gtest.h>

using engine::ui::SpriteFrame;
using engine::ui::SpriteFrameCache;
using engine::ui::Text;
using nlohmann::json;

namespace {

class DiscountPriceTest : public ::testing::Test {
protected:
    // Width of the registered frame, from which the expected stretch of the crossing line is
    // worked out.
    static constexpr float kLineWidth = 40;

    void SetUp() override
    {
        auto frame = SpriteFrame::create("common_hongxian.png", "common.png", {0, 0, kLineWidth, 4});
        SpriteFrameCache::getInstance()->addSpriteFrame(frame.get(), "common_hongxian.png");
        label_ = Text::create("", "fonts/msyh.ttf", 20);
    }
    void TearDown() override
    {
        // The frame cache is shared between tests, so the frame must not stay behind.
        SpriteFrameCache::getInstance()->removeSpriteFrameByName("common_hongxian.png");
    }

    // Null when the label carries no such mark.
    engine::Node* line() const { return label_->getChildByName("img"); }
    Text* discount() const { return label_->getChildByName<Text>("lab_discountPrice"); }

    engine::RefPtr<Text> label_;
};

TEST_F(DiscountPriceTest, WithoutADiscountThePriceIsColouredByWhatIsHeld)
{
    // The arguments are label, price, discount and amount held. Holding exactly the price is
    // enough; one less changes the colour.
    updateDiscountPrice(label_, 100, nullptr, 100);
    EXPECT_EQ(label_->getString(), "100");
    EXPECT_EQ(label_->getTextColor(), TextColor::cl_more_buy);
    EXPECT_EQ(label_->getChildrenCount(), 0u);

    updateDiscountPrice(label_, 100, nullptr, 99);
    EXPECT_EQ(label_->getTextColor(), TextColor::cl_less_buy);
}

TEST_F(DiscountPriceTest, ADiscountCrossesThePriceOutAndStandsBesideIt)
{
    // The 90 held does not cover the price of 100 but does cover the discount of 80, and it is the
    // discount that counts.
    updateDiscountPrice(label_, 100, 80, 90);
    const engine::Size size = label_->getContentSize();
    // The positions below are worked out from this size, and a width of zero would prove little.
    ASSERT_GT(size.width, 0);
    EXPECT_EQ(label_->getTextColor(), TextColor::cl_more_buy);

    ASSERT_TRUE(line());
    EXPECT_FLOAT_EQ(line()->getRotation(), 16);
    EXPECT_EQ(line()->getPosition(), engine::Vec2(size.width / 2, size.height / 2));
    // The line is to be 8 wider than the text: a text 72 wide needs (72 + 8) / 40 = 2.
    EXPECT_FLOAT_EQ(line()->getScaleX(), (size.width + 8) / kLineWidth);

    ASSERT_TRUE(discount());
    EXPECT_EQ(discount()->getString(), "80");
    EXPECT_EQ(discount()->getFontSize(), 20);
    // The discount starts 6 beyond the right edge of the price, at half its height.
    EXPECT_EQ(discount()->getPosition(), engine::Vec2(size.width + 6, size.height / 2));
    EXPECT_EQ(discount()->getTextColor(), TextColor::cl_more_discount);

    // Too little held: the list price stays white, the discount turns red; the marks are reused.
    updateDiscountPrice(label_, 100, 80, 50);
    EXPECT_EQ(label_->getTextColor(), TextColor::cl_more_buy);
    EXPECT_EQ(discount()->getTextColor(), TextColor::cl_less_discount);
    // Still one line and one discount text; a second pair would make four.
    EXPECT_EQ(label_->getChildrenCount(), 2u);

    // Without a discount both marks are removed again.
    updateDiscountPrice(label_, 100, nullptr, 50);
    EXPECT_EQ(label_->getChildrenCount(), 0u);
}

TEST_F(DiscountPriceTest, DiscountsThatDoNotFitCountAsThePrice)
{
    // A discount must be a number above 0 and below the price, so even 100 against 100 counts as
    // none. The 10 held is then measured against the full price.
    const json discounts[] = {nullptr, 0, -5, 100, "80", json::object()};
    for (const auto& d : discounts) {
        updateDiscountPrice(label_, 100, d, 10);
        EXPECT_EQ(label_->getChildrenCount(), 0u) << d.dump();
        EXPECT_EQ(label_->getTextColor(), TextColor::cl_less_buy) << d.dump();
    }
}

TEST_F(DiscountPriceTest, NothingWithoutALabelOrAPrice)
{
    updateDiscountPrice(nullptr, 100, 80, 90);
    label_->setString("keep");
    // A price given as text is no number, so the label keeps both its string and its lack of
    // marks.
    updateDiscountPrice(label_, "100", 80, 90);
    EXPECT_EQ(label_->getString(), "keep");
    EXPECT_EQ(label_->getChildrenCount(), 0u);
}

class ScrollToItemTest : public ::testing::Test {
protected:
    // A 100-high list of five 50-high rows (250 in all), showing its top.
    void SetUp() override
    {
        list_ = engine::ui::ListView::create();
        list_->setContentSize({100, 100});
        for (int i = 0; i < 5; ++i) {
            auto row = engine::ui::Widget::create();
            row->setContentSize({100, 50});
            list_->pushBackCustomItem(row);
        }
        list_->jumpToTop();
    }

    // At the top this is 100 - 250 = -150, at the bottom 0; scrolling down makes it grow.
    float y() const { return list_->getInnerContainerPosition().y; }
    engine::Node* row(int i) const { return list_->getItem(i); }

    engine::RefPtr<engine::ui::ListView> list_;
};

TEST_F(ScrollToItemTest, MovesByTheLeastDistanceThatShowsTheWholeItem)
{
    ASSERT_FLOAT_EQ(y(), -150);
    // Row 1 covers 50 to 100 from the top and so just fits the view.
    ListView_scrollToItem(list_, row(1));
    EXPECT_FLOAT_EQ(y(), -150); // already whole

    // Row 3 ends 200 from the top, 100 beyond the view, so the list moves by 100, from -150 to
    // -50.
    ListView_scrollToItem(list_, row(3));
    EXPECT_FLOAT_EQ(y(), -50); // row 3 now sits at the bottom edge

    // The view now covers 100 to 200, which holds the whole of row 2, so nothing moves.
    ListView_scrollToItem(list_, row(2));
    EXPECT_FLOAT_EQ(y(), -50);

    ListView_scrollToItem(list_, row(0));
    EXPECT_FLOAT_EQ(y(), -150); // back to the top edge
    EXPECT_FLOAT_EQ(list_->getInnerContainerPosition().x, 0);
}

TEST_F(ScrollToItemTest, NothingForMissingOrForeignItems)
{
    // It has the size of a row, so only its not being in the list can stop the scroll.
    auto stranger = engine::ui::Widget::create();
    stranger->setContentSize({100, 50});
    ListView_scrollToItem(list_, stranger);
    ListView_scrollToItem(list_, nullptr);
    // Row 4 is out of view, but without a list there is nothing to move.
    ListView_scrollToItem(nullptr, row(4));
    EXPECT_FLOAT_EQ(y(), -150);
}

} // namespace
