// The score shop against injected replies: the cached record at opening, the four
// kind boxes, the rows' texts, the two roads of an exchange tap, a tap on a row
// scrolled out of sight, the rules and the exchange history.
#include "TreasureFixture.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"
#include "src/app/views/shenzhuangbaozang/ConvertView.h"
#include "src/app/views/shenzhuangbaozang/Shenzhuangbaozang2View.h"

namespace mainscenetest {
namespace {

namespace F = EQUIP_LUCK_DRAW_FUNCID;
using nlohmann::json;

// Kind 1 holds offers 1 and 2, kind 3 holds offer 3 and kind 4 holds offers 10 to 17; the id lists
// the tests expect follow from this. Offer 1 alone names a needed item, which is what splits the
// two roads of an exchange.
json shopRecord(const std::string& rules = "规则一")
{
    json list = json::array({
        {{"id", 1}, {"type", 1}, {"itemid", 2015}, {"itemnum", 1}, {"needscore", 300}, {"needitem", {2014}},
         {"needitemdesc", "屠龙"}},
        {{"id", 2}, {"type", 1}, {"itemid", 2014}, {"itemnum", 5}, {"needscore", 300}},
        {{"id", 3}, {"type", 3}, {"itemid", 99999}, {"itemnum", 1}, {"needscore", 10}},
    });
    // Eight rows of one kind overfill the visible list, so some rows lie out of sight. Fewer rows
    // could bring row 5 into view and break the out-of-sight test.
    for (int k = 0; k < 8; ++k)
        list.push_back({{"id", 10 + k}, {"type", 4}, {"itemid", 4001}, {"itemnum", 1}, {"needscore", 10}});
    return {{"ShopList", list}, {"RuleInfo", rules}};
}

class ScoreShopTest : public TreasureTest {
protected:
    // In the game (a stay already begun or a new one), the shop added as its opener does.
    void open(bool play = true)
    {
        // A test passes false when it has already entered the game itself, for instance to inject
        // a reply before the shop exists.
        if (play) playIn();
        // A fatal assertion inside a helper ends that helper and not the test, so the state is
        // checked here after playIn() and again by each caller after open().
        ASSERT_FALSE(HasFatalFailure());
        // Requests sent before this point are dropped, so the next sentJson() holds just what the
        // shop asks.
        take(NetMsgID::CM_REQ_JSONFUNCTION);
        shop = Shenzhuangbaozang2View::create();
        ui->addGeneralView(shop.get());
        advanceFrames(1);
    }
    engine::ui::CheckBox* box(const char* name) { return engine::seekChild<engine::ui::CheckBox>(shop.get(), name); }
    // The selected box, and whether each box takes taps, in the order All, 90, 110, material.
    std::string boxes()
    {
        // One letter per box: S selected and tappable, s selected and locked, a dot unselected and
        // tappable, x unselected and locked. With the third box chosen and locked the result is
        // "..s.".
        std::string s;
        for (const char* name : {"CheckBox_All", "CheckBox_90", "CheckBox_110", "CheckBox_Material"})
            s += box(name)->isSelected() ? (box(name)->isTouchEnabled() ? "S" : "s") : (box(name)->isTouchEnabled() ? "." : "x");
        return s;
    }
    std::vector<long long> ids()
    {
        std::vector<long long> out;
        for (const json& e : shop->getShopItemInfo()) out.push_back(e.value("id", 0LL));
        return out;
    }
    Node* row(int index)
    {
        // The table gives no cell for an index that is not live at the moment, so callers must
        // expect null here as well as for a missing row node.
        auto* cell = shop->getShopList()->cellAtIndex(index);
        return cell ? cell->getChildByName("row") : nullptr;
    }

    engine::RefPtr<Shenzhuangbaozang2View> shop;
};

TEST_F(ScoreShopTest, ACachedRecordShowsKindOneAtOnceAndTheBoxesFilterByKind)
{
    playIn();
    ASSERT_FALSE(HasFatalFailure());
    // The reply arrives while no shop window is open, so whatever the shop shows at opening has to
    // come from the stored record.
    jsonReply(kModule, F::FUN_SHOW_SCORE_SHOP, shopRecord());
    open(false);
    ASSERT_FALSE(HasFatalFailure());
    // The record was cached before: only the changes and the history are asked.
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{F::FUN_CHG_INFO, F::FUN_SCORE_EXCHANGE_HISTORY}));
    EXPECT_EQ(ids(), (std::vector<long long>{1, 2}));
    EXPECT_EQ(boxes(), "s...");

    tap(box("CheckBox_110"));
    EXPECT_EQ(boxes(), "..s.");
    EXPECT_EQ(ids(), std::vector<long long>{3});
    // The selected box is locked against taps, so it cannot be switched off and leave the shop
    // without a kind.
    tap(box("CheckBox_110"));
    EXPECT_EQ(boxes(), "..s.") << "a second tap changes nothing";
    EXPECT_EQ(ids(), std::vector<long long>{3});
    EXPECT_EQ(textOf(row(0), "Text_ItemName"), "99999") << "an unknown item shows its id";

    // A new record puts the selection back on the first box and its kind 1 offers, although the
    // third box was chosen just before.
    jsonReply(kModule, F::FUN_SHOW_SCORE_SHOP, shopRecord("规则二"));
    EXPECT_EQ(boxes(), "s...");
    EXPECT_EQ(ids(), (std::vector<long long>{1, 2}));
    Node* rules = engine::seekChild(shop.get(), "Panel_ExchangeRule");
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->getChildrenCount(), 1u) << "the second rules replace the first";
}

TEST_F(ScoreShopTest, RowsShowTheirConditionAndCountAndAnExchangeTakesItsRoad)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{F::FUN_SHOW_SCORE_SHOP, F::FUN_CHG_INFO,
                                                         F::FUN_SCORE_EXCHANGE_HISTORY}));
    EXPECT_TRUE(ids().empty());
    tap(box("CheckBox_90"));
    EXPECT_EQ(boxes(), ".s..") << "without a record a box only moves the selection";
    // The record's arrival moves the selection from the second box back to the first, so rows 0
    // and 1 below are offers 1 and 2.
    jsonReply(kModule, F::FUN_SHOW_SCORE_SHOP, shopRecord());
    jsonReply(kModule, F::FUN_CHG_INFO, {{"drawscore", 310}});
    EXPECT_EQ(textOf(shop.get(), "Text_BZJFNum"), "310");

    // The needed item's description and the score are joined with a plus; offer 2 has no needed
    // item and shows its score alone.
    EXPECT_EQ(textOf(row(0), "Text_ExchangeConditionInfo"), "屠龙+300积分");
    EXPECT_EQ(textOf(row(1), "Text_ExchangeConditionInfo"), "300积分");
    EXPECT_FALSE(engine::seekChild(row(0), "Text_ItemCnt")->isVisible());
    EXPECT_TRUE(engine::seekChild(row(1), "Text_ItemCnt")->isVisible());
    EXPECT_EQ(textOf(row(1), "Text_ItemCnt"), "5");

    // Offer 2 needs no item, so the tap sends the exchange directly, with 0 as the item's id.
    tap(engine::seekChild(row(1), "Button_Exchange"));
    EXPECT_EQ(exchanges(), std::vector<json>{json({{"id", 2}, {"itemRecogId", 0}})});
    // Offer 1 needs item 2014, so the tap opens the picker and no exchange leaves yet.
    tap(engine::seekChild(row(0), "Button_Exchange"));
    advanceFrames(1);
    EXPECT_TRUE(exchanges().empty()) << "the picker sends it";
    EXPECT_NE(engine::seekChild(shop.get(), "ConvertView"), nullptr);
}

TEST_F(ScoreShopTest, ARowOutOfSightTakesNoTapAndTheHistoryFillsFromTheBottom)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    jsonReply(kModule, F::FUN_SHOW_SCORE_SHOP, shopRecord());
    tap(box("CheckBox_Material"));
    ASSERT_EQ(ids().size(), 8u);
    // 455 high with rows of 100: row 5 is live, its button below the visible part.
    Node* hidden = row(5);
    ASSERT_NE(hidden, nullptr);
    take(NetMsgID::CM_REQ_JSONFUNCTION);
    tap(engine::seekChild(hidden, "Button_Exchange"));
    EXPECT_TRUE(exchanges().empty());
    // The same tap on a visible row does send, which shows that the silence before came from the
    // row's position and not from a dead button.
    tap(engine::seekChild(row(0), "Button_Exchange"));
    EXPECT_EQ(exchanges().size(), 1u);

    jsonReply(kModule, F::FUN_SCORE_EXCHANGE_HISTORY,
              json::array({{{"Name", "甲"}, {"ItemID", 2014}}, {{"Name", "乙"}, {"ItemID", 2015}}}));
    auto* table = engine::seekChild<engine::ui::TableView>(shop.get(), "ListView_ExchangeRecord");
    ASSERT_NE(table, nullptr);
    auto* first = table->cellAtIndex(0);
    auto* second = table->cellAtIndex(1);
    ASSERT_TRUE(first && second);
    // Y grows upwards, so the smaller value means that the first history entry lies below the
    // second.
    EXPECT_LT(first->getPositionY(), second->getPositionY());
    EXPECT_EQ(textOf(first, "who"), "【甲】:兑换了");
    Node* who = engine::seekChild(first, "who");
    Node* what = engine::seekChild(first, "what");
    EXPECT_EQ(what->getPositionX(), who->getContentSize().width + 1) << "the item right after the name";
    EXPECT_EQ(textOf(second, "what"), "【神装·开天】");
}

} // namespace
} // namespace mainscenetest
