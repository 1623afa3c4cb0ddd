// The game store and its pages against a recording game server: the offers sorted by
// their page bits, the cells and detail of a page, the quantity and the purchase, the
// limited-time countdown and the currency labels.
#include "../GrowthTabsFixture.h"
#include "core/msg/NetMessages.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/shop/ShopView.h"
#include "src/app/views/shop/Widget_ShopPage.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;

// The page argument is a set of bits, one for each page, so one offer can stand on several pages.
// A discount of 0 means that the list price holds.
tolv::StoreItem offer(int storeID, int pages, long long price, long long discount = 0, int currency = 142)
{
    tolv::StoreItem o;
    o.setStoreID(storeID);
    o.setItemID(1001);
    o.setItemCount(1);
    o.setName("金创药(小)");
    o.setIconID(1001);
    o.setTradePrice(price);
    o.setDiscountPrice(discount);
    o.setTradeItemID(currency);
    o.setPageTypeFlags(pages);
    return o;
}

std::vector<long long> ids(const std::vector<tolv::StoreItem>& list)
{
    std::vector<long long> out;
    for (const auto& o : list) out.push_back(o.getStoreID());
    return out;
}

TEST(ShopRules, OffersGoToEveryPageOfTheirBitsAndQuantitiesStayWithinRange)
{
    // 9 is 8 plus 1 and puts offer 1 on two pages, 4 puts offer 3 on one, 15 puts offer 4 on all
    // four, and 0 leaves offer 2 on none. The order of the reply is kept within each list.
    const auto lists =
        ShopView::sortOffers({offer(1, 9, 10), offer(2, 0, 10), offer(3, 4, 10), offer(4, 15, 10)});
    EXPECT_EQ(ids(lists.RXItemTb), (std::vector<long long>{1, 4}));
    EXPECT_EQ(ids(lists.YBItemTb), (std::vector<long long>{1, 4}));
    EXPECT_EQ(ids(lists.BYItemTb), (std::vector<long long>{4}));
    EXPECT_EQ(ids(lists.JBItemTb), (std::vector<long long>{3, 4}));

    struct Step {
        int from, step, to;
    };
    // A step that would leave the range 1 to 999 is refused whole and not cut to the limit: 995
    // plus 10 stays 995 and does not become 999, and 10 minus 10 stays 10. 989 plus 10 lands
    // exactly on 999 and is taken.
    for (const Step& s : {Step{1, -1, 1}, Step{1, -10, 1}, Step{995, 10, 995}, Step{995, 1, 996},
                          Step{989, 10, 999}, Step{999, 1, 999}, Step{11, -10, 1}, Step{10, -10, 10}})
        EXPECT_EQ(Widget_ShopPage::stepQuantity(s.from, s.step), s.to) << s.from << " by " << s.step;

    // The discount price wins when there is one; without it the trade price is charged.
    EXPECT_EQ(Widget_ShopPage::unitPrice(offer(1, 8, 50, 40)), 40);
    EXPECT_EQ(Widget_ShopPage::unitPrice(offer(1, 8, 50)), 50);
    EXPECT_EQ(Widget_ShopPage::currencyIcon(141), "bag_money2.png");
    // A currency without a picture gives an empty result, so callers have to check before they use
    // the name.
    EXPECT_FALSE(Widget_ShopPage::currencyIcon(145));

    tolv::StoreItem limited = offer(1, 8, 10);
    limited.setLimitStart(100);
    limited.setLimitEnd(200);
    // The start belongs to the window and the end does not: with 100 to 200, second 100 is inside
    // and second 200 is outside.
    EXPECT_FALSE(Widget_ShopPage::inLimitedWindow(limited, 99));
    EXPECT_TRUE(Widget_ShopPage::inLimitedWindow(limited, 100));
    EXPECT_FALSE(Widget_ShopPage::inLimitedWindow(limited, 200));
    // An end of 0 means that the offer has no time limit, so it never counts as limited, even at
    // 150, past its start.
    limited.setLimitEnd(0);
    EXPECT_FALSE(Widget_ShopPage::inLimitedWindow(limited, 150));
}

class ShopViewTest : public mainscenetest::GrowthTabsTest {
protected:
    void TearDown() override
    {
        // The store goes off the screen and its reference is dropped before the base fixture's own
        // teardown.
        if (store_) store_->removeFromParent();
        store_.reset();
        GrowthTabsTest::TearDown();
    }

    ShopView* open()
    {
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::ShopPanel}});
        advanceFrames(2);
        store_ = ui ? dynamic_cast<ShopView*>(ui->getShopView()) : nullptr;
        return store_.get();
    }
    void reply(long long serverTime, const std::vector<tolv::StoreItem>& offers)
    {
        auto data = tolv::SM_StoreData::create();
        // The reply's time sets the store's clock, against which the start and end of limited
        // offers are measured.
        data->setServerTime(serverTime);
        data->setStoreItemList(offers);
        push(*data);
        advanceFrames(2);
    }
    Node* page(int tab)
    {
        Node* info = store_ ? engine::seekChild(store_.get(), "node_info") : nullptr;
        // Pages are found by their tab number as tag. Null means that the page has not been built
        // yet, which the tests use to check when it is.
        return info ? info->getChildByTag(tab) : nullptr;
    }
    Node* cell(int tab, int k)
    {
        // Cells are named by their place alone, so the search starts at the page; several pages
        // can exist at once.
        return page(tab) ? engine::seekChild(page(tab), "cell_" + std::to_string(k)) : nullptr;
    }
    Node* detail(int tab) { return page(tab) ? engine::seekChild(page(tab), "panel_1") : nullptr; }
    void tapIn(Node* root, const char* name)
    {
        Node* target = root ? engine::seekChild(root, name) : nullptr;
        ASSERT_NE(target, nullptr) << name;
        tap(target);
        advanceFrames(1);
    }

    engine::RefPtr<ShopView> store_;
};

TEST_F(ShopViewTest, AReplyFillsTheHotPageWhoseDetailBuysTheShownQuantity)
{
    playIn();
    // Whatever was asked before the store opened is dropped, so the single request counted below
    // is the opening's own.
    take(NetMsgID::CM_STORE_DATA);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(take(NetMsgID::CM_STORE_DATA).size(), 1u);
    EXPECT_EQ(page(1), nullptr) << "no page before the reply";

    // Offers 7 and 8 carry the hot page's bit 8 and fill two cells. Offer 9 has just bit 4, so a
    // third cell must not appear.
    reply(1000, {offer(7, 8 | 1, 50, 40), offer(8, 8, 30, 0, 141), offer(9, 4, 99)});
    ASSERT_NE(cell(1, 1), nullptr);
    ASSERT_NE(cell(1, 2), nullptr);
    EXPECT_EQ(cell(1, 3), nullptr);
    Node* priceBox = engine::seekChild(cell(1, 1), "panel_buy");
    // The price to pay is the discounted 40, and the list price of 50 stands beside it with the
    // discount mark. Offer 8 has no discount and so no mark.
    EXPECT_EQ(textOf(priceBox, "needNum"), "40");
    EXPECT_EQ(textOf(priceBox, "text_yj"), "50");
    EXPECT_TRUE(engine::seekChild(priceBox, "zhe")->isVisible());
    EXPECT_FALSE(engine::seekChild(engine::seekChild(cell(1, 2), "panel_buy"), "zhe")->isVisible());
    // The right column, one row down from the top of a one-row grid.
    EXPECT_FLOAT_EQ(cell(1, 2)->getPositionX(), 280);

    tapIn(detail(1), "btn_addOne");
    tapIn(detail(1), "btn_addOne");
    // Two presses take the quantity from 1 to 3, and the total follows the discounted price: 3
    // times 40 is 120.
    EXPECT_EQ(textOf(detail(1), "Text_num"), "3");
    EXPECT_EQ(textOf(detail(1), "text_needNum"), "120");
    take(NetMsgID::CM_STORE_BUY);
    tapIn(detail(1), "btn_buy");
    auto bought = take(NetMsgID::CM_STORE_BUY);
    ASSERT_EQ(bought.size(), 1u);
    auto request = tolv::CM_StoreBuy::fromWire(bought[0]);
    EXPECT_EQ(request->getStoreID(), 7);
    // The purchase must carry the quantity shown in the detail at the moment of the press.
    EXPECT_EQ(request->getItemCount(), 3);

    // Another offer: the quantity is back at 1 and the bound-gold price stands alone.
    tap(cell(1, 2));
    advanceFrames(1);
    EXPECT_EQ(textOf(detail(1), "Text_num"), "1");
    EXPECT_EQ(textOf(detail(1), "text_needNum"), "30");

    // The gold tab's page comes on its first selection; a second reply rebuilds on the hot tab.
    tap(engine::seekChild(store_.get(), "CheckBox_4"));
    advanceFrames(1);
    ASSERT_NE(page(4), nullptr);
    EXPECT_EQ(page(4)->typeName(), "Widget_JBItem");
    EXPECT_FALSE(page(1)->isVisible());
    // A reply discards every page, including the gold page just opened, and builds the hot one
    // again. Page pointers and cells taken before a reply must not be used after it.
    reply(2000, {offer(7, 8, 50)});
    EXPECT_EQ(page(4), nullptr);
    ASSERT_NE(page(1), nullptr);
    EXPECT_NE(cell(1, 1), nullptr);
    EXPECT_EQ(cell(1, 2), nullptr);
    EXPECT_TRUE(engine::seekChild<engine::ui::CheckBox>(store_.get(), "CheckBox_1")->isSelected());
    EXPECT_EQ(store_->returnServerTime(), 2000);
}

TEST_F(ShopViewTest, ALimitedOfferCountsDownAndAsksForFreshOffersOnce)
{
    playIn();
    ASSERT_NE(open(), nullptr);
    tolv::StoreItem limited = offer(5, 8, 10);
    // At server time 1000 the window from 900 to 1002 is open, with 1002 minus 1000, so 2 seconds,
    // left.
    limited.setLimitStart(900);
    limited.setLimitEnd(1002);
    reply(1000, {limited});
    EXPECT_TRUE(engine::seekChild(cell(1, 1), "xian")->isVisible());
    EXPECT_EQ(textOf(detail(1), "text_xian"), "限时:00:00:02");
    take(NetMsgID::CM_STORE_DATA);
    // Slightly more than one second, so that exactly one tick has passed when the label is read.
    advanceSeconds(1.05f);
    EXPECT_EQ(textOf(detail(1), "text_xian"), "限时:00:00:01");
    EXPECT_TRUE(take(NetMsgID::CM_STORE_DATA).empty());
    // The time runs out during these three seconds. The label stops at zero, and the later ticks
    // must not ask for the offers again.
    advanceSeconds(3);
    EXPECT_EQ(textOf(detail(1), "text_xian"), "限时:00:00:00");
    EXPECT_EQ(take(NetMsgID::CM_STORE_DATA).size(), 1u);
    // The store's clock goes on between replies: 1000 plus the four full seconds advanced gives
    // 1004, although the countdown ended at 1002.
    EXPECT_EQ(store_->returnServerTime(), 1004);
}

TEST_F(ShopViewTest, CurrencyLabelsFollowOnlyTheMainPlayersValues)
{
    playIn(30, 1234);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(textOf(store_.get(), "Text_jb"), "1234");
    auto change = [&](long long obj, int type, long long value) {
        auto m = tolv::SM_IntValueChanged::create();
        m->setObjID(obj);
        m->setType(type);
        m->setValue(value);
        push(*m);
        advanceFrames(1);
    };
    // The message has the right type but belongs to another object, so the player's label must
    // stay at 0.
    change(kPlayerObj + 1, IntValueType::INTVALUE_GAMEGOLD, 5);
    EXPECT_EQ(textOf(store_.get(), "Text_yb"), "0");
    change(kPlayerObj, IntValueType::INTVALUE_GAMEGOLD, 100000);
    // From 100000 on, amounts are shortened to units of ten thousand; 99999 is one less and is
    // still written out in full.
    EXPECT_EQ(textOf(store_.get(), "Text_yb"), "10万");
    change(kPlayerObj, IntValueType::INTVALUE_BINDGOLD, 99999);
    EXPECT_EQ(textOf(store_.get(), "Text_bj"), "99999");
}

} // namespace
