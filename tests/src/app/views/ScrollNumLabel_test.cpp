/*
 * Drives a nine-column rolling number label through its request queue. increaseToNum queues a
 * rise, the label's timer starts it as the test clock moves, and the request leaves the queue once
 * the digits have settled. Time moves only through advanceSeconds, so a rise has to be given time
 * before its result can be read. resetToNum bypasses the queue and sets the value at once.
 */
#include "SharedWidgetsFixture.h"
#include "engine/ui/Label.h"
#include "src/app/views/common/ScrollNumLabel.h"

namespace widgetstest {
namespace {

class ScrollNumTest : public SharedWidgetsTest {
protected:
    void SetUp() override
    {
        SharedWidgetsTest::SetUp();
        auto made = ScrollNumLabel::create(0, "fonts/msyh.ttf", 20, {255, 255, 255, 255}, true);
        uiRoot->addChild(made.get());
        // The parent keeps the node alive after made goes out of scope; label only points at it.
        label = made.get();
    }
    std::string shown() const { return label->getShownText()->getString(); }
    // Opacity of the shown text's letters, left to right.
    std::vector<int> opacities() const
    {
        std::vector<int> o;
        for (int i = 0; i < ScrollNumLabel::kColumns; ++i)
            o.push_back(label->getShownText()->getLetter(i)->getOpacity());
        return o;
    }
    ScrollNumLabel* label = nullptr;
};

TEST_F(ScrollNumTest, QueuedRequestsRollOneAfterAnotherToTheLastValue)
{
    EXPECT_EQ(shown(), "000000000");
    label->increaseToNum(5);
    label->increaseToNum(3); // below the queued 5
    label->increaseToNum(120);
    label->increaseToNum(120); // equal is queued too
    EXPECT_EQ(label->getRequests().size(), 3u);
    advanceSeconds(3);
    EXPECT_EQ(label->getNumber(), 120);
    EXPECT_TRUE(label->getRequests().empty());
    EXPECT_EQ(shown(), "000000120");
    // 120 fills three of the nine columns, so the six leading zeros are transparent and the text
    // is shifted by columnOffset(3).
    EXPECT_EQ(opacities(), (std::vector<int>{0, 0, 0, 0, 0, 0, 255, 255, 255}));
    EXPECT_FLOAT_EQ(label->getShownText()->getPositionX(), label->columnOffset(3));

    label->increaseToNum(50);
    EXPECT_TRUE(label->getRequests().empty()) << "below the number shown";
}

TEST_F(ScrollNumTest, ARollTakesItsColumnsTimeAndMovesTheTextFirst)
{
    label->resetToNum(9);
    label->increaseToNum(10);
    advanceSeconds(0.1f); // the queue timer starts the roll
    // A running request stays at the front of the queue until its roll ends, so the size is still
    // 1.
    ASSERT_EQ(label->getRequests().size(), 1u);
    EXPECT_EQ(label->getRequests().front().state, ScrollNumLabel::RequestState::doing);
    EXPECT_FLOAT_EQ(label->getShownText()->getPositionX(), label->columnOffset(2));
    advanceSeconds(0.03f + 0.1f + 0.02f);
    EXPECT_EQ(label->getNumber(), 10);
    EXPECT_EQ(shown(), "000000010");
}

TEST_F(ScrollNumTest, ResetStopsARollAndForgetsTheQueue)
{
    label->increaseToNum(12345);
    label->increaseToNum(99999);
    advanceSeconds(0.15f);
    label->resetToNum(0);
    EXPECT_TRUE(label->getRequests().empty());
    EXPECT_EQ(shown(), "000000000");
    // A roll or timer left running would change the number during this second.
    advanceSeconds(1);
    EXPECT_EQ(label->getNumber(), 0);
    EXPECT_EQ(label->getChildrenCount(), 1u) << "the incoming text went with the roll";
    label->increaseToNum(999999999);
    advanceSeconds(1);
    EXPECT_EQ(shown(), "999999999");
    EXPECT_FLOAT_EQ(label->getShownText()->getPositionX(), 0);
}

} // namespace
} // namespace widgetstest
