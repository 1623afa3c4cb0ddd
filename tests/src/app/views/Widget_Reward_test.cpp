// The reward centre's button and dialog as the in-game screen holds them: the prize
// string, the statuses the button reports, rows growing with their items, and rows that
// go one at a time only when the server reports their prize gone.
#include "GrowthTabsFixture.h"
#include "engine/ui/ListView.h"
#include "src/app/views/Widget_Reward.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;

// A piece counts only when it has a number on both sides of its first colon; broken pieces are
// skipped and the rest of the string is still read. So 7:1|x|9:2 keeps two items, 5:3:9 keeps 5
// and 3 and ignores the tail, and a:1, 2:b and 3: give nothing.
TEST(RewardItems, PrizeStringsKeepTheWholePiecesOnly)
{
    struct Case {
        const char* text;
        std::vector<RewardItem> items;
    };
    for (const Case& c : {Case{"7:1|x|9:2", {{7, 1}, {9, 2}}}, Case{"", {}}, Case{"5:3:9", {{5, 3}}},
                          Case{"a:1|2:b|3:", {}}, Case{"140:20000", {{140, 20000}}}})
        EXPECT_EQ(parseRewardItems(c.text), c.items) << c.text;
}

// Plays the server's part: the helpers push prize messages into the running game, and taken()
// reads back the requests the client sent in answer.
class RewardCentreTest : public mainscenetest::GrowthTabsTest {
protected:
    static tolv::CenterPrize prize(long long id, const std::string& items, const std::string& title = "奖励")
    {
        tolv::CenterPrize p;
        p.setPrizeID(id);
        p.setMsgStr(title);
        p.setPrizeStr(items);
        return p;
    }
    // Sends the complete list, which replaces what the client held; the frame afterwards lets the
    // button take up the new state.
    void prizes(std::vector<tolv::CenterPrize> list)
    {
        auto m = tolv::SM_CenterPrizeList::create();
        m->setPrizeListVec(std::move(list));
        push(*m);
        advanceFrames(1);
    }
    void added(long long id, const std::string& items)
    {
        auto m = tolv::SM_CenterPrizeAdd::create();
        m->setPrizeID(id);
        m->setMsgStr("追加");
        m->setPrizeStr(items);
        push(*m);
        advanceFrames(1);
    }
    // No frame is advanced here, unlike in the two helpers above, so a test can deliver several
    // removals at the same moment.
    void gone(long long id)
    {
        auto m = tolv::SM_CenterPrizeDel::create();
        m->setPrizeID(id);
        push(*m);
    }
    Widget_Button_Reward* button() { return find<Widget_Button_Reward>("Widget_Button_Reward"); }
    Node* dot() { return button() ? button()->getChildByName("img_hasNew_1") : nullptr; }
    // Lists the prize ids of the take requests in sending order. Reading uses them up, so a call
    // whose result is ignored clears older requests.
    std::vector<long long> taken()
    {
        std::vector<long long> ids;
        for (const auto& m : take(NetMsgID::CM_TAKE_CENTER_PRIZE))
            ids.push_back(tolv::CM_TakeCenterPrize::fromWire(m)->getPrizeID());
        return ids;
    }
};

TEST_F(RewardCentreTest, TheButtonShowsForPrizesWithItemsAndItsDotForOneAddedWhileClosed)
{
    playIn();
    ASSERT_NE(button(), nullptr);
    EXPECT_EQ(Widget_Button_Reward::getStatus(), 0);
    EXPECT_FALSE(button()->isVisible());
    // Neither entry yields an item, since x is not a whole piece, so the button stays hidden just
    // as with no list at all.
    prizes({prize(1, ""), prize(2, "x")});
    EXPECT_FALSE(button()->isVisible()) << "entries without items are dropped";
    EXPECT_EQ(Widget_Button_Reward::getStatus(), 0);

    prizes({prize(1, "406:2"), prize(2, "")});
    EXPECT_EQ(Widget_Button_Reward::getData().size(), 1u);
    EXPECT_TRUE(button()->isVisible());
    EXPECT_EQ(Widget_Button_Reward::getStatus(), 1);
    // Status 0 means no prizes, 1 means prizes are waiting, and 2 means one arrived while the
    // dialog was closed, which also lights the dot. A single added prize skips the filter that the
    // full list goes through.
    added(3, "");
    EXPECT_EQ(Widget_Button_Reward::getStatus(), 2);
    EXPECT_EQ(Widget_Button_Reward::getData().size(), 2u) << "one added alone stays without items";
    EXPECT_TRUE(dot()->isVisible());

    gone(1);
    gone(3);
    advanceFrames(1);
    EXPECT_EQ(Widget_Button_Reward::getStatus(), 0);
    EXPECT_FALSE(button()->isVisible());
}

TEST_F(RewardCentreTest, RowsGrowWithTheirItemsAndGoOneAtATimeWhenTheServerSaysSo)
{
    playIn();
    const std::string five = "406:1|406:2|406:3|406:4|406:5";
    std::string thirteen = "406:1";
    // Builds thirteen valid items, one more than a row can show, with counts from 1 to 13.
    for (int i = 2; i <= 13; ++i) thirteen += "|406:" + std::to_string(i);
    prizes({prize(1, "406:1"), prize(2, five), prize(3, thirteen + "|99999:1")});
    tap(button());
    advanceFrames(2);
    Dlg_Reward* dialog = Dlg_Reward::getInstance();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getRowCount(), 3u);
    auto row = [&](int id) { return find("reward_" + std::to_string(id), dialog); };
    // Counts the icons in a row's body; the row itself is found by its name, reward_ followed by
    // the prize id.
    auto icons = [&](int id) { return engine::seekChild(row(id), "body")->getChildrenCount(); };
    EXPECT_EQ(icons(1), 1u);
    EXPECT_EQ(icons(2), 5u);
    EXPECT_EQ(icons(3), 12u) << "four by three at most; unknown items take no place";
    const float one = row(1)->getContentSize().height;
    // Four icons fit on a line and each further line adds 90. Five items need two lines, so one +
    // 90; the twelve shown for prize 3 need three lines, so one + 180.
    EXPECT_FLOAT_EQ(row(2)->getContentSize().height, one + 90);
    EXPECT_FLOAT_EQ(row(3)->getContentSize().height, one + 180);

    // The same message that raised the status to 2 with the dialog closed leaves it at 1 now,
    // because the player sees the new row at once.
    added(4, "406:1");
    EXPECT_EQ(dialog->getRowCount(), 4u) << "a row while open";
    EXPECT_EQ(Widget_Button_Reward::getStatus(), 1);

    // Taking everything is one request with the id -1, not one request for each row.
    tap(find("btn_recv_auto", dialog));
    EXPECT_EQ(taken(), (std::vector<long long>{-1}));
    EXPECT_EQ(dialog->getRowCount(), 4u) << "nothing goes before the server says so";
    // All four arrive together, but the removals are staggered: they start at 0, 0.2, 0.4 and 0.6
    // s and end at 0.3, 0.5, 0.7 and 0.9 s. The checks fall at 0.25, 0.35, 0.55 and 1.05 s and so
    // find 4, 3 and 2 rows, then no dialog.
    for (int id : {1, 2, 3, 4}) gone(id);
    // Each removal starts 0.2 s after the one before and ends with its 0.3 s animation.
    advanceSeconds(0.25f);
    EXPECT_EQ(dialog->getRowCount(), 4u);
    advanceSeconds(0.1f);
    EXPECT_EQ(dialog->getRowCount(), 3u) << "the first row after its animation";
    advanceSeconds(0.2f);
    EXPECT_EQ(dialog->getRowCount(), 2u) << "the next 0.2 s later";
    advanceSeconds(0.5f);
    EXPECT_EQ(Dlg_Reward::getInstance(), nullptr) << "closed after the last";
    EXPECT_FALSE(button()->isVisible());
}

TEST_F(RewardCentreTest, ARowsOwnButtonTakesItsPrize)
{
    playIn();
    prizes({prize(7, "406:1"), prize(8, "406:1")});
    tap(button());
    advanceFrames(2);
    Dlg_Reward* dialog = Dlg_Reward::getInstance();
    ASSERT_NE(dialog, nullptr);
    // Clears any request sent so far, so that the next reading holds only what the row's button
    // sends.
    taken();
    // The lookup starts inside reward_8, because each row has a button of this same name.
    tap(find("btn_recv", find("reward_8", dialog)));
    EXPECT_EQ(taken(), (std::vector<long long>{8}));
    tap(find("btn_close", dialog));
    advanceFrames(1);
    EXPECT_EQ(Dlg_Reward::getInstance(), nullptr);
}

} // namespace
