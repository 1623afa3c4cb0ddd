// The star-up tab and star inheritance: which bag pieces may be sacrificed and in which
// order, what counts as grown, which pieces pass stars on, the detail before and at the
// highest level, and a series that only its own result carries on.
#include "ForgingFixture.h"
#include "engine/platform/UserDefault.h"
#include "src/app/FunctionIDs.h"
#include "src/app/UserDefaultKey.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/equip/StarInheritView.h"
#include "src/app/views/equip/Widget_Equip_Shengxing.h"

namespace mainscenetest {
namespace {

using nlohmann::json;

constexpr int kModule = ModuleID::MODULE_ID_EQUIP_SHENGXING;

// A bag piece: quality, race, bound, and what grew on it.
struct Spare {
    // Brace lists fill the fields in this order: {2, 2, false, 0, 1} is quality 2, race 2,
    // unbound, no strengthening, one star. Trailing fields left out keep their defaults, so {4} is
    // a plain unbound piece of quality 4.
    int quality, race = 2;
    bool bound = false;
    int strength = 0, stars = 0, soul = 0, random = 0;
};

// Builds the wire record of one piece. The item ids are the same for all of them, so the pieces
// differ just in position, the name and recog id made from it, and the traits in Spare.
tolv::BagItem spareRecord(int pos, const Spare& s)
{
    tolv::BagItem item;
    item.setPos(pos);
    item.setItemID(2001);
    item.setIconID(2001);
    // Carries the position inside the id, so that candidatePositions can get it back by taking off
    // 900: position 4 becomes 904.
    item.setRecogID(900 + pos);
    item.setName("spare" + std::to_string(pos));
    item.setQuality(s.quality);
    item.setRace(s.race);
    item.setStarNum(s.stars);
    item.setStrengthLv(s.strength);
    item.setSoulLevel(s.soul);
    item.setCtrlFlags(s.bound ? tolv::CtrlFlag::ITEMFLAG_BIND : 0);
    item.setCount(1);
    // A piece gets an ability record only if its random value is above zero; otherwise its ability
    // list stays as created and it does not count as refined.
    if (s.random) {
        tolv::ItemAbility a;
        a.setID(AllTAbility::ABILITY_CRITRATE);
        a.setRandom(s.random);
        item.setAbilities({a});
    }
    return item;
}

class ShengxingTest : public ForgingTest {
protected:
    // The index in the list becomes the bag position, so the numbers in the expected vectors can
    // be read as places in the list handed in here.
    void spares(const std::vector<Spare>& list)
    {
        std::vector<tolv::BagItem> items;
        for (std::size_t i = 0; i < list.size(); ++i) items.push_back(spareRecord(static_cast<int>(i), list[i]));
        auto bagList = tolv::SM_BagItemList::create();
        bagList->setItems(items);
        push(*bagList);
        tolv::MainPlayerModel::getInstance()->setBagCapacity(40);
    }
    tolv::ItemInfo* bagAt(int pos) { return tolv::MainPlayerModel::getInstance()->getBagItemInfoWithPos(pos); }
    // Returns the bag positions offered for a target of this quality, in the order the tab would
    // offer them. The target is created on its own at position 50 and not put into the bag, so it
    // cannot turn up among its own candidates.
    std::vector<int> candidatePositions(int quality)
    {
        tolv::BagItem record = spareRecord(50, {quality});
        auto target = tolv::ItemInfo::createFromRecord(record);
        std::vector<int> out;
        for (const auto& item : Widget_Equip_Shengxing::getCanPushEquips(*target)) out.push_back(item->getRecogID() - 900);
        return out;
    }
    Widget_Equip_Shengxing* openTab() { return tabOf<Widget_Equip_Shengxing>(open(3)); }
    // Counting also uses up the requests: a second call gives just those sent since the first.
    // Some tests call it without looking at the result, to clear the query sent at opening.
    int sent(int func) { return sentCount(kModule, func); }
    // A query reply with 5 power for each star. The next level stops at the highest: reply(0)
    // announces star 1 with 5 power, while reply(10, 10) repeats star 10 with 50, which is how a
    // finished piece looks.
    static json reply(int cur, int max = 10)
    {
        return {{"currStarNum", cur}, {"currAddPower", 5 * cur}, {"nextStarNum", std::min(cur + 1, max)},
                {"nextAddPower", 5 * std::min(cur + 1, max)}, {"successProp", 35}, {"needGoldNum", 100},
                {"maxStarNum", max}, {"equipPos", 1}};
    }
    std::string rateText(Widget_Equip_Shengxing* tab) { return textOf(engine::seekChild(tab, "equipDetail"), "cur_rate"); }
};

TEST_F(ShengxingTest, CandidatesAreGoodEnoughEquipmentLowerQualityAndBoundFirst)
{
    playIn(30, 5000, 0);
    // The expected order comes from here: for a target of quality 3, positions 4 and 1 have
    // quality 2 with the bound one ahead, then 2 with quality 3 and 0 with quality 4. Position 3
    // is too low, 5 is the wing and 6 is no equipment. Position 7 has quality 0, so it appears for
    // the target of quality 0 alone, and there it comes first.
    spares({{4}, {2}, {3, 2, true}, {1}, {2, 2, true}, {5, 10}, {3, 19}, {0, 12}});
    // A purple piece takes quality 2 and above: the bound one first within a quality;
    // the wing (race 10) and a non-equipment item never.
    EXPECT_EQ(candidatePositions(3), (std::vector<int>{4, 1, 2, 0}));
    // Quality 0 takes every piece of player and hero equipment.
    EXPECT_EQ(candidatePositions(0), (std::vector<int>{7, 3, 4, 1, 2, 0}));
}

TEST_F(ShengxingTest, GrownPiecesAndStarSources)
{
    playIn(30, 5000, 0);
    // Position 0 is plain and each of the others has one kind of growth: strengthening, a star,
    // soul level and a refined ability. So each trait is shown to be enough by itself for code 1.
    spares({{2}, {2, 2, false, 1}, {2, 2, false, 0, 1}, {2, 2, false, 0, 0, 1}, {2, 2, false, 0, 0, 0, 3}});
    const int grown[] = {0, 1, 1, 1, 1};
    for (int pos = 0; pos < 5; ++pos) EXPECT_EQ(Widget_Equip_Shengxing::getCostPorpsBetterCode(*bagAt(pos)), grown[pos]) << pos;

    // A target of quality 4 takes stars from quality 4 or 5 with at least one star. A target of
    // quality 5 needs two stars from a piece of quality 4, but one is enough from its own quality.
    // Quality 3 is neither source nor target, however many stars are involved.
    struct Case {
        int target, quality, stars;
        bool source;
    } const cases[] = {{4, 4, 1, true},  {4, 5, 1, true},  {4, 4, 0, false}, {4, 3, 5, false},
                       {5, 4, 1, false}, {5, 4, 2, true},  {5, 5, 1, true},  {3, 5, 3, false}};
    for (const Case& c : cases) {
        auto source = tolv::ItemInfo::createFromRecord(spareRecord(60, {c.quality, 2, false, 0, c.stars}));
        EXPECT_EQ(StarInheritView::isSource(c.target, *source), c.source) << c.target << " " << c.quality << " " << c.stars;
    }
    // The receiving side of inheritance: quality 4 or more and no star yet. One star already
    // closes it.
    for (auto [quality, stars, shown] : {std::tuple{4, 0, true}, {5, 0, true}, {4, 1, false}, {3, 0, false}}) {
        auto item = tolv::ItemInfo::createFromRecord(spareRecord(61, {quality, 2, false, 0, stars}));
        EXPECT_EQ(Widget_Equip_Shengxing::canInheritStars(*item), shown) << quality << " " << stars;
    }
    EXPECT_EQ(Widget_Equip_Shengxing::rateText(35), "35.0%");
}

TEST_F(ShengxingTest, TheDetailBeforeTheReplyAndAtTheHighestLevel)
{
    playIn(30, 5000, 0);
    wear({{tolv::EquipPos::EQUIPPOS_WEAPON, 0}});
    Widget_Equip_Shengxing* tab = openTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(sent(EQUIP_SHENGXING_FUNCID::FUNC_QUERY), 1);
    // The tab asks at opening and draws zeros until the answer comes, so the detail must hold
    // without any reply data.
    EXPECT_EQ(rateText(tab), "升星成功率:0.0%");
    EXPECT_EQ(textOf(tab, "lab_cost_count"), "X 0");
    EXPECT_EQ(textOf(engine::seekChild(tab, "value_next"), "value"), "0%");

    // Current and highest star are equal here, which is what turns the detail into its final form:
    // the rate gives way to a note and all three action buttons go.
    jsonReply(kModule, EQUIP_SHENGXING_FUNCID::FUNC_QUERY, reply(10, 10));
    EXPECT_EQ(rateText(tab), "已达到最高星级");
    EXPECT_TRUE(tab->isMaxStarLvl());
    for (const char* name : {"btn_shengxing", "btn_shengxing_auto", "btn_shengxing_stop"})
        EXPECT_FALSE(engine::seekChild(tab, name)->isVisible()) << name;
    EXPECT_TRUE(engine::seekChild(tab, "img_maxStarLvl")->isVisible());
    // Ending a series sets the buttons anew; at the highest star this must not bring the automatic
    // one back.
    tab->resetActionMode();
    EXPECT_FALSE(engine::seekChild(tab, "btn_shengxing_auto")->isVisible());
}

TEST_F(ShengxingTest, OnlyTheSeriesOwnQueryStartsTheNextAttempt)
{
    playIn(30, 5000, 0);
    wear({{tolv::EquipPos::EQUIPPOS_WEAPON, 0}});
    // Today's prompt without a sacrifice was ticked already.
    engine::UserDefault::getInstance().setStringForKey(DayPrompt::storeKey(UserDefaultKey::ShengxingTips_noProps),
                                                       DayPrompt::today());
    Widget_Equip_Shengxing* tab = openTab();
    ASSERT_NE(tab, nullptr);
    jsonReply(kModule, EQUIP_SHENGXING_FUNCID::FUNC_QUERY, reply(0));
    // Clears the query sent at opening, so that the counts below belong to the series.
    sent(EQUIP_SHENGXING_FUNCID::FUNC_QUERY);

    tab->onClickBtn_shengxing(Widget_Equip_Shengxing::shengxing_auto);
    advanceSeconds(1.5f); // the burst, then the request
    EXPECT_EQ(sent(EQUIP_SHENGXING_FUNCID::FUNC_UPGRADE), 1);
    // A query reply the series did not ask for starts nothing.
    jsonReply(kModule, EQUIP_SHENGXING_FUNCID::FUNC_QUERY, reply(0));
    advanceSeconds(1.5f);
    EXPECT_EQ(sent(EQUIP_SHENGXING_FUNCID::FUNC_UPGRADE), 0);

    // The result's animation, its query, and that query's reply goes on.
    jsonReply(kModule, EQUIP_SHENGXING_FUNCID::FUNC_UPGRADE, {{"retcode", -2}});
    advanceSeconds(1.5f);
    EXPECT_EQ(sent(EQUIP_SHENGXING_FUNCID::FUNC_QUERY), 1);
    // The series still counts as running while its own query is out. That is why the reply below
    // starts an attempt, though the same reply a few steps earlier did not. The failed result, -2,
    // did not end it either.
    EXPECT_TRUE(tab->isActing());
    jsonReply(kModule, EQUIP_SHENGXING_FUNCID::FUNC_QUERY, reply(0));
    advanceSeconds(1.5f);
    EXPECT_EQ(sent(EQUIP_SHENGXING_FUNCID::FUNC_UPGRADE), 1);

    // Stopped in flight: the running attempt ends, no other starts.
    tab->onClickBtn_shengxing(Widget_Equip_Shengxing::stop);
    jsonReply(kModule, EQUIP_SHENGXING_FUNCID::FUNC_UPGRADE, {{"retcode", 1}});
    advanceSeconds(1.5f);
    // A stopped series still asks for the new state after its last result, so the star gained is
    // shown; just the step from that reply to another attempt is dropped.
    EXPECT_EQ(sent(EQUIP_SHENGXING_FUNCID::FUNC_QUERY), 1);
    jsonReply(kModule, EQUIP_SHENGXING_FUNCID::FUNC_QUERY, reply(1));
    advanceSeconds(1.5f);
    EXPECT_EQ(sent(EQUIP_SHENGXING_FUNCID::FUNC_UPGRADE), 0);
    EXPECT_FALSE(tab->willAction());
    EXPECT_EQ(tab->actionMode(), Widget_Equip_Shengxing::init_mode);
}

TEST_F(ShengxingTest, TheDayPromptsAskBeforeTheFirstAttemptAndACancelResets)
{
    playIn(30, 5000, 0);
    wear({{tolv::EquipPos::EQUIPPOS_WEAPON, 0}});
    spares({{2, 2, false, 0, 0, 0, 4}}); // a refined spare
    Widget_Equip_Shengxing* tab = openTab();
    ASSERT_NE(tab, nullptr);
    jsonReply(kModule, EQUIP_SHENGXING_FUNCID::FUNC_QUERY, reply(0));

    // No slot is filled yet, so the press meets the prompt about the low rate before any request
    // goes out.
    tab->onClickBtn_shengxing(Widget_Equip_Shengxing::shengxing_once);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes().back()->getInfo().text, "添加装备可增加升星成功率，目前升星几率较低，是否继续？");
    EXPECT_EQ(boxes().back()->getInfo().promptKey, UserDefaultKey::ShengxingTips_noProps);
    // The first button is the cancel. Its callback is run directly, and it must take back the
    // attempt that was waiting for the answer.
    boxes().back()->getInfo().buttonsInfo.front().buttonCallback({});
    EXPECT_FALSE(tab->willAction()) << "the cancel resets";
    EXPECT_EQ(sent(EQUIP_SHENGXING_FUNCID::FUNC_UPGRADE), 0);

    // A grown piece in a slot asks the other prompt; ticked today under this name, it is skipped.
    tab->onAction_pushProp(1, bagAt(0));
    tab->onClickBtn_shengxing(Widget_Equip_Shengxing::shengxing_once);
    EXPECT_EQ(boxes().back()->getInfo().text, "已添加的装备中有经过一定培养的装备，升星后将会消失，是否继续？");
    // Gives up the attempt held by the open prompt, so that the next press starts from the
    // beginning and asks the prompt rule again.
    tab->resetActionMode();
    // Storing today's date under the prompt's key is what a tick in the box amounts to. The two
    // prompts have separate keys, so this one silences the warning about grown pieces alone.
    engine::UserDefault::getInstance().setStringForKey(
        DayPrompt::storeKey(UserDefaultKey::ShengxingTips_hasBetterProp), DayPrompt::today());
    const std::size_t shown = boxes().size();
    tab->onClickBtn_shengxing(Widget_Equip_Shengxing::shengxing_once);
    // No new box means the press went straight on, and the request follows once the burst is over.
    EXPECT_EQ(boxes().size(), shown);
    advanceSeconds(1.5f);
    EXPECT_EQ(sent(EQUIP_SHENGXING_FUNCID::FUNC_UPGRADE), 1);
}

TEST_F(ShengxingTest, AnEmptySlotOffersTheCandidatesAFilledOneShowsItsPiece)
{
    playIn(30, 5000, 0);
    wear({{tolv::EquipPos::EQUIPPOS_WEAPON, 0}});
    spares({{3}, {2, 2, true}});
    // The window is kept as well as the tab, because the candidate dialog is looked up under the
    // window.
    View_Equip* window = open(3);
    auto* tab = tabOf<Widget_Equip_Shengxing>(window);
    ASSERT_NE(tab, nullptr);
    sent(EQUIP_SHENGXING_FUNCID::FUNC_QUERY);

    tab->onClick_manualPush(2);
    Node* first = engine::seekChild(window, "candidate_1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(textOf(first, "lab_bind"), "已绑定") << "the bound piece first";
    EXPECT_NE(engine::seekChild(window, "candidate_2"), nullptr);
    tap(engine::seekChild(first, "btn_action"));
    advanceFrames(4);
    EXPECT_EQ(tab->filledSlots(), 1);
    // A piece put in makes the tab query again, which is how it gets the success rate for the new
    // set of sacrifices.
    EXPECT_EQ(sent(EQUIP_SHENGXING_FUNCID::FUNC_QUERY), 1);
    EXPECT_EQ(engine::seekChild(window, "candidate_1"), nullptr) << "the dialog closed";
    // Only the other piece is offered now; a tap on the filled slot opens no dialog.
    tab->onClick_manualPush(2);
    EXPECT_EQ(engine::seekChild(window, "candidate_1"), nullptr);
    // Slot 3 is still empty, so the dialog opens, but the piece already in slot 2 is left out: of
    // two candidates one remains.
    tab->onClick_manualPush(3);
    EXPECT_NE(engine::seekChild(window, "candidate_1"), nullptr);
    EXPECT_EQ(engine::seekChild(window, "candidate_2"), nullptr);
}

} // namespace
} // namespace mainscenetest
