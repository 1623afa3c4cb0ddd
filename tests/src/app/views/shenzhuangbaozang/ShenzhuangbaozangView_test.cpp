// The treasure draw window against injected replies: what it asks at opening, the
// showcase, the prices of both draw buttons and the road a tap takes, the result
// queue played one item at a time, and the draw buttons' way back.
#include "../GrowthTabsFixture.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/MainUIView_Parts.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/shenzhuangbaozang/ShenzhuangbaozangView.h"

namespace mainscenetest {
namespace {

namespace F = EQUIP_LUCK_DRAW_FUNCID;
using nlohmann::json;
constexpr int kModule = ModuleID::MODULE_ID_EQUIP_LUCK_DRAW;
// White is a list price that is not flagged as short, green a discount price the player can pay,
// and red a price in force that the ingots do not cover.
const engine::Color4B kWhite{255, 255, 255, 255};
const engine::Color4B kRed{255, 0, 0, 255};
const engine::Color4B kGreen{0, 202, 28, 255};

class ShenzhuangTest : public GrowthTabsTest {
protected:
    // In the game with these ingots and bag, the window opened by the router.
    void open(long long ingots = 0, const std::vector<std::pair<int, int>>& piles = {})
    {
        // Ingots and bag are set before the window opens, so it starts with them. The requests
        // sent up to then are dropped, which leaves entryRequests with the opening's own.
        playIn();
        ASSERT_FALSE(HasFatalFailure());
        intValue(kPlayerObj, IntValueType::INTVALUE_GAMEGOLD, ingots);
        bag(piles);
        take(NetMsgID::CM_REQ_JSONFUNCTION);
        reopen();
    }
    void reopen()
    {
        // The panel is opened by a posted message, and the frames that follow give it time to be
        // handled before the window is searched for.
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::ShenzhuangPanel}});
        advanceFrames(2);
        // Cleared first, so that a failed opening ends in the assertion below and not in a pointer
        // to the window of an earlier opening. The pointer owns nothing and must not be used once
        // its window is closed.
        view = nullptr;
        for (auto& c : ui->getChildren())
            if (auto* v = dynamic_cast<ShenzhuangbaozangView*>(c.get())) view = v;
        ASSERT_NE(view, nullptr);
        // Reading the requests also removes them, so the opening's list is kept here for the tests
        // and the next sentJson() starts empty.
        entryRequests = sentJson(kModule);
    }
    void base(const json& showItems = json::array({{{"id", 2014}}, {{"id", 6027}}}))
    {
        // These prices underlie the later cases: one draw costs 100 ingots or one ticket, which is
        // item 6027, and ten draws cost 900 ingots.
        jsonReply(kModule, F::FUN_BASE_INFO,
                  {{"ShowItems", showItems}, {"SrcOneNeedYB", 100}, {"OneNeedItemNum", 1}, {"SrcTenNeedYB", 900}});
    }
    void change(long long one, long long ten, long long score = 0)
    {
        json record = {{"drawscore", score}, {"discountinfo", "<font color='0xFFFFD014'>折扣</font>"}};
        // A discount of 0 leaves its field out of the record altogether, which is how a reply
        // without that discount looks.
        if (one) record["onediscountyb"] = one;
        if (ten) record["tendiscountyb"] = ten;
        jsonReply(kModule, F::FUN_CHG_INFO, record);
    }
    Node* in(const char* parent, const char* name)
    {
        // Both draw buttons hold a child called Text_NeedItemNum, so the search has to start at
        // the named parent to find the right one.
        Node* p = engine::seekChild(view, parent);
        return p ? engine::seekChild(p, name) : nullptr;
    }
    engine::ui::Widget* button(const char* name) { return engine::seekChild<engine::ui::Widget>(view, name); }
    // A draw button's tap and the opening animation that runs before the request.
    std::vector<long long> draw(const char* name)
    {
        tap(button(name));
        // The request goes out only after the opening animation. Without this second, sentJson()
        // would be read too early and come back empty.
        advanceSeconds(1.0f);
        return sentJson(kModule);
    }
    // The less-ingots box is modal: the next taps need it gone.
    void dismissBoxes()
    {
        for (MessageBoxView* box : boxes()) box->removeFromParent();
        advanceFrames(1);
    }
    Node* resultSlot() { return engine::seekChild(view, "Panel_Item_LotteryResult"); }

    ShenzhuangbaozangView* view = nullptr;
    std::vector<long long> entryRequests;
};

TEST_F(ShenzhuangTest, OpeningAsksItsRecordsAndTheShowcaseFillsInOrderToleratingUnknownItems)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(entryRequests, (std::vector<long long>{F::FUN_BASE_INFO, F::FUN_SHOW_SCORE_SHOP, F::FUN_CHG_INFO,
                                                     F::FUN_DRAW_HISTORY}));
    EXPECT_EQ(textOf(view, "Text_BZJFNum"), "0");

    json items = json::array();
    // The list is longer than the showcase, which has no slot 25, so the surplus must be dropped.
    // The unknown item sits second to show that the filling goes on after it.
    for (int k = 0; k < 26; ++k) items.push_back({{"id", k == 1 ? 99999 : 4001}});
    base(items);
    auto* first = dynamic_cast<engine::ui::ImageView*>(in("Panel_Item1", "Image_ItemIcon"));
    auto* unknown = dynamic_cast<engine::ui::ImageView*>(in("Panel_Item2", "Image_ItemIcon"));
    ASSERT_TRUE(first && unknown);
    EXPECT_TRUE(first->hasImage());
    EXPECT_FALSE(unknown->hasImage()) << "an unknown item leaves its slot empty";
    EXPECT_EQ(engine::seekChild(view, "Panel_Item25"), nullptr);

    // The base record is cached now: the next opening asks only for the changes.
    tap(button("Button_Close"));
    advanceFrames(2);
    // The window is closed and opened within one session, so the base record from before is still
    // in the player's model.
    reopen();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(entryRequests, (std::vector<long long>{F::FUN_SHOW_SCORE_SHOP, F::FUN_CHG_INFO, F::FUN_DRAW_HISTORY}));
    // No base reply was injected after the second opening, so this picture can only come from the
    // cached record.
    EXPECT_TRUE(dynamic_cast<engine::ui::ImageView*>(in("Panel_Item1", "Image_ItemIcon"))->hasImage());
}

TEST_F(ShenzhuangTest, TheOneDrawPaysWithTicketsFirstThenTheIngotPriceInForce)
{
    // Each row sets what the player owns and the one-draw discount, then names the colours and the
    // request expected. Tickets win even with 500 ingots. Without them the price in force decides:
    // 100 ingots just pay the list price and 99 do not, while 80 just pay the discount price and
    // 70 do not.
    const struct {
        long long ingots;
        int tickets;
        long long discount;
        engine::Color4B listColour;
        // Empty means that no discount label may exist, either because there is no discount or
        // because a ticket pays, as in the first row, where the discount of 80 stays hidden.
        std::optional<engine::Color4B> discountColour;
        std::optional<long long> sent; // none: the less-ingots box
    } cases[] = {
        {0, 1, 80, kWhite, std::nullopt, F::FUN_ITEM_DRAW},
        {500, 2, 0, kWhite, std::nullopt, F::FUN_ITEM_DRAW},
        {100, 0, 0, kWhite, std::nullopt, F::FUN_YB_DRAW},
        {99, 0, 0, kRed, std::nullopt, std::nullopt},
        {90, 0, 80, kWhite, kGreen, F::FUN_YB_DRAW},
        {80, 0, 80, kWhite, kGreen, F::FUN_YB_DRAW},
        {70, 0, 80, kWhite, kRed, std::nullopt},
    };
    open();
    ASSERT_FALSE(HasFatalFailure());
    base();
    Node* price = in("Button_OneLottery", "Text_NeedItemNum");
    ASSERT_NE(price, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ingots << " ingots, " << c.tickets << " tickets, " << c.discount);
        // All cases run in one window, so each must overwrite ingots, bag and discount. A label or
        // colour left from the case before would show up here.
        intValue(kPlayerObj, IntValueType::INTVALUE_GAMEGOLD, c.ingots);
        bag(c.tickets ? std::vector<std::pair<int, int>>{{6027, c.tickets}} : std::vector<std::pair<int, int>>{});
        change(c.discount, 0);
        EXPECT_EQ(textOf(view, "Text_YBNum"), std::to_string(c.ingots));
        // The main label shows one ticket or the list price of 100; a discount never replaces it
        // but adds a label of its own.
        EXPECT_EQ(textOf(price->getParent(), "Text_NeedItemNum"), c.tickets ? "1" : "100");
        EXPECT_EQ(colourOf(price->getParent(), "Text_NeedItemNum"), c.listColour);
        // The discount label hangs under the price text itself, so a missing child means that no
        // discount is shown.
        Node* discount = price->getChildByName("lab_discountPrice");
        ASSERT_EQ(discount != nullptr, c.discountColour.has_value());
        if (discount) {
            EXPECT_EQ(colourOf(price, "lab_discountPrice"), *c.discountColour);
        }

        const auto sent = draw("Button_OneLottery");
        if (c.sent) {
            EXPECT_EQ(sent, std::vector<long long>{*c.sent});
            // The buttons are held from the tap until the reply has been dealt with. The empty
            // reply that follows releases them, or the next case could not draw.
            EXPECT_FALSE(view->drawButtonsEnabled());
            jsonReply(kModule, static_cast<int>(*c.sent), {{"drawitems", json::array()}});
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(boxes().size(), 1u) << "the less-ingots box";
            // A box left open would swallow the next case's tap, and would also be counted again
            // by boxes().
            dismissBoxes();
        }
        EXPECT_TRUE(view->drawButtonsEnabled());
    }
}

TEST_F(ShenzhuangTest, TheTenDrawDiscountCarriesTheNoteAndLosesItWithTheDiscount)
{
    // 850 ingots lie between the discount price of 800 and the list price of 900, so the discount
    // alone decides whether ten draws can be paid.
    open(850);
    ASSERT_FALSE(HasFatalFailure());
    base();
    Node* price = in("Button_TenLottery", "Text_NeedItemNum");
    Node* note = engine::seekChild(view, "panel_des");
    ASSERT_TRUE(price && note);
    change(80, 800);
    EXPECT_NE(price->getChildByName("lab_discountPrice"), nullptr);
    EXPECT_EQ(note->getChildrenCount(), 1u);
    // The ten-draw discount is taken away while the one-draw discount stays, which shows that the
    // note depends on the former alone.
    change(80, 0);
    EXPECT_EQ(price->getChildByName("lab_discountPrice"), nullptr);
    EXPECT_EQ(colourOf(price->getParent(), "Text_NeedItemNum"), kRed) << "900 against 850 ingots";
    EXPECT_EQ(note->getChildrenCount(), 0u) << "a one-draw discount alone shows no note";
    EXPECT_TRUE(draw("Button_TenLottery").empty());
    EXPECT_EQ(boxes().size(), 1u);
    dismissBoxes();

    change(0, 800, 123456);
    // Large scores are cut to whole units of ten thousand: 123456 gives 12, with nothing rounded
    // up or shown after it.
    EXPECT_EQ(textOf(view, "Text_BZJFNum"), "12万");
    // With the discount back, 800 is within the 850 ingots, so the tap that was refused before now
    // sends its request.
    EXPECT_EQ(draw("Button_TenLottery"), std::vector<long long>{F::FUN_YB_TENDRAW});
}

TEST_F(ShenzhuangTest, ResultsAreRevealedOneAtATimeAndTheButtonsComeBackAfterTheLast)
{
    open(1000);
    ASSERT_FALSE(HasFatalFailure());
    base();
    ASSERT_EQ(draw("Button_TenLottery"), std::vector<long long>{F::FUN_YB_TENDRAW});
    json items = json::array();
    // Twelve items go past the limit of ten, and the first three counts cover the three forms:
    // shortened, hidden for a single piece, and plain.
    for (int k = 0; k < 12; ++k) items.push_back({{"id", 4001}, {"num", k == 0 ? 100000 : k == 1 ? 1 : 3}});
    jsonReply(kModule, F::FUN_YB_TENDRAW, {{"drawitems", items}});
    EXPECT_EQ(view->getLotteryResultQueue().size(), ShenzhuangbaozangView::kMaxResults) << "at most ten kept";

    auto* count = dynamic_cast<engine::ui::Text*>(engine::seekChild(resultSlot(), "Text_ItemCnt"));
    ASSERT_NE(count, nullptr);
    std::vector<std::string> counts;
    // A result counts when the slot turns from hidden to visible, so the loop steps one frame at a
    // time and relies on the slot being hidden between two items.
    bool wasShown = false;
    // The loop ends when the buttons come back. The bound of 1800 frames turns a stuck queue into
    // a failed count instead of an endless test.
    for (int frame = 0; frame < 60 * 30 && !view->drawButtonsEnabled(); ++frame) {
        advanceFrames(1);
        const bool nowShown = resultSlot()->isVisible();
        if (nowShown && !wasShown) {
            counts.push_back(count->isVisible() ? count->getString() : "");
            // The item on show stays at the head of the queue while it plays and is marked as
            // running.
            EXPECT_EQ(view->getLotteryResultQueue().front().status, ShenzhuangbaozangView::excuting);
            EXPECT_FALSE(view->drawButtonsEnabled());
        }
        wasShown = nowShown;
    }
    ASSERT_EQ(counts.size(), 10u);
    EXPECT_EQ(counts[0], "10万");
    EXPECT_EQ(counts[1], "") << "a single piece shows no count";
    EXPECT_EQ(counts[2], "3");
    EXPECT_TRUE(view->drawButtonsEnabled());
    EXPECT_TRUE(view->getLotteryResultQueue().empty());
    EXPECT_FALSE(resultSlot()->isVisible());
}

TEST_F(ShenzhuangTest, TheButtonsComeBackAfterAnEmptyReplyOrNoReplyAndNoRequestLeavesAClosedWindow)
{
    open(1000);
    ASSERT_FALSE(HasFatalFailure());
    base();
    ASSERT_EQ(draw("Button_OneLottery"), std::vector<long long>{F::FUN_YB_DRAW});
    // An empty item list counts as a complete answer: there is nothing to play, so the buttons are
    // released without any wait.
    jsonReply(kModule, F::FUN_YB_DRAW, {{"drawitems", json::array()}});
    advanceFrames(1);
    EXPECT_TRUE(view->drawButtonsEnabled()) << "a refused draw";

    ASSERT_EQ(draw("Button_OneLottery"), std::vector<long long>{F::FUN_YB_DRAW});
    // draw() has already run one second since the tap. Counted from the tap, this check therefore
    // falls half a second before the wait ends, and the next one half a second after it.
    advanceSeconds(ShenzhuangbaozangView::kReplyWaitSeconds - 1.5f);
    EXPECT_FALSE(view->drawButtonsEnabled());
    advanceSeconds(1.0f);
    EXPECT_TRUE(view->drawButtonsEnabled()) << "no reply within the wait";
    // The late reply is still played, the buttons held meanwhile.
    jsonReply(kModule, F::FUN_YB_DRAW, {{"drawitems", json::array({{{"id", 4001}, {"num", 1}}})}});
    EXPECT_FALSE(view->drawButtonsEnabled());
    // One result is queued, and three seconds are enough to play it to its end and release the
    // buttons.
    advanceSeconds(3.0f);
    EXPECT_TRUE(view->drawButtonsEnabled());

    // Another object's ingots change nothing.
    intValue(kPlayerObj + 1, IntValueType::INTVALUE_GAMEGOLD, 5);
    EXPECT_EQ(textOf(view, "Text_YBNum"), "1000");

    // draw() is not used here because it would sit out the animation; the window has to close
    // while the animation is still running.
    tap(button("Button_OneLottery"));
    advanceFrames(2);
    tap(button("Button_Close"));
    // This is longer than the second after which draw() expects the request, so a request that
    // survived the closing would have been sent by now.
    advanceSeconds(2.0f);
    EXPECT_TRUE(sentJson(kModule).empty()) << "closed during the opening animation";
}

TEST_F(ShenzhuangTest, TheHistoryFillsFromTheBottomAndTheRedDotFollowsTheTickets)
{
    open(0, {{6027, 1}});
    ASSERT_FALSE(HasFatalFailure());
    // The dot's test needs no window object: it is a static check, and panelDot() hands back a
    // callable that gives the same answer for the panel.
    EXPECT_TRUE(ShenzhuangbaozangView::hasNew());
    EXPECT_TRUE(mainui::panelDot(PanelID::ShenzhuangPanel)());
    jsonReply(kModule, F::FUN_DRAW_HISTORY,
              json::array({{{"Name", "甲"}, {"ItemID", 2014}}, {{"Name", "乙"}, {"ItemID", 99999}}}));
    auto* table = engine::seekChild<engine::ui::TableView>(view, "ListView_LotteryRecord");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->getNumberOfCells(), 2);
    auto* lowest = table->cellAtIndex(0);
    auto* above = table->cellAtIndex(1);
    ASSERT_TRUE(lowest && above);
    EXPECT_LT(lowest->getPositionY(), above->getPositionY()) << "element 1 is the lowest row";
    EXPECT_EQ(textOf(lowest, "who"), "【甲】:寻得");
    EXPECT_EQ(textOf(lowest, "what"), "【屠龙】");
    EXPECT_EQ(textOf(above, "what"), "【99999】") << "an unknown item shows its id";

    // A long history shows its top part: the latest draws.
    json many = json::array();
    for (int k = 0; k < 20; ++k) many.push_back({{"Name", "丙"}, {"ItemID", 4001}});
    jsonReply(kModule, F::FUN_DRAW_HISTORY, many);
    // The last element is the topmost row and is live, while element 0 lies far below the visible
    // part and has no cell.
    EXPECT_NE(table->cellAtIndex(19), nullptr);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);

    // With the last ticket gone from the bag the dot must go out too, although the window is still
    // open.
    bag({});
    EXPECT_FALSE(ShenzhuangbaozangView::hasNew());
    jsonReply(kModule, F::FUN_DRAW_HISTORY, json::array());
    // An empty history has to clear the twenty rows of the reply before it and not leave them
    // standing.
    EXPECT_EQ(table->getNumberOfCells(), 0);
}

TEST_F(ShenzhuangTest, OpeningUnderAGuideClosesAtOnceWhileItsRequestsFillTheCaches)
{
    playIn();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(View_Guide::getInstance(), nullptr);
    // The guide's state belongs to a shared instance and outlives this window, so the test sets it
    // back at its end.
    View_Guide::getInstance()->setForcedGuideShown(true);
    take(NetMsgID::CM_REQ_JSONFUNCTION);
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::ShenzhuangPanel}});
    advanceFrames(2);
    EXPECT_EQ(engine::seekChild(ui, "ShenzhuangbaozangView"), nullptr);
    // The window closes itself, yet all four opening requests still go out; the caches depend on
    // their replies.
    EXPECT_EQ(sentJson(kModule).size(), 4u);
    base();
    // The reply came with no window to receive it, so the model itself must have stored the
    // record.
    EXPECT_TRUE(MainPlayerModelEx::getInstance()->getShenzhuangbaozangConfigInfo().is_object());
    View_Guide::getInstance()->setForcedGuideShown(false);
}

} // namespace
} // namespace mainscenetest
