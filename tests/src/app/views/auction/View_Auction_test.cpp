// The auction panel against a recording game server: the frame's tabs, rows, countdown
// and removal after a success; the buy tab's searches, sorting and purchase; the sell
// tab's grid, fields, fee confirmation and listing; the own lists.
#include "../GrowthTabsFixture.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/TextField.h"
#include "src/app/views/auction/View_Auction.h"
#include "src/app/views/guide/View_guide.h"

#include <gtest/gtest.h>
#include <regex>

namespace {

using engine::Node;
using engine::ui::Button;
using engine::ui::ListView;
using engine::ui::TextField;

// The default seller is not the player, so such a row counts as somebody else's. The count of 3
// and the level of 12 are read back later, as X 3 in the purchase text and as 12 in lab_lv.
tolv::ConsignTrading entry(long long deal, long long status, const std::string& seller = "卖家",
                           long long price = 100, const std::string& buyer = "")
{
    tolv::ConsignTrading e;
    e.setDealIdx(deal);
    e.setSellerName(seller);
    e.setBuyerName(buyer);
    e.setYbPrice(price);
    e.setTradingStatus(status);
    e.setDealTime(1700000000);
    tolv::BagItem item;
    item.setItemID(2201);
    item.setIconID(2201);
    item.setCount(3);
    item.setQuality(1);
    item.setNeedLevel(12);
    item.setName("青铜头盔");
    e.setItem(item);
    return e;
}

// These helpers are static, so the test needs neither a scene nor a server.
TEST(AuctionTexts, StatusesFieldsAndThePricePerPiece)
{
    struct Status {
        long long status;
        const char* text;
        bool coloured;
    };
    // 86400 seconds is exactly 24 hours and already takes the fixed text, while 86399 is 23 hours,
    // 59 minutes and 59 seconds. Negative values other than -2 and -5, such as -7, read as
    // expired. Just the closed states have a colour of their own.
    for (const Status& s : {Status{-2, "已成交", true}, Status{-5, "被拒绝", true}, Status{0, "已过期", true},
                            Status{-7, "已过期", true}, Status{86400, "大于24小时", false},
                            Status{86399, "23:59:59", false}, Status{61, "00:01:01", false}}) {
        const auto look = View_Auction::statusLook(s.status);
        EXPECT_EQ(look.text, s.text) << s.status;
        EXPECT_EQ(look.colour.has_value(), s.coloured) << s.status;
    }

    struct Field {
        const char* typed;
        std::size_t digits;
        const char* kept;
    };
    // Text that loses all its characters, like "a", becomes "1", but text that was empty stays
    // empty so that the player can clear the field. A lone "0" is raised to "1", while "00" is
    // left as it is. The full-width digit is dropped, and ten digits are cut to the limit of nine.
    for (const Field& f : {Field{"0", 4, "1"}, Field{"7a", 4, "7"}, Field{"", 4, ""}, Field{"a", 4, "1"},
                           Field{"00", 4, "00"}, Field{"1234567890", 9, "123456789"}, Field{"１2", 4, "2"}})
        EXPECT_EQ(View_Auction::filterDigits(f.typed, f.digits), f.kept) << f.typed;

    std::string count = "3";
    // 100 divided by 3 is shown with two decimals. The count is passed as a variable because the
    // call may rewrite it: 9 pieces of a stack of 5 become 5, and 100 / 5 gives 20.00.
    EXPECT_EQ(View_Auction::pricePerPiece("100", count, 5), "33.33");
    count = "9";
    EXPECT_EQ(View_Auction::pricePerPiece("100", count, 5), "20.00");
    EXPECT_EQ(count, "5") << "a count above the stack is lowered to it";
    // "00" passes the digit filter but is zero as a number, so there is no price per piece to show
    // and the text stays empty instead of dividing by zero.
    count = "00";
    EXPECT_EQ(View_Auction::pricePerPiece("100", count, 5), "");
    count = "2";
    EXPECT_EQ(View_Auction::pricePerPiece("", count, 5), "");
    // The 21 digits do not fit into 64 bits, whose signed limit has 19, so the parser has to
    // report no value instead of a wrapped one.
    EXPECT_EQ(View_Auction::parseDigits("999999999999999999999"), std::nullopt)
        << "overlong text is no number";
    // The name is escaped before it goes between the font tags, so that brackets in an item name
    // show as text and do not become markup.
    EXPECT_EQ(View_Auction::itemNameRun("<b>", 1), "<font color='0xff33ff12'>&lt;b&gt;</font>");
}

// Drives the panel from both ends: replies are pushed as the server would send them, and taps and
// typed text come from the player's side. Most helpers advance a frame afterwards so that the
// panel has reacted before the test checks it; a bare tap in a test needs its own frame.
class AuctionPanelTest : public mainscenetest::GrowthTabsTest {
protected:
    void TearDown() override
    {
        // The panel leaves the scene before the fixture drops its reference and before the base
        // class tears down what lies beneath it.
        if (panel_) panel_->removeFromParent();
        panel_.reset();
        GrowthTabsTest::TearDown();
    }

    // Leaves panel_ null if no panel appeared, which is why the tests assert on the result first.
    // The search sent on opening is kept for the test to read.
    View_Auction* open()
    {
        playIn();
        // Entering the game asks for the own lists already. Those requests are dropped here so
        // that later counts cover what the panel itself asks for.
        take(NetMsgID::CM_QUERY_OWN_TRADING);
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::AuctionPanel}});
        advanceFrames(2);
        panel_ = dynamic_cast<View_Auction*>(engine::seekChild(ui, "View_Auction"));
        return panel_.get();
    }
    void search(const std::vector<tolv::ConsignTrading>& entries)
    {
        auto m = tolv::SM_AckSearchTrading::create();
        m->setConsignTradingList(entries);
        push(*m);
        advanceFrames(1);
    }
    // Kinds 1, 2 and 3 fill tabs 3, 4 and 5.
    void own(int kind, const std::vector<tolv::ConsignTrading>& entries)
    {
        auto m = tolv::SM_AckQueryOwnTrading::create();
        m->setPackParam(kind);
        m->setConsignTradingList(entries);
        push(*m);
        advanceFrames(1);
    }
    // Serves the replies that share a result code and a deal, which are used here for buying,
    // fetching, taking down and refusing. Code 0 is success and removes the row.
    template <class Ack> void result(long long code, long long deal)
    {
        auto m = Ack::create();
        m->setResultCode(code);
        m->setDealIdx(deal);
        push(*m);
        advanceFrames(1);
    }
    // With operCode 1 this is the fee quote, where p1 is the gold for listing and p2 the tax in
    // ingots. With operCode 0 it is the answer to the listing itself.
    void submitted(int operCode, long long code, long long p1 = 0, long long p2 = 0)
    {
        auto m = tolv::SM_AckSubmitTrading::create();
        m->setOperCode(operCode);
        m->setResultCode(code);
        m->setParam1(p1);
        m->setParam2(p2);
        push(*m);
        advanceFrames(1);
    }
    void switchTo(int tab)
    {
        tap(panel_->tabButton(tab));
        advanceFrames(1);
    }
    ListView* list(int tab) { return panel_->listOf(tab); }
    // A row carries its deal as its tag, so the tags in list order show both which listings are
    // present and how they are sorted.
    std::vector<int> dealsShown(int tab)
    {
        std::vector<int> out;
        for (auto* row : list(tab)->getItems()) out.push_back(row->getTag());
        return out;
    }
    // The selected row is the one under the mask layer. The result is -1 when nothing is selected.
    int selectedIndex(int tab)
    {
        auto* row = panel_->getMaskLayerListItem();
        return row ? list(tab)->getIndex(row) : -1;
    }
    void tapIn(Node* root, const std::string& name)
    {
        Node* target = root ? engine::seekChild(root, name) : nullptr;
        // ASSERT returns from this helper alone, so after a missing node the calling test still
        // runs on to its next line.
        ASSERT_NE(target, nullptr) << name;
        tap(target);
        advanceFrames(1);
    }
    Button* button(int tab, const char* name) { return engine::seekChild<Button>(panel_->page(tab), name); }
    // The text of the open box, which is then answered with "确  定".
    std::string confirmBox()
    {
        for (MessageBoxView* box : boxes())
            for (Button* b : {box->button1, box->button2, box->button3})
                if (b && b->isVisible() && b->getTitleText() == "确  定") {
                    // The text is copied before the tap, because answering may close the box and
                    // free it.
                    const std::string text = box->getInfo().text;
                    tap(b);
                    advanceFrames(1);
                    return text;
                }
        // A text that matches none of the expected parts lets the checks fail with a readable
        // message when no box is open.
        return "<no box>";
    }
    // A box anywhere on the scene (the field checks put theirs on the scene root).
    MessageBoxView* boxOnScene(Node* root = nullptr)
    {
        // Without a root the search starts at the running scene and goes down depth first, so it
        // also finds boxes outside the panel.
        if (!root) root = engine::Director::getInstance()->getRunningScene();
        if (!root) return nullptr;
        for (const auto& child : root->getChildren()) {
            if (auto* box = dynamic_cast<MessageBoxView*>(child.get())) return box;
            if (MessageBoxView* below = boxOnScene(child.get())) return below;
        }
        return nullptr;
    }
    // Text goes to the field that holds the input focus, so the field is attached first. The text
    // is inserted in one piece, after whatever the field already contains.
    void type(TextField* field, const std::string& text)
    {
        field->attachWithIME();
        engine::ui::Ime::insertText(text);
        advanceFrames(1);
    }
    void erase(TextField* field, int times)
    {
        field->attachWithIME();
        for (int i = 0; i < times; ++i) engine::ui::Ime::deleteBackward();
        advanceFrames(1);
    }
    // The name "input" is not unique on the sell tab, so the holder is looked up first and the
    // field within it. The result is null if the holder is missing.
    TextField* field(const char* owner)
    {
        Node* holder = engine::seekChild(panel_->page(View_Auction::TabSell), owner);
        return holder ? engine::seekChild<TextField>(holder, "input") : nullptr;
    }
    // Taking the messages empties the record, so each call returns what was sent since the last
    // one. Tests also call it without using the result, to discard earlier searches.
    std::vector<engine::RefPtr<tolv::CM_SearchTrading>> searches()
    {
        std::vector<engine::RefPtr<tolv::CM_SearchTrading>> out;
        for (const auto& m : take(NetMsgID::CM_SEARCH_TRADING))
            out.emplace_back(tolv::CM_SearchTrading::fromWire(m));
        return out;
    }
    // The bag: unbound piles of the counts, then one bound item.
    void sellableBag(int piles, int count = 5)
    {
        tolv::MainPlayerModel::getInstance()->setBagCapacity(60);
        std::vector<tolv::BagItem> items;
        // The loop runs one step past the piles, and that last item is the bound one: 26 piles
        // make 27 items, of which 26 can be sold. Pile k has the id 500 + k, so the first cell
        // holds 500.
        for (int k = 0; k <= piles; ++k) {
            tolv::BagItem item;
            item.setPos(k);
            item.setItemID(1001);
            item.setIconID(1001);
            item.setCount(count);
            item.setRecogID(500 + k);
            item.setName("金创药(小)");
            if (k == piles) item.setCtrlFlags(tolv::CtrlFlag::ITEMFLAG_BIND);
            items.push_back(item);
        }
        auto m = tolv::SM_BagItemList::create();
        m->setItems(items);
        push(*m);
        advanceFrames(1);
    }

    engine::RefPtr<View_Auction> panel_;
};

TEST_F(AuctionPanelTest, OpensOnTheBuyTabWithOpenListingsOfOthersCountingDown)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(panel_->getTabSelectIndex(), 1);
    auto asked = searches();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->getItemRace(), 0);
    EXPECT_EQ(asked[0]->getItemSubRace(), 0);
    EXPECT_EQ(asked[0]->getSearchKey(), "");
    EXPECT_EQ(asked[0]->getNeedMaxLv(), 100);
    EXPECT_EQ(asked[0]->getStartLine(), 1);
    EXPECT_EQ(asked[0]->getLineCount(), 100);
    // The current tab is recognised by its hidden "unselected" image.
    EXPECT_FALSE(engine::seekChild(panel_->tabButton(1), "img_unsel")->isVisible());

    // Deals 2, 3 and 4 are closed and deal 5 has no seller, so all four are left out. Deal 6 is
    // the player's own and stays.
    search(
        {entry(1, 86400), entry(2, 0), entry(3, -2), entry(4, -5), entry(5, 300, ""), entry(6, 2, "Growth")});
    ASSERT_EQ(dealsShown(1), (std::vector<int>{1, 6}));
    Node* first = list(1)->getItem(0);
    EXPECT_EQ(selectedIndex(1), 0);
    EXPECT_TRUE(button(1, "btn_pay")->isEnabled());
    EXPECT_EQ(textOf(first, "lab_time"), "大于24小时");
    EXPECT_EQ(textOf(first, "lab_lv"), "12");
    EXPECT_EQ(first->getContentSize().width, 702);
    // The countdown follows real time, so a single frame is enough to bring 86400 seconds below
    // the 24-hour limit and switch the text to a clock.
    advanceFrames(1);
    EXPECT_EQ(textOf(first, "lab_time"), "23:59:59");

    // One's own listing shows but cannot be bought.
    tap(list(1)->getItem(1));
    advanceFrames(1);
    EXPECT_EQ(selectedIndex(1), 1);
    EXPECT_FALSE(button(1, "btn_pay")->isEnabled());
    // Its time runs out: the row goes, and the buy button acts on nothing.
    advanceSeconds(2.1f);
    EXPECT_EQ(dealsShown(1), (std::vector<int>{1}));
    EXPECT_EQ(panel_->getMaskLayerListItem(), nullptr);
    tap(button(1, "btn_pay"));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(AuctionPanelTest, CategoriesKeywordsAndSorting)
{
    ASSERT_NE(open(), nullptr);
    searches();
    Node* buy = panel_->page(1);
    // Category 3 has subcategories, so the tap opens the popup and no search goes out until one of
    // them is picked.
    tapIn(buy, "btn_sort_3");
    ASSERT_NE(panel_->subSortPopup(), nullptr);
    EXPECT_TRUE(searches().empty());
    auto* subs = engine::seekChild<ListView>(panel_->subSortPopup(), "listView_subSort");
    ASSERT_NE(subs, nullptr);
    EXPECT_EQ(subs->getItemCount(), 10u);
    tapIn(subs, "btn_sort_8");
    auto asked = searches();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->getItemRace(), 3);
    EXPECT_EQ(asked[0]->getItemSubRace(), 8);
    EXPECT_EQ(asked[0]->getSearchKey(), "");
    EXPECT_EQ(panel_->subSortPopup(), nullptr);

    // A tap beside the popup closes it without a search.
    tapIn(buy, "btn_sort_1");
    ASSERT_NE(panel_->subSortPopup(), nullptr);
    // popupDialog is the layer around the popup, and tapping it counts as tapping beside the list.
    tap(engine::seekChild(panel_.get(), "popupDialog"));
    advanceFrames(1);
    EXPECT_EQ(panel_->subSortPopup(), nullptr);
    EXPECT_TRUE(searches().empty());

    // Category 4 opens no popup: it searches at once, with subcategory 0.
    tapIn(buy, "btn_sort_4");
    asked = searches();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->getItemRace(), 4);
    EXPECT_EQ(asked[0]->getItemSubRace(), 0);

    engine::seekChild<TextField>(buy, "input_search")->setString("头盔");
    tapIn(buy, "btn_search");
    asked = searches();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->getSearchKey(), "头盔");
    // The keyword search goes back to race 0 although category 4 was chosen last, so it covers
    // every category.
    EXPECT_EQ(asked[0]->getItemRace(), 0);

    search({entry(1, 500, "甲", 30), entry(2, 100, "乙", 10), entry(3, 300, "丙", 20)});
    // The first tap sorts upwards (10, 20, 30), the second downwards, the third upwards again.
    tapIn(buy, "title_price");
    EXPECT_EQ(dealsShown(1), (std::vector<int>{2, 3, 1}));
    tapIn(buy, "title_price");
    EXPECT_EQ(dealsShown(1), (std::vector<int>{1, 3, 2}));
    tapIn(buy, "title_price");
    EXPECT_EQ(dealsShown(1), (std::vector<int>{2, 3, 1}));
    // Both columns give 2, 3, 1 when sorted upwards, so the list alone cannot tell them apart. The
    // marks under tags 0 and 1 do: both are hidden on the old column, and tag 0 shows on the new
    // one.
    tapIn(buy, "title_time");
    EXPECT_EQ(dealsShown(1), (std::vector<int>{2, 3, 1}));
    Node* price = engine::seekChild(buy, "title_price");
    EXPECT_FALSE(price->getChildByTag(0)->isVisible());
    EXPECT_FALSE(price->getChildByTag(1)->isVisible());
    EXPECT_TRUE(engine::seekChild(buy, "title_time")->getChildByTag(0)->isVisible());
    search({entry(1, 500, "甲", 30), entry(2, 100, "乙", 10)});
    EXPECT_EQ(dealsShown(1), (std::vector<int>{1, 2})) << "a new result comes in the server's order";
    EXPECT_FALSE(engine::seekChild(buy, "title_time")->getChildByTag(0)->isVisible());
}

TEST_F(AuctionPanelTest, BuyingConfirmsThenRemovesTheRowAndSelectsTheNext)
{
    ASSERT_NE(open(), nullptr);
    // The third listing has a price of its own, so the 77 in the question proves that the selected
    // row is the one being bought.
    search({entry(1, 500), entry(2, 500), entry(3, 500, "卖家", 77)});
    tap(list(1)->getItem(2));
    advanceFrames(1);
    tap(button(1, "btn_pay"));
    advanceFrames(1);
    const std::string text = confirmBox();
    // The text is checked in two parts, since the item's name stands between them with its own
    // markup.
    EXPECT_NE(text.find("是否花费77元宝购买：\n</font>"), std::string::npos) << text;
    EXPECT_NE(text.find(" X 3 \n购买后的商品将直接进入您的包裹。</font>"), std::string::npos) << text;
    auto bought = take(NetMsgID::CM_ACCEPT_TRADING);
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(tolv::CM_AcceptTrading::fromWire(bought[0])->getDealIdx(), 3);

    result<tolv::SM_AckAcceptTrading>(3, 3);
    EXPECT_EQ(dealsShown(1), (std::vector<int>{1, 2, 3})) << "a failure keeps the row";
    result<tolv::SM_AckAcceptTrading>(0, 99);
    EXPECT_EQ(dealsShown(1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(selectedIndex(1), 2) << "a deal no row shows changes nothing";
    // Deal 3 was the last row, so no row moves up into its place and the selection goes to the one
    // above, index 1. Once the list is empty there is no selection left.
    result<tolv::SM_AckAcceptTrading>(0, 3);
    EXPECT_EQ(dealsShown(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(selectedIndex(1), 1);
    result<tolv::SM_AckAcceptTrading>(0, 2);
    result<tolv::SM_AckAcceptTrading>(0, 1);
    EXPECT_TRUE(dealsShown(1).empty());
    EXPECT_EQ(panel_->getMaskLayerListItem(), nullptr);
}

TEST_F(AuctionPanelTest, SellTabGridFieldsAndFeeConfirmation)
{
    ASSERT_NE(open(), nullptr);
    sellableBag(26);
    switchTo(2);
    Node* sell = panel_->page(2);
    EXPECT_EQ(panel_->sellPanel_getBagItemInfos().size(), 26u) << "the bound item is left out";
    // Of the 26 piles one is left for the second page, so a page holds 25. On the first page just
    // the arrow forward is shown.
    auto* bag = engine::seekChild<engine::ui::PageView>(sell, "bag");
    ASSERT_EQ(bag->getPageCount(), 2u);
    EXPECT_EQ(bag->getPage(1)->getChildrenCount(), 1u);
    EXPECT_TRUE(engine::seekChild(sell, "bag_next")->isVisible());
    EXPECT_FALSE(engine::seekChild(sell, "bag_pre")->isVisible());
    EXPECT_TRUE(engine::seekChild(sell, "lab_noProp")->isVisible());

    tapIn(sell, "cell_1");
    ASSERT_NE(panel_->sellSelection(), nullptr);
    EXPECT_TRUE(engine::seekChild(sell, "hasProp")->isVisible());
    // Choosing an item fills in the whole stack as the count.
    EXPECT_EQ(field("img_input_count")->getString(), "5");
    EXPECT_EQ(textOf(sell, "lab_name"), "金创药(小)");

    // Digits only, "0" becomes "1", an emptied field stays empty.
    TextField* count = field("img_input_count");
    erase(count, 1);
    EXPECT_EQ(count->getString(), "");
    type(count, "0");
    EXPECT_EQ(count->getString(), "1");
    erase(count, 1);
    type(count, "7");
    type(count, "a");
    EXPECT_EQ(count->getString(), "7");
    // While there is no price the count of 7 is left alone. Typing the price triggers the
    // calculation, which lowers the count to the stack of 5 and gives 100 / 5 = 20.00.
    type(field("img_input_price"), "100");
    EXPECT_EQ(count->getString(), "5") << "7 pieces of a stack of 5";
    EXPECT_EQ(textOf(sell, "lab_totalPrice"), "20.00");
    erase(count, 1);
    type(count, "3");
    EXPECT_EQ(textOf(sell, "lab_totalPrice"), "33.33");
    erase(count, 1);
    EXPECT_EQ(textOf(sell, "lab_totalPrice"), "");

    // Empty count: a box that says so, nothing sent.
    tapIn(sell, "btn_action");
    EXPECT_TRUE(take(NetMsgID::CM_SUBMIT_TRADING).empty());
    MessageBoxView* said = boxOnScene();
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->getInfo().text, "请输入数量");
    // The box is taken away by hand so that it does not stay on the scene during the next steps.
    said->removeFromParent();

    type(count, "2");
    field("img_input_playerName")->setString("Growth");
    // The first press merely asks for a quote with operation 1. The item is listed with operation
    // 0 after the player has confirmed the fees.
    tapIn(sell, "btn_action");
    auto asked = take(NetMsgID::CM_SUBMIT_TRADING);
    ASSERT_EQ(asked.size(), 1u);
    auto quote = tolv::CM_SubmitTrading::fromWire(asked[0]);
    EXPECT_EQ(quote->getOperCode(), 1);
    EXPECT_EQ(quote->getBuyerName(), "") << "one's own name lists for all";
    EXPECT_EQ(field("img_input_playerName")->getString(), "");
    EXPECT_EQ(quote->getItemRecogID(), 500);
    EXPECT_EQ(quote->getSellCount(), 2);
    EXPECT_EQ(quote->getSellPrice(), 100);

    // Listing costs 0 gold here and the tax is 5 ingots. The question has to appear even though
    // the first amount is zero.
    submitted(1, 0, 0, 5);
    const std::string text = confirmBox();
    EXPECT_NE(text.find("\n上架需要支付：金币X 0\n物品成交后将收取税费：5元宝\n\n是否确认上架？</font>"),
              std::string::npos)
        << text;
    asked = take(NetMsgID::CM_SUBMIT_TRADING);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(tolv::CM_SubmitTrading::fromWire(asked[0])->getOperCode(), 0);

    // Refused: the same item and values stay.
    submitted(0, 3);
    EXPECT_EQ(panel_->getTabSelectIndex(), 2);
    ASSERT_NE(panel_->sellSelection(), nullptr);
    EXPECT_EQ(panel_->sellSelection()->getRecogID(), 500);
    EXPECT_EQ(field("img_input_price")->getString(), "100");
    EXPECT_EQ(count->getString(), "2");
    // Accepted: on to my listings, which are asked for.
    take(NetMsgID::CM_QUERY_OWN_TRADING);
    submitted(0, 0);
    EXPECT_EQ(panel_->getTabSelectIndex(), 3);
    EXPECT_EQ(take(NetMsgID::CM_QUERY_OWN_TRADING).size(), 1u);
}

TEST_F(AuctionPanelTest, AnUpdateWhileFillingTheFormReloadsTheGrid)
{
    ASSERT_NE(open(), nullptr);
    sellableBag(3);
    switchTo(2);
    Node* sell = panel_->page(2);
    tapIn(sell, "cell_2");
    field("img_input_price")->setString("40");
    field("img_input_playerName")->setString("乙");
    // The notice concerns deal 9, which has nothing to do with the item being listed. The grid is
    // rebuilt all the same, so the selection and the half-filled fields are lost with it.
    auto update = tolv::SM_AckUpdateTrading::create();
    update->setOperCode(1);
    update->setDealIdx(9);
    push(*update);
    advanceFrames(1);
    EXPECT_EQ(panel_->sellSelection(), nullptr);
    EXPECT_EQ(field("img_input_price")->getString(), "");
    EXPECT_EQ(field("img_input_playerName")->getString(), "");
}

TEST_F(AuctionPanelTest, MyListingsTakeDownOrCollect)
{
    ASSERT_NE(open(), nullptr);
    switchTo(3);
    auto asked = take(NetMsgID::CM_QUERY_OWN_TRADING);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(tolv::CM_QueryOwnTrading::fromWire(asked[0])->getQueryType(), 1);
    own(2, {entry(8, 300)});
    EXPECT_TRUE(dealsShown(3).empty()) << "another kind's list changes no rows";

    own(1, {entry(1, 900, "Growth"), entry(2, -2, "Growth", 100, "买家"), entry(3, 0, "Growth"),
            entry(4, -5, "Growth", 100, "买家")});
    // The reply came as 1, 2, 3, 4 and is shown as refused, sold, expired, open. A listing without
    // a buyer shows a placeholder instead of an empty name.
    ASSERT_EQ(dealsShown(3), (std::vector<int>{4, 2, 3, 1}));
    EXPECT_EQ(textOf(list(3)->getItem(0), "lab_playerName"), "买家");
    EXPECT_EQ(textOf(list(3)->getItem(3), "lab_playerName"), "无");
    Button* action = button(3, "btn_action");
    EXPECT_EQ(selectedIndex(3), 0);
    // The button's text depends on the selected row: a refused listing is taken down, a sold one
    // is collected.
    EXPECT_EQ(action->getTitleText(), "下  架");
    tap(list(3)->getItem(1));
    advanceFrames(1);
    EXPECT_EQ(action->getTitleText(), "领  取");
    tap(action);
    advanceFrames(1);
    EXPECT_TRUE(boxes().empty()) << "a sold row collects at once";
    auto fetched = take(NetMsgID::CM_FETCH_TRADING);
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(tolv::CM_FetchTrading::fromWire(fetched[0])->getDealIdxVec().at(0).getDealIdx(), 2);
    // Deal 2 leaves index 1 and deal 3 moves up into it, so the selection keeps its index but now
    // points to another deal.
    result<tolv::SM_AckFetchTrading>(0, 2);
    EXPECT_EQ(dealsShown(3), (std::vector<int>{4, 3, 1}));
    EXPECT_EQ(selectedIndex(3), 1) << "the row in its place";

    // The expired one asks first, then goes.
    tap(action);
    advanceFrames(1);
    const std::string text = confirmBox();
    EXPECT_NE(text.find("是否要下架：</font>"), std::string::npos) << text;
    auto cancelled = take(NetMsgID::CM_CANCEL_TRADING);
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(tolv::CM_CancelTrading::fromWire(cancelled[0])->getDealIdxVec().at(0).getDealIdx(), 3);
    // Code 2 is a failure, so the row has to stay.
    result<tolv::SM_AckCancelTrading>(2, 3);
    EXPECT_EQ(dealsShown(3), (std::vector<int>{4, 3, 1}));

    // An open listing whose time runs out stays, expired.
    own(1, {entry(5, 1, "Growth")});
    // On the buy tab a row disappears when its time is up. Here it has to remain, since the owner
    // still needs to take the item down.
    advanceSeconds(1.1f);
    ASSERT_EQ(dealsShown(3), (std::vector<int>{5}));
    EXPECT_EQ(textOf(list(3)->getItem(0), "lab_time"), "已过期");
    own(1, {});
    EXPECT_FALSE(action->isEnabled());
}

TEST_F(AuctionPanelTest, OffersToMeAndHistory)
{
    ASSERT_NE(open(), nullptr);
    switchTo(4);
    Button* pay = button(4, "btn_pay");
    Button* refuse = button(4, "btn_cancel");
    own(2, {});
    EXPECT_FALSE(pay->isEnabled());
    EXPECT_FALSE(refuse->isEnabled());
    // Deal 1 has expired and deal 2 has no seller, which leaves deal 3 as the one offer.
    own(2, {entry(1, 0), entry(2, 300, ""), entry(3, 300, "卖家", 60)});
    ASSERT_EQ(dealsShown(4), (std::vector<int>{3}));
    EXPECT_TRUE(pay->isEnabled());
    tap(pay);
    advanceFrames(1);
    std::string text = confirmBox();
    EXPECT_NE(text.find("是否花费：60元宝购买：\n</font>"), std::string::npos) << text;
    EXPECT_NE(text.find("\n购买后的商品将直接进入您的包裹</font>"), std::string::npos) << text;
    EXPECT_EQ(take(NetMsgID::CM_ACCEPT_TRADING).size(), 1u);
    // No answer to the purchase was pushed, so the row is still there and can be refused next.
    tap(refuse);
    advanceFrames(1);
    text = confirmBox();
    EXPECT_NE(text.find("你确认拒绝此订单吗?"), std::string::npos) << text;
    auto refused = take(NetMsgID::CM_REFUSE_TRADING);
    ASSERT_EQ(refused.size(), 1u);
    result<tolv::SM_AckRefuseTrading>(0, 3);
    EXPECT_TRUE(dealsShown(4).empty());
    // Removing the last row leaves the button enabled, unlike the empty reply at the start, so the
    // tap itself has to cope with a missing selection.
    EXPECT_TRUE(refuse->isEnabled());
    tap(refuse);
    advanceFrames(1);
    EXPECT_TRUE(boxes().empty()) << "nothing selected, nothing to refuse";

    switchTo(5);
    // Both deals are sold. Whether a row reads as bought or sold depends on the side the player's
    // name stands on, and the other party is named.
    own(3, {entry(1, -2, "卖家", 100, "Growth"), entry(2, -2, "Growth", 100, "买家")});
    ASSERT_EQ(list(5)->getItemCount(), 2u);
    EXPECT_EQ(textOf(list(5)->getItem(0), "lab_action"), "购买");
    EXPECT_EQ(textOf(list(5)->getItem(0), "lab_playerName"), "卖家");
    EXPECT_EQ(textOf(list(5)->getItem(1), "lab_action"), "出售");
    EXPECT_EQ(textOf(list(5)->getItem(1), "lab_playerName"), "买家");
    // Just the shape of the date is checked, because the printed hour would depend on the time
    // zone.
    EXPECT_TRUE(std::regex_match(textOf(list(5)->getItem(0), "lab_time"),
                                 std::regex(R"(\d\d-\d\d-\d\d\n\d\d:\d\d:\d\d)")))
        << textOf(list(5)->getItem(0), "lab_time");
}

TEST_F(AuctionPanelTest, ALongListShowsItsFirstRowsAtOnceAndTheRestCountFromTheReply)
{
    ASSERT_NE(open(), nullptr);
    std::vector<tolv::ConsignTrading> many;
    // Prices fall from 99 to 60 as the deals rise, so deal 40 is the cheapest and comes last in
    // the server's order.
    for (int k = 1; k <= 40; ++k) many.push_back(entry(k, 600, "卖家", 100 - k));
    search(many);
    // After one frame the first rows are there but not all 40. The rest are built during the
    // following frames.
    EXPECT_GE(list(1)->getItemCount(), View_Auction::kFirstRows);
    EXPECT_LT(list(1)->getItemCount(), 40u);
    EXPECT_EQ(selectedIndex(1), 0);
    advanceFrames(3);
    ASSERT_EQ(list(1)->getItemCount(), 40u);
    // Alike but for the rounding of a few frames.
    EXPECT_NEAR(View_Auction::remainingMs(list(1)->getItem(39)),
                View_Auction::remainingMs(list(1)->getItem(0)), 3);

    // Sorting takes every row, built or not.
    search(many);
    tapIn(panel_->page(1), "title_price");
    ASSERT_EQ(list(1)->getItemCount(), 40u);
    EXPECT_EQ(list(1)->getItem(0)->getTag(), 40);
}

TEST_F(AuctionPanelTest, AForcedGuideClosesThePanelAtOnceAndNothingReachesIt)
{
    playIn();
    ASSERT_NE(View_Guide::getInstance(), nullptr);
    // The guide has to be marked as shown before the panel is opened, since the panel checks for
    // it as it appears.
    View_Guide::getInstance()->setForcedGuideShown(true);
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::AuctionPanel}});
    advanceFrames(2);
    EXPECT_EQ(engine::seekChild(ui, "View_Auction"), nullptr);
    search({entry(1, 500)}); // heard by no panel, and harmless
    // The flag sits on a shared instance, so it is put back. The checks above use EXPECT so that a
    // failure does not skip this line.
    View_Guide::getInstance()->setForcedGuideShown(false);
}

} // namespace
