// The hero lottery panel against injected replies: the cached prices, the free draws
// and their countdowns, the guarantee marks, the discount display, the money checks,
// the button locks, and the result view's single and ten-draw reveals with hero cards.
#include "../GrowthTabsFixture.h"
#include "engine/ui/Widget.h"
#include "src/app/FunctionIDs.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/views/lottery/LotteryHeroView.h"

namespace mainscenetest {
namespace {

namespace F = LOTTERY_HERO_FUNCID;
constexpr int kModule = ModuleID::MODULE_ID_LUCK_DRAW;
const engine::Color4B kGreen{0, 255, 36, 255};
const engine::Color4B kRed{255, 0, 0, 255};

// The amounts of money in the tests are chosen around these prices: 1000 and 9000 gold, 100 and
// 1000 ingots for one and ten draws.
const nlohmann::json kBase = {{"golddraw", {{"OneNeedGold", 1000}, {"TenNeedGold", 9000}}},
                              {"ybdraw", {{"OneNeedYB", 100}, {"TenNeedYB", 1000}}}};

class LotteryHeroTest : public GrowthTabsTest {
protected:
    void SetUp() override
    {
        GrowthTabsTest::SetUp();
        // The cache is global and keeps the base record after a panel or a test has ended. Unless
        // it is emptied, the first panel of a test would find the prices there and not ask for
        // them.
        g_gameConfCache = nlohmann::json::object();
    }
    // In the game with this money, the panel opened by the router.
    void open(long long gold = 0, long long ingots = 0)
    {
        // A test may call open() twice to see what outlives the panel. The second call finds ui
        // set and skips the play-in, but sets the money again.
        if (!ui) {
            playIn(30, gold, 0);
            ASSERT_FALSE(HasFatalFailure());
        }
        intValue(kPlayerObj, IntValueType::INTVALUE_GOLD, gold);
        intValue(kPlayerObj, IntValueType::INTVALUE_GAMEGOLD, ingots);
        take(NetMsgID::CM_REQ_JSONFUNCTION);
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::LotteryHeroPanel}});
        advanceFrames(2);
        view = ui->getChildByTag(UIRootChildTag::lotteryHeroViewTag);
        ASSERT_NE(view, nullptr);
        entryRequests = sentJson(kModule);
    }
    // Both records: nothing free, no discount unless given.
    void records(const nlohmann::json& change = nlohmann::json::object())
    {
        // The base record goes first, so the prices are known by the time the change record is
        // applied.
        jsonReply(kModule, F::Require_BaseConfig, kBase);
        nlohmann::json record = {{"ybmustleft", 5},  {"onediscountyb", 0}, {"tendiscountyb", 0},
                                 {"discountinfo", ""}, {"goldfreetimes", 0}, {"goldfreesec", -1},
                                 {"ybfreetimes", 0},   {"ybfreesec", -1}};
        // Keys given by the test replace the defaults and the others keep them. Each call is thus
        // a full record: a discount sent earlier is back at 0 unless it is given again.
        record.update(change);
        jsonReply(kModule, F::Return_ChangeData, record);
        advanceFrames(1);
    }
    // Without a parent the whole panel is searched, the result view on it included. A null parent
    // means the same, so a part that is missing widens the search instead of failing it.
    engine::ui::Widget* button(const char* name, Node* in = nullptr)
    {
        return engine::seekChild<engine::ui::Widget>(in ? in : view, name);
    }
    bool shown(const char* name, Node* in = nullptr)
    {
        Node* n = engine::seekChild(in ? in : view, name);
        return n && n->isVisible();
    }
    // The result view is a direct child of the panel under this tag; null means that no result is
    // showing.
    Node* result() { return view->getChildByTag(LotteryHeroView::kResultTag); }
    // Searches inside the result view alone, because the panel uses some of the same names, such
    // as text_goldTen and hero_times.
    Node* part(const char* name) { return result() ? engine::seekChild(result(), name) : nullptr; }
    // An item of the test table and a hero card entry.
    static nlohmann::json item(int num = 1) { return {{"id", 406}, {"num", num}}; }
    // The heroid is what sets a hero entry apart from an item. It has to match a card sent by
    // heroCards(), which holds hero 5.
    static nlohmann::json hero(int heroID) { return {{"id", 8100}, {"num", 1}, {"heroid", heroID}}; }
    // The id is a parameter because it decides, together with the number of entries, whether the
    // result is shown at all.
    void draw(int func, const nlohmann::json& entries)
    {
        jsonReply(kModule, func, {{"drawitems", entries}});
        advanceFrames(1);
    }
    static nlohmann::json tenItems() { return nlohmann::json::array({item(), item(), item(), item(), item(), item(),
                                                                      item(), item(), item(), item()}); }
    // Places of the ten result that hold a cell.
    int revealed()
    {
        // A place counts as revealed once it has a child, whatever that child shows. An entry
        // whose item is unknown therefore counts too.
        int n = 0;
        for (int i = 1; i <= 10; ++i)
            if (Node* place = engine::seekChild(part("node_ten"), "node_" + std::to_string(i)))
                n += place->getChildren().empty() ? 0 : 1;
        return n;
    }
    // Gives the player the one hero card the tests draw. Call it before draw(), so that the card's
    // name and quality are known when the entry is revealed.
    void heroCards()
    {
        tolv::HeroCard card;
        card.setHeroID(5);
        card.setHeroName("玄武");
        card.setQuality(2);
        card.setStatus(1);
        auto m = tolv::SM_HeroCardsInfo::create();
        m->setCardVec({card});
        push(*m);
    }
    // The card uses the same tag as the result view but one level deeper, as a child of
    // node_single or node_ten. Looking it up from the panel would return the result view instead.
    Node* card(const char* in) { return part(in) ? part(in)->getChildByTag(LotteryHeroView::kResultTag) : nullptr; }

    Node* view = nullptr;
    std::vector<long long> entryRequests;
};

TEST_F(LotteryHeroTest, TheBaseRecordIsAskedOnceAStayAndItsPricesShownFromTheCache)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(entryRequests, (std::vector<long long>{F::Require_BaseConfig, F::Return_ChangeData}));
    // A change record before the prices waits for them.
    jsonReply(kModule, F::Return_ChangeData, {{"goldfreetimes", 1}, {"goldfreesec", 0}, {"ybmustleft", 3}});
    // The prices release the change record held back above: the free draw replaces the price of
    // one gold draw, while ten still cost 9000.
    jsonReply(kModule, F::Require_BaseConfig, kBase);
    EXPECT_EQ(textOf(view, "text_goldOne"), LotteryHeroView::kFree);
    EXPECT_EQ(textOf(view, "text_goldTen"), "9000");
    EXPECT_EQ(textOf(view, "hero_times"), "3");
    tap(button("btn_close"));
    advanceFrames(1);

    // The same play-in goes on, so the cache still holds the base record. The panel asks for the
    // change record alone and shows the prices before that is answered.
    open();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(entryRequests, (std::vector<long long>{F::Return_ChangeData}));
    EXPECT_EQ(textOf(view, "text_ybOne"), "100");
    EXPECT_EQ(textOf(view, "text_ybTen"), "1000");
}

TEST_F(LotteryHeroTest, AReadyFreeGoldDrawNeedsNoGoldAndACountdownMakesItReady)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    records({{"goldfreetimes", 1}, {"goldfreesec", 0}});
    EXPECT_EQ(textOf(view, "text_goldOne"), LotteryHeroView::kFree);
    EXPECT_EQ(colourOf(view, "text_goldOne"), kGreen);
    tap(button("free_btn"));
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{F::Single_Gold_Lottery})) << "no gold at all";

    // The free draw exists but is ten seconds away, so the price is back, and red because the
    // player has no gold.
    records({{"goldfreetimes", 1}, {"goldfreesec", 10}});
    EXPECT_EQ(textOf(view, "text_goldOne"), "1000");
    EXPECT_EQ(colourOf(view, "text_goldOne"), kRed);
    EXPECT_EQ(textOf(view, "gold_freeTimes"), std::string("00:00:10") + LotteryHeroView::kCountdownSuffix);
    // Outlasts the half-second lock left by the tap above, which would otherwise swallow this one.
    // The countdown still has 9.4 seconds to go, so the draw has to be paid and is refused.
    advanceSeconds(0.6f);
    tap(button("free_btn"));
    EXPECT_TRUE(sentJson(kModule).empty());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0]->getInfo().text, LotteryHeroView::kLessGold);
    boxes()[0]->removeFromParent();
    // With the 0.6 seconds before, 10.6 have passed and the countdown of 10 is over. The draw
    // becomes free without another record.
    advanceSeconds(10.0f);
    EXPECT_FALSE(shown("gold_freeTimes"));
    EXPECT_EQ(textOf(view, "text_goldOne"), LotteryHeroView::kFree);
    tap(button("free_btn"));
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{F::Single_Gold_Lottery}));

    // The ready flag outlives the panel: reopened, a tap draws before the change record.
    tap(button("btn_close"));
    advanceFrames(1);
    open();
    ASSERT_FALSE(HasFatalFailure());
    tap(button("free_btn"));
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{F::Single_Gold_Lottery}));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(LotteryHeroTest, TheGuaranteeMarksAndTheIngotDiscountFollowTheChangeRecord)
{
    // 900 ingots lie between the discount price of 800 and the full price of 1000, so the outcome
    // tells which of them is compared.
    open(0, 900);
    ASSERT_FALSE(HasFatalFailure());
    tap(button("ybTen_btn"));
    EXPECT_TRUE(sentJson(kModule).empty()) << "ingot draws wait for both records";

    // With 0 left until the guarantee, the mark takes the place of the number. The discount adds a
    // line through the old price, the new price beside it and the rule text.
    records({{"ybmustleft", 0}, {"tendiscountyb", 800}, {"discountinfo", "<font size=\"16\">优惠</font>"}});
    EXPECT_TRUE(shown("bide"));
    EXPECT_FALSE(shown("hero_times"));
    EXPECT_EQ(textOf(view, "text_ybTen"), "1000");
    EXPECT_NE(engine::seekChild(view, "img"), nullptr) << "the crossing line";
    EXPECT_EQ(textOf(view, "lab_discountPrice"), "800");
    EXPECT_FALSE(engine::seekChild(view, "layout_rule")->getChildren().empty());
    tap(button("ybTen_btn"));
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{F::Ten_YB_Lottery})) << "900 pay the 800";

    intValue(kPlayerObj, IntValueType::INTVALUE_GAMEGOLD, 700);
    // The tap above was sent and locked the button; without this wait the missing prompt would be
    // due to the lock, not to the 700 ingots.
    advanceSeconds(0.6f);
    tap(button("ybTen_btn"));
    EXPECT_TRUE(sentJson(kModule).empty());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0]->getInfo().text, LotteryHeroView::kLessIngot);
    boxes()[0]->removeFromParent();

    // Leaves the discounts at their default of 0, so everything the discount added must disappear
    // again, including the content of the rule layout.
    records({{"ybmustleft", 7}});
    EXPECT_FALSE(shown("bide"));
    EXPECT_EQ(textOf(view, "hero_times"), "7");
    EXPECT_FALSE(shown("img")) << "no discount, no crossing";
    EXPECT_FALSE(shown("lab_discountPrice"));
    EXPECT_TRUE(engine::seekChild(view, "layout_rule")->getChildren().empty());

    // One ingot draw with a discount but no free draw compares with the discount price.
    records({{"onediscountyb", 50}});
    // 60 ingots pay the discount price of 50 but not the full 100.
    intValue(kPlayerObj, IntValueType::INTVALUE_GAMEGOLD, 60);
    tap(button("ybOne_btn"));
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{F::Single_YB_Lottery}));
}

TEST_F(LotteryHeroTest, EachTappedButtonIsLockedForHalfASecondOfItsOwn)
{
    // Enough for repeated draws of both kinds, so a tap without a request can be put down to the
    // lock and not to the money.
    open(20000, 2000);
    ASSERT_FALSE(HasFatalFailure());
    records();
    auto* goldTen = button("goldTen_btn");
    auto* ybTen = button("ybTen_btn");
    tap(goldTen);
    advanceSeconds(0.2f);
    tap(ybTen);
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{F::Ten_Gold_Lottery, F::Ten_YB_Lottery}));
    tap(goldTen);
    EXPECT_TRUE(sentJson(kModule).empty()) << "locked";
    // The gold button was tapped at 0 s and the ingot button at 0.2 s. Now, at 0.55 s, the first
    // lock is over and the second runs until 0.7 s; the next step, to 0.75 s, ends it as well.
    advanceSeconds(0.35f);
    EXPECT_TRUE(goldTen->isTouchEnabled());
    EXPECT_FALSE(ybTen->isTouchEnabled());
    advanceSeconds(0.2f);
    EXPECT_TRUE(ybTen->isTouchEnabled());

    // A result ends the locks at once.
    tap(goldTen);
    // Arrives within the new lock, with no time for it to run out, so the button can be touchable
    // again just because of the result.
    draw(F::Single_Gold_Lottery, tenItems());
    EXPECT_TRUE(goldTen->isTouchEnabled());
}

TEST_F(LotteryHeroTest, OnlyResultsOfOneOrTenEntriesUnderTheSingleIdsAreShown)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    records();
    draw(F::Ten_YB_Lottery, tenItems());
    EXPECT_EQ(result(), nullptr) << "ten draws answer under the single ids";
    // The id is accepted here, but two entries are neither a single nor a ten draw.
    draw(F::Single_YB_Lottery, nlohmann::json::array({item(), item()}));
    EXPECT_EQ(result(), nullptr);
    draw(F::Single_YB_Lottery, tenItems());
    ASSERT_NE(result(), nullptr);
    EXPECT_FALSE(part("node_single")->isVisible());
    // The group for gold stays hidden, since these entries answered an ingot draw.
    EXPECT_FALSE(engine::seekChild(part("node_ten"), "node_gold")->isVisible());
    Node* first = result();
    draw(F::Single_Gold_Lottery, nlohmann::json::array({item()}));
    EXPECT_NE(result(), first) << "a new result replaces the view";
    // Comparing addresses shows that the view is new; the number of children shows that the old
    // one was removed and not left underneath.
    EXPECT_EQ(view->getChildren().size(), 2u) << "the panel's layout and one result";
}

TEST_F(LotteryHeroTest, TheSingleResultShowsItsCountAndItsHeroCardHoldsBackUntilItGoes)
{
    open(5000);
    ASSERT_FALSE(HasFatalFailure());
    records();
    heroCards();
    draw(F::Single_Gold_Lottery, nlohmann::json::array({item(1)}));
    // A count of 1 creates no number at all, while the 5 in the next result does.
    EXPECT_EQ(engine::seekChild(part("node_single"), "text_count"), nullptr);
    EXPECT_EQ(textOf(part("node_single"), "Text_1"), "强化石");
    draw(F::Single_Gold_Lottery, nlohmann::json::array({item(5)}));
    EXPECT_EQ(textOf(part("node_single"), "text_count"), "5");

    draw(F::Single_Gold_Lottery, nlohmann::json::array({hero(5)}));
    Node* shownCard = card("node_single");
    ASSERT_NE(shownCard, nullptr);
    EXPECT_EQ(textOf(shownCard, "Text_1"), "玄武");
    EXPECT_EQ(colourOf(shownCard, "Text_1"), *EquipColor::at(2)) << "hero qualities count from 1";
    auto* back = button("btn_back", part("node_single"));
    // The buttons wait while the card covers the result. Tapping the card removes it, and the back
    // button can be touched again.
    EXPECT_FALSE(back->isTouchEnabled());
    tap(engine::seekChild(shownCard, "Panel_2"));
    advanceFrames(1);
    EXPECT_EQ(card("node_single"), nullptr);
    EXPECT_TRUE(back->isTouchEnabled());

    // Again compares with the balance read as the view opened: 5000 pay the 1000.
    intValue(kPlayerObj, IntValueType::INTVALUE_GOLD, 0);
    tap(button("btn_onceagain", part("node_single")));
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{F::Single_Gold_Lottery}));
    // A repeat draw that is sent also closes the result, leaving room for the next one.
    EXPECT_EQ(result(), nullptr);
}

TEST_F(LotteryHeroTest, TenEntriesAreRevealedHalfASecondApartAndAHeroCardHoldsTheReveal)
{
    open(20000);
    ASSERT_FALSE(HasFatalFailure());
    records();
    heroCards();
    nlohmann::json entries = tenItems();
    // Index 3 is the fourth entry, so three items come before the card and six after it.
    entries[3] = hero(5);
    draw(F::Single_Gold_Lottery, entries);
    Node* ten = part("node_ten");
    auto* again = button("btn_onceagain", ten);
    EXPECT_EQ(colourOf(ten, "text_goldTen"), (engine::Color4B{255, 255, 255, 255})) << "20000 pay the 9000";
    EXPECT_EQ(revealed(), 1);
    // The first entry shows at once and the others follow at 0.5, 1.0 and 1.5 s, so four are open
    // at 1.55 s.
    advanceSeconds(1.55f);
    EXPECT_EQ(revealed(), 4);
    ASSERT_NE(card("node_ten"), nullptr) << "the hero of entry 4";
    // At 2.55 s entries 5 and 6 would be out if the card did not stop the timing.
    advanceSeconds(1.0f);
    EXPECT_EQ(revealed(), 4) << "the card holds the reveal";
    // The card came at 1.5 s and leaves after 2 s, at 3.5 s. At 3.6 s it is gone and entry 5 has
    // followed it.
    advanceSeconds(1.05f);
    EXPECT_EQ(card("node_ten"), nullptr) << "gone after 2 s";
    EXPECT_EQ(revealed(), 5);
    EXPECT_FALSE(again->isTouchEnabled());
    // Five more entries at half a second each complete the ten, and with the last one the buttons
    // are released.
    advanceSeconds(2.5f);
    EXPECT_EQ(revealed(), 10);
    EXPECT_TRUE(again->isTouchEnabled());

    // Ten gold draws again, at the balance of the tap.
    intValue(kPlayerObj, IntValueType::INTVALUE_GOLD, 8000);
    tap(again);
    EXPECT_TRUE(sentJson(kModule).empty());
    ASSERT_EQ(boxes().size(), 1u);
    boxes()[0]->removeFromParent();
    intValue(kPlayerObj, IntValueType::INTVALUE_GOLD, 9000);
    tap(again);
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{F::Ten_Gold_Lottery}));
    EXPECT_EQ(result(), nullptr);
}

TEST_F(LotteryHeroTest, AHeroLastShowsWithTheButtonsAndAMissingItemEndsTheReveal)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    records();
    heroCards();
    nlohmann::json entries = tenItems();
    entries[9] = hero(5);
    draw(F::Single_YB_Lottery, entries);
    EXPECT_EQ(colourOf(part("node_ten"), "text_ybTen"), kRed) << "no ingots for the 1000";
    EXPECT_TRUE(shown("hero_times", part("node_ten")));
    // The tenth entry comes after nine steps, at 4.5 s. Its card is still on show at 4.6 s, yet
    // nothing is left to reveal, so the buttons do not wait for it to go.
    advanceSeconds(4.6f);
    EXPECT_NE(card("node_ten"), nullptr);
    EXPECT_TRUE(button("btn_back", part("node_ten"))->isTouchEnabled()) << "at once with the tenth card";

    entries = tenItems();
    // An id that the item table does not hold, in the sixth place.
    entries[5] = {{"id", 999999}, {"num", 1}};
    draw(F::Single_YB_Lottery, entries);
    // Long enough for all ten entries, the last of which would be due at 4.5 s, so a count of 6
    // means that the reveal has stopped and is not merely late.
    advanceSeconds(5.0f);
    EXPECT_EQ(revealed(), 6) << "the empty cell of entry 6 is the last";
    EXPECT_FALSE(button("btn_back", part("node_ten"))->isTouchEnabled());
    // The back button is not released when the reveal stops early, so the background is the way
    // out that is checked here.
    tap(part("Panel_1"));
    advanceFrames(1);
    EXPECT_EQ(result(), nullptr) << "the background closes the view";
}

} // namespace
} // namespace mainscenetest
