// The mystery shop against a recording game server: the refresh cost walk, the
// countdown that asks for a renewal once, the six cells, the selection rules, the
// refresh lock and the purchase that the player cannot pay for.
#include "../GrowthTabsFixture.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/shop/MysteryShop.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using nlohmann::json;

constexpr int kToken = CommonItemID::CI_ID_SHUAXINGLIN;
constexpr int kBindYB = CommonItemID::CI_ID_BindYB;

// By default an offer costs 10 unbound ingots and can be bought, so a test names just the field it
// is about.
json offer(int idx, int needid = CommonItemID::CI_ID_YB, int neednum = 10, bool canbuy = true)
{
    return {{"id", 6002},         {"num", 1},         {"needid", needid},
            {"neednum", neednum}, {"canbuy", canbuy}, {"idx", idx}};
}

json info(int offers, long long leftsecond = 600, int lefttimes = 30)
{
    json items = json::array();
    // Offers are numbered from 1, like the cells that show them. The two refresh costs are listed
    // in order of preference, a token first and then 20 bound ingots.
    for (int i = 1; i <= offers; ++i) items.push_back(offer(i));
    return {{"leftsecond", leftsecond},
            {"lefttimes", lefttimes},
            {"items", items},
            {"needitems", json::array({{{"id", kToken}, {"num", 1}}, {{"id", kBindYB}, {"num", 20}}})}};
}

class MysteryShopTest : public mainscenetest::GrowthTabsTest {
protected:
    void TearDown() override
    {
        // The shop leaves the screen and the last reference to it is dropped before the base
        // fixture takes down its own part.
        if (shop_) shop_->removeFromParent();
        shop_.reset();
        GrowthTabsTest::TearDown();
    }

    // The amounts travel as server messages and are not written into the model, so an open shop
    // hears of each change and redraws.
    void ingots(long long unbound, long long bound)
    {
        for (auto [type, value] : {std::pair{IntValueType::INTVALUE_GAMEGOLD, unbound},
                                   std::pair{IntValueType::INTVALUE_BINDGAMEGOLD, bound}}) {
            auto m = tolv::SM_IntValueChanged::create();
            m->setObjID(kPlayerObj);
            m->setType(type);
            m->setValue(value);
            push(*m);
        }
        advanceFrames(1);
    }
    MysteryShop* open()
    {
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::RandomShopPanel}});
        advanceFrames(2);
        for (auto& c : ui->getChildren())
            if (auto* shop = dynamic_cast<MysteryShop*>(c.get())) shop_ = shop;
        return shop_.get();
    }
    void shopInfo(const json& data)
    {
        jsonReply(ModuleID::MODULE_ID_RANDOM_SHOP, RANDOM_SHOP_FUNCID::FUNC_SHOP_INFO, data);
        advanceFrames(1);
    }
    int cells()
    {
        Node* grid = engine::seekChild(shop_.get(), "panel_1");
        // A missing grid gives -1, which keeps it apart from a grid that is there but holds no
        // cells.
        return grid ? static_cast<int>(grid->getChildrenCount()) : -1;
    }
    Node* cell(int k) { return engine::seekChild(shop_.get(), "cell_" + std::to_string(k)); }
    Node* detail() { return engine::seekChild(shop_.get(), "panel_1_0"); }
    void tapIn(Node* root, const char* name)
    {
        Node* target = root ? engine::seekChild(root, name) : nullptr;
        // The assertion ends this helper before the tap, so a misspelt or missing name fails with
        // that name instead of tapping null.
        ASSERT_NE(target, nullptr) << name;
        tap(target);
        advanceFrames(1);
    }

    // The reference keeps the shop valid after a test has taken it off the screen, so TearDown can
    // still call it.
    engine::RefPtr<MysteryShop> shop_;
};

TEST_F(MysteryShopTest, TheRefreshCostIsTheFirstEntryThePlayerCanPay)
{
    playIn();
    // The first entry is an item the client does not know. It must be passed over and not end the
    // search.
    const json costs = json::array(
        {{{"id", 999999}, {"num", 3}}, {{"id", kToken}, {"num", 1}}, {{"id", kBindYB}, {"num", 20}}});
    auto* player = tolv::MainPlayerModel::getInstance();
    struct Case {
        int tokens;
        long long unbound, bound;
        int picture;
        long long amount;
        bool payable;
    };
    // One token pays at once. With 20 unbound and 5 bound ingots the 20 are covered, because
    // unbound ingots count towards a bound price. With 5 and 5 only 10 of 20 are there, so the
    // last known entry is returned and marked as not payable.
    for (const Case& c : {Case{1, 0, 0, kToken, 1, true}, Case{0, 20, 5, kBindYB, 20, true},
                          Case{0, 5, 5, kBindYB, 20, false}}) {
        bag(c.tokens ? std::vector<std::pair<int, int>>{{kToken, c.tokens}}
                     : std::vector<std::pair<int, int>>{});
        ingots(c.unbound, c.bound);
        auto cost = MysteryShop::refreshCost(costs, player);
        ASSERT_TRUE(cost);
        EXPECT_EQ(cost->pictureItemID, c.picture) << c.tokens << " " << c.unbound << " " << c.bound;
        EXPECT_EQ(cost->amount, c.amount);
        EXPECT_EQ(cost->payable, c.payable);
    }
    // A list without any known item gives no cost at all, which differs from a cost that cannot be
    // paid.
    EXPECT_FALSE(MysteryShop::refreshCost(json::array({{{"id", 999999}, {"num", 1}}}), player));
}

TEST_F(MysteryShopTest, TheCountdownShowsEachSecondThenAsksForOneRenewal)
{
    playIn();
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(sentJson(ModuleID::MODULE_ID_RANDOM_SHOP),
              (std::vector<long long>{RANDOM_SHOP_FUNCID::FUNC_SHOP_INFO}));
    // Three seconds keep the countdown short, and no refreshes left turns the counter red. Eight
    // offers are two more than the window shows.
    shopInfo(info(8, 3, 0));
    EXPECT_EQ(textOf(shop_.get(), "text_time"), "00:00:03");
    EXPECT_EQ(textOf(shop_.get(), "times"), "0/30");
    EXPECT_EQ(colourOf(shop_.get(), "times"), (engine::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(cells(), 6) << "eight offers, six shown";
    for (const char* shown : {"00:00:02", "00:00:01", "00:00:00"}) {
        advanceSeconds(1);
        EXPECT_EQ(textOf(shop_.get(), "text_time"), shown);
        // Nothing may be sent yet, even when the clock stands at zero; the renewal belongs to the
        // second after that.
        EXPECT_TRUE(sentJson(ModuleID::MODULE_ID_RANDOM_SHOP).empty());
    }
    advanceSeconds(1);
    EXPECT_EQ(sentJson(ModuleID::MODULE_ID_RANDOM_SHOP),
              (std::vector<long long>{RANDOM_SHOP_FUNCID::FUNC_REFRESH_SHOP}));
    // No reply has come, and still the request is not repeated while the time stays used up.
    advanceSeconds(3);
    EXPECT_TRUE(sentJson(ModuleID::MODULE_ID_RANDOM_SHOP).empty());

    // A later reply; redraws leave six cells however often they come.
    shopInfo(info(6, 60, 5));
    EXPECT_EQ(textOf(shop_.get(), "times"), "5/30");
    EXPECT_NE(colourOf(shop_.get(), "times"), (engine::Color4B{255, 0, 0, 255}));
    // Each currency message redraws the shop. Cells added without removing the old ones would
    // raise the count above six.
    ingots(50, 0);
    ingots(60, 0);
    EXPECT_EQ(cells(), 6);
    EXPECT_EQ(textOf(shop_.get(), "text_time"), "00:01:00") << "a currency change keeps the countdown";

    shop_->removeFromParent();
    // Taking the window off the screen is enough to tell the server that the shop was closed.
    EXPECT_EQ(sentJson(ModuleID::MODULE_ID_RANDOM_SHOP),
              (std::vector<long long>{RANDOM_SHOP_FUNCID::FUNC_CLOSE_WIN}));
}

TEST_F(MysteryShopTest, SelectionFollowsTheResetFlagAndTheRefreshButtonLocksForTwoSeconds)
{
    playIn();
    ingots(100, 0);
    ASSERT_NE(open(), nullptr);
    shopInfo(info(6));
    tap(cell(4));
    advanceFrames(1);
    EXPECT_EQ(shop_->selected(), 4);
    // No buy press since opening: a redraw selects the first offer again.
    ingots(90, 0);
    EXPECT_EQ(shop_->selected(), 1);

    tap(cell(4));
    advanceFrames(1);
    // The read empties the record of requests, so the purchase below is the only one left to find.
    sentJson(ModuleID::MODULE_ID_RANDOM_SHOP);
    // Pressing buy also marks the selection to be kept over the next reply. The currency change
    // before, with no such press, moved it back from 4 to 1.
    tapIn(detail(), "btn_buy");
    EXPECT_EQ(sentJson(ModuleID::MODULE_ID_RANDOM_SHOP),
              (std::vector<long long>{RANDOM_SHOP_FUNCID::FUNC_BUY_ITEM}));
    shopInfo(info(6));
    EXPECT_EQ(shop_->selected(), 4) << "a purchase keeps the bought offer selected";

    tapIn(shop_.get(), "btn_refresh");
    // The second press comes one frame after the first and falls within the lock, so the two
    // presses together send one request.
    tapIn(shop_.get(), "btn_refresh");
    EXPECT_EQ(sentJson(ModuleID::MODULE_ID_RANDOM_SHOP),
              (std::vector<long long>{RANDOM_SHOP_FUNCID::FUNC_REFRESH_SHOP}));
    // Slightly more than the two seconds of the lock, so that the check does not hang on the very
    // frame in which it ends.
    advanceSeconds(2.1f);
    tapIn(shop_.get(), "btn_refresh");
    EXPECT_EQ(sentJson(ModuleID::MODULE_ID_RANDOM_SHOP),
              (std::vector<long long>{RANDOM_SHOP_FUNCID::FUNC_REFRESH_SHOP}));
    shopInfo(info(6));
    // The refresh press cancels what the purchase had set, so this reply no longer keeps offer 4.
    EXPECT_EQ(shop_->selected(), 1) << "a refresh selects the first offer";
}

TEST_F(MysteryShopTest, AnOfferThePlayerCannotPayForOpensTheShortfallDialogInstead)
{
    playIn();
    // The offer costs 100 bound ingots. All ingots together make 150 and cover it, while the 50
    // bound ones do not, so the cell shows white and the detail red.
    ingots(100, 50);
    ASSERT_NE(open(), nullptr);
    shopInfo({{"leftsecond", 60},
              {"lefttimes", 3},
              {"items", json::array({offer(7, kBindYB, 100)})},
              {"needitems", json::array()}});
    // The cell weighs all ingots, the detail the bound ones alone.
    EXPECT_EQ(colourOf(cell(1), "needNum"), (engine::Color4B{255, 255, 255, 255}));
    EXPECT_EQ(colourOf(detail(), "text_needNum"), (engine::Color4B{255, 35, 35, 255}));
    sentJson(ModuleID::MODULE_ID_RANDOM_SHOP);
    tapIn(detail(), "btn_buy");
    // The button goes by the bound ingots alone, as the detail does, so no purchase leaves and the
    // dialog appears instead.
    EXPECT_TRUE(sentJson(ModuleID::MODULE_ID_RANDOM_SHOP).empty());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0]->getInfo().text, "当前拥有元宝数量不足，是否前往充值？");
    boxes()[0]->removeFromParent();

    // An empty list: no cells, nothing to buy.
    shopInfo(info(0));
    EXPECT_EQ(cells(), 0);
    // The buy button can still be tapped with an empty list, so the press itself must cope with
    // having no selected offer.
    tapIn(detail(), "btn_buy");
    EXPECT_TRUE(sentJson(ModuleID::MODULE_ID_RANDOM_SHOP).empty());
}

} // namespace
