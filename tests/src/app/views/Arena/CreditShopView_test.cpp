// The credit shop against injected replies: nothing before the first buy-limit reply,
// allowances by idx, the count chooser and the price's colour against the credit
// points, the tip when short, the selection kept over a new reply, and items the
// table lacks left out.
#include "ArenaFixture.h"
#include "src/app/views/Arena/CreditShopView.h"

namespace mainscenetest {
namespace {

namespace F = CREDIT_SHOP_FUNCID;
constexpr int kModule = ModuleID::MODULE_ID_CREDIT_SHOP;

// num is the number of pieces in one purchase and needitemnum the price of one purchase. The two
// fixed fields are the same for every entry.
nlohmann::json goods(int idx, int id, int num, int price)
{
    return {{"idx", idx}, {"id", id}, {"num", num}, {"needitemnum", price}, {"needitemid", 146}, {"maxdaysell", 9}};
}

// The second entry sells five pieces at a time and the others one, which is what decides whether a
// slot shows a number.
const nlohmann::json kGoods = nlohmann::json::array({goods(1, 406, 1, 50), goods(2, 452, 5, 80), goods(3, 137, 1, 100)});

class CreditShopTest : public ArenaTest {
protected:
    // Sets the credit points before the shop is made, then puts it straight on the UI root. The
    // last assertion checks the shop's one opening request and uses it up, so tests start with
    // none waiting.
    void open(long long points)
    {
        playIn();
        ASSERT_FALSE(HasFatalFailure());
        intValue(kPlayerObj, IntValueType::INTVALUE_CREDITPOINT, points);
        take(NetMsgID::CM_REQ_JSONFUNCTION);
        auto made = CreditShopView::create();
        ui->addChild(made.get());
        view = made.get();
        advanceFrames(1);
        ASSERT_EQ(sent(kModule).size(), 1u);
    }
    // A null base leaves the goods reply out, so only the limits are renewed and the goods sent
    // earlier have to serve.
    void replies(const nlohmann::json& base, const nlohmann::json& limits)
    {
        if (!base.is_null()) jsonReply(kModule, F::FUNC_ACK_SHOP_BASEINFO, base);
        jsonReply(kModule, F::FUNC_ACK_SHOP_BUYINFO, limits);
        advanceFrames(1);
    }
    Node* detail() { return engine::seekChild(view, "panel_detail"); }
    // Slots count from 1, as idx does in the test goods.
    Node* slot(int k) { return engine::seekChild(view, "node_item_" + std::to_string(k)); }
    // The chooser's buttons are looked up inside the detail panel's own button group.
    void press(const char* button) { tap(widget(engine::seekChild(detail(), "panel_btn"), button)); }
    std::string count() { return textOf(engine::seekChild(detail(), "panel_btn"), "txt_num"); }

    // Not a reference: the shop stays alive through its parent.
    CreditShopView* view = nullptr;
};

// The goods alone draw nothing, because without the limits the shop could not say what may still
// be bought. The limits then bring up goods that came earlier.
TEST_F(CreditShopTest, NothingShowsBeforeTheFirstBuyLimitReply)
{
    open(120);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(textOf(view, "Text_CreditNum"), "120");
    jsonReply(kModule, F::FUNC_ACK_SHOP_BASEINFO, kGoods);
    advanceFrames(1);
    EXPECT_FALSE(view->drawn());
    EXPECT_FALSE(visible(view, "panel_detail"));
    EXPECT_FALSE(slot(1)->isVisible());
    replies(nullptr, nlohmann::json::array({{{"idx", 1}, {"buycount", 3}}}));
    EXPECT_TRUE(visible(view, "panel_detail"));
    EXPECT_EQ(textOf(slot(1), "text_name"), "强化石");
    EXPECT_TRUE(slot(1)->isVisible());
    EXPECT_FALSE(slot(4)->isVisible()) << "slots past the goods stay hidden";
}

// Adding ten to 1 stops at the allowance of 3, which costs 150 against 120 points: red price, a
// tip and no request. Two cost 100 and go through.
TEST_F(CreditShopTest, AllowanceThreePriceFiftyAndOneHundredTwentyPoints)
{
    open(120);
    ASSERT_FALSE(HasFatalFailure());
    replies(kGoods, nlohmann::json::array({{{"idx", 1}, {"buycount", 3}}}));
    EXPECT_EQ(textsUnder(engine::seekChild(detail(), "panel_txt")), "今日可买3次");
    EXPECT_EQ(count(), "1");
    EXPECT_EQ(colourOf(detail(), "text_needNum"), arena::kPriceColour);
    press("Button_AddTen");
    EXPECT_EQ(count(), "3");
    EXPECT_EQ(textOf(detail(), "text_needNum"), "150");
    EXPECT_EQ(colourOf(detail(), "text_needNum"), arena::kRed);
    tap(widget(detail(), "btn_buy"));
    EXPECT_TRUE(sent(kModule).empty());
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back(), CreditShopView::kShortTip);
    press("Button_SubOne");
    EXPECT_EQ(textOf(detail(), "text_needNum"), "100");
    EXPECT_EQ(colourOf(detail(), "text_needNum"), arena::kPriceColour);
    tap(widget(detail(), "btn_buy"));
    const auto requests = sent(kModule);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].func, F::FUNC_BUY_ITEM);
    // count is the number of purchases, and no price is sent.
    EXPECT_EQ(requests[0].data, (nlohmann::json{{"idx", 1}, {"count", 2}}));

    // Points spent elsewhere recolour the price; the check reads them at the tap.
    intValue(kPlayerObj, IntValueType::INTVALUE_CREDITPOINT, 60);
    EXPECT_EQ(textOf(view, "Text_CreditNum"), "60");
    // The count is still 2, so 100 now stands against 60 points.
    EXPECT_EQ(colourOf(detail(), "text_needNum"), arena::kRed);
    tap(widget(detail(), "btn_buy"));
    EXPECT_TRUE(sent(kModule).empty());
    press("Button_SubTen");
    // The chooser goes no lower than 1 here, unlike the arena's, which starts at 0.
    EXPECT_EQ(count(), "1");
}

// A missing entry, a zero and a negative number all mean sold out for today, and the text shows 0
// and not −2. For idx 1 the entry of 0 comes first, so the later 5 is not used; the entry that is
// no object is passed over.
TEST_F(CreditShopTest, NoOrANegativeAllowanceMarksTheSlotAndDisablesBuying)
{
    open(1000);
    ASSERT_FALSE(HasFatalFailure());
    // idx 2 has none, idx 3 a negative one, and the first entry of idx 1 counts.
    replies(kGoods, nlohmann::json::array({"junk", {{"idx", 1}, {"buycount", 0}}, {{"idx", 1}, {"buycount", 5}},
                                           {{"idx", 3}, {"buycount", -2}}}));
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(visible(slot(k), "text_yjm")) << k;
        EXPECT_FALSE(visible(slot(k), "panel_buy")) << k;
    }
    EXPECT_EQ(textsUnder(engine::seekChild(detail(), "panel_txt")), "今日可买0次");
    EXPECT_FALSE(widget(detail(), "btn_buy")->isEnabled());
    press("Button_AddOne");
    press("Button_AddTen");
    // With nothing allowed the limit lies below the least count, and the count stays at 1.
    EXPECT_EQ(count(), "1");
}

TEST_F(CreditShopTest, ASelectedSlotStaysSelectedOverANewReplyWithItsCountAgainOne)
{
    open(1000);
    ASSERT_FALSE(HasFatalFailure());
    const nlohmann::json limits =
        nlohmann::json::array({{{"idx", 1}, {"buycount", 3}}, {{"idx", 2}, {"buycount", 9}}, {{"idx", 3}, {"buycount", 4}}});
    replies(kGoods, limits);
    EXPECT_TRUE(visible(slot(1), "Image_6"));
    EXPECT_FALSE(visible(slot(1), "text_num")) << "one piece a purchase";
    EXPECT_EQ(textOf(slot(2), "text_num"), "5");
    EXPECT_TRUE(visible(slot(2), "text_num"));
    tap(engine::seekChild(slot(3), "text_name")); // on the slot, clear of its quality frame
    EXPECT_EQ(view->selectedPlace(), 3);
    EXPECT_TRUE(visible(slot(3), "Image_6"));
    EXPECT_FALSE(visible(slot(1), "Image_6"));
    press("Button_AddOne");
    EXPECT_EQ(count(), "2");
    // Limits alone redraw the shop. The third slot must stay chosen, but its count falls from 2
    // back to 1.
    replies(nullptr, limits);
    EXPECT_EQ(view->selectedPlace(), 3);
    EXPECT_EQ(count(), "1");
    EXPECT_EQ(textOf(detail(), "text_name"), "祝福油");
}

TEST_F(CreditShopTest, ItemsTheTableLacksAreNeitherDrawnNorDetailed)
{
    open(1000);
    ASSERT_FALSE(HasFatalFailure());
    // kGoods is constant and shared by the tests, so the change is made on a copy.
    nlohmann::json list = kGoods;
    list[0]["id"] = 999999;
    replies(list, nlohmann::json::array({{{"idx", 1}, {"buycount", 3}}, {{"idx", 2}, {"buycount", 3}}}));
    // The slot is hidden and not filled by the next item: the second item keeps place 2.
    EXPECT_FALSE(slot(1)->isVisible());
    EXPECT_EQ(view->selectedPlace(), 2) << "the first known is selected";
    EXPECT_EQ(textOf(detail(), "text_name"), "剑魂");
}

} // namespace
} // namespace mainscenetest
