// The refine tab: value forms and catalogue places, the lines of a piece with an empty
// one, the refine types they allow, a result pending at opening, the confirmation of a
// drop at the highest value, and a keep that has no line to fill.
#include "ForgingFixture.h"
#include "src/app/FunctionIDs.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/equip/Widget_Equip_Xilian.h"

namespace mainscenetest {
namespace {

using nlohmann::json;
using W = Widget_Equip_Xilian;

constexpr int kModule = ModuleID::MODULE_ID_EQUIP_RANDOM_ABILITY;
constexpr int kArmring = tolv::EquipPos::EQUIPPOS_R_ARMRING;

TEST(XilianForms, ValuesRangesMaxAndCataloguePlaces)
{
    // The damage abilities are held in hundredths of a percent: 500 is 5%, 550 is 5.5%, and 100 to
    // 1000 reads "1% ~ 10%". Others are shown as plain numbers. A lower value of 0 means there is
    // no range, so the value stands alone, and MAX is added last in either form.
    struct Case {
        int id;
        long long value, lower;
        bool max;
        const char* text;
    } const cases[] = {
        {AllTAbility::ABILITY_REDUCEDAMAGE, 500, 0, false, "5%"},
        {AllTAbility::ABILITY_REDUCEDAMAGE, 550, 0, false, "5.5%"},
        {AllTAbility::ABILITY_INCREASEDAMAGE, 500, 0, true, "5% MAX"},
        {AllTAbility::ABILITY_INCREASEDAMAGE, 1000, 100, false, "1% ~ 10%"},
        {AllTAbility::ABILITY_MAXDC, 6, 2, true, "2 ~ 6 MAX"},
        {AllTAbility::ABILITY_MAXHP, 60, 0, false, "60"},
    };
    for (const Case& c : cases) EXPECT_EQ(W::valueText(c.id, c.value, c.lower, c.max), c.text) << c.text;
    // Entries count from 1 and fill columns of three; the column counts from 0 and the row from 1.
    // Entry 4 gives (4 - 1) / 3 = 1 and (4 - 1) % 3 + 1 = 1, the top of the second column.
    EXPECT_EQ(W::cataloguePlace(1), (std::pair{0, 1}));
    EXPECT_EQ(W::cataloguePlace(3), (std::pair{0, 3}));
    EXPECT_EQ(W::cataloguePlace(4), (std::pair{1, 1}));
    EXPECT_EQ(W::cataloguePlace(7), (std::pair{2, 1}));
    EXPECT_EQ(W::abilityLabel(AllTAbility::ABILITY_REDUCEDAMAGE), "伤害吸收：");
}

class XilianTest : public ForgingTest {
protected:
    // The gold armring with an attack pair 2 ~ 6.
    void wearArmring()
    {
        tolv::BagItem item;
        item.setPos(kArmring);
        item.setItemID(3203);
        item.setIconID(3203);
        item.setRecogID(77);
        item.setName("armring");
        item.setQuality(4);
        item.setRace(5);
        // The attack range is two ability records, one for each end, with the refined amount in
        // the random field. The tab joins them into a single line, "2 ~ 6", so this piece has one
        // line in use and not two.
        tolv::ItemAbility low, high;
        low.setID(AllTAbility::ABILITY_DC);
        low.setRandom(2);
        high.setID(AllTAbility::ABILITY_MAXDC);
        high.setRandom(6);
        item.setAbilities({low, high});
        auto list = tolv::SM_EquipList::create();
        list->setItems({item});
        push(*list);
    }
    static json catalogue()
    {
        // The two colour bands meet without a gap and cover the whole range of 1 to 15 used for
        // each entry below.
        json colours = json::array({{{"minvalue", 1}, {"maxvalue", 10}, {"color", 2}}, {{"minvalue", 11}, {"maxvalue", 15}, {"color", 4}}});
        json list = json::array();
        // Six entries are enough to reach a second column, which begins with the fourth.
        for (int id : {8, 10, 12, 1, 22, 23}) list.push_back({{"id", id}, {"minvalue", 1}, {"maxvalue", 15}, {"colors", colours}});
        return list;
    }
    // By default nothing is pending: an id of 0 in createRandomAB stands for no result. The target
    // is the ability of the line a pending result was made for. With maxRandomABNum at 2 and one
    // line in use on the armring, the tab has to add an empty second line.
    static json queryReply(json pending = {{"id", 0}, {"minvalue", 0}, {"value", 0}}, int target = 0)
    {
        return {{"equipPos", kArmring}, {"allRandomABList", catalogue()}, {"maxRandomABNum", 2},
                {"createRandomAB", pending}, {"targAbilityID", target}, {"commonNeedGold", 2000}, {"superNeedYB", 20}};
    }
    // Opens the tab and answers its query with nothing pending. Tests that need a waiting result
    // open the tab themselves, so that the first reply already carries it.
    W* openTab()
    {
        W* tab = tabOf<W>(open(4));
        if (tab) jsonReply(kModule, EQUIP_ABILITY_FUNCID::FUNC_EQUIP_RANDOMAB_QUERY, queryReply());
        return tab;
    }
    int sent(int func) { return sentCount(kModule, func); }
    // A null node or one that is no widget also gives false, so a false here does not prove that
    // the node exists.
    static bool touchable(engine::Node* node)
    {
        auto* w = dynamic_cast<engine::ui::Widget*>(node);
        return w && w->isTouchEnabled();
    }
};

TEST_F(XilianTest, AnEmptyLineIsRefinedOnlyAtRandom)
{
    playIn(30, 5000, 0);
    wearArmring();
    W* tab = openTab();
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->lineCount(), 2u);
    EXPECT_EQ(textOf(engine::seekChild(tab, "abilityLine_1"), "text_value"), "2 ~ 6");
    EXPECT_TRUE(engine::seekChild(engine::seekChild(tab, "abilityLine_2"), "text_none")->isVisible());
    EXPECT_EQ(tab->chosenLine(), 1);
    // For a paired ability the upper end identifies the line, so refining starts from
    // ABILITY_MAXDC and not from ABILITY_DC.
    EXPECT_EQ(tab->sourceAbility(), AllTAbility::ABILITY_MAXDC);
    EXPECT_TRUE(engine::seekChild(tab, "catalogue_4")) << "a second column";

    // Directed refining stays when a line with an ability is chosen again.
    tab->isRandomXilian(false);
    tab->onTapLine(1);
    EXPECT_EQ(tab->refineType(), 1);
    // Type 1 is directed refining and shows its own price, the 20 of superNeedYB, instead of the
    // 2000 gold of a random one.
    EXPECT_EQ(textOf(tab, "text_money"), "20");
    // The empty line ticks random refining and locks the directed box.
    tab->onTapLine(2);
    // An empty line has no ability to start from, which the tab expresses as source 0; directed
    // refining needs one, hence the return to type 0.
    EXPECT_EQ(tab->sourceAbility(), 0);
    EXPECT_EQ(tab->refineType(), 0);
    EXPECT_FALSE(touchable(engine::seekChild(tab, "checkBox_special")));
}

TEST_F(XilianTest, AResultPendingAtOpeningLocksTheLinesAndDropsAtMaxAskFirst)
{
    playIn(30, 5000, 0);
    wearArmring();
    W* tab = tabOf<W>(open(4));
    ASSERT_NE(tab, nullptr);
    jsonReply(kModule, EQUIP_ABILITY_FUNCID::FUNC_EQUIP_RANDOMAB_QUERY,
              queryReply({{"id", 8}, {"minvalue", 10}, {"value", 15}}, 8));
    EXPECT_TRUE(tab->hasPending());
    EXPECT_TRUE(tab->resultAtMax());
    EXPECT_EQ(textOf(engine::seekChild(tab, "resultLine"), "text_value"), "10 ~ 15 MAX");
    EXPECT_EQ(tab->chosenLine(), 1) << "the line the result was made for";
    EXPECT_FALSE(touchable(engine::seekChild(tab, "abilityLine_1")));
    // While a result waits, the drop and keep buttons take the place of the refine button; no new
    // refine can begin before the result is settled.
    EXPECT_TRUE(engine::seekChild(tab, "btn_fq")->isVisible());
    EXPECT_FALSE(engine::seekChild(tab, "btn_xl")->isVisible());
    EXPECT_TRUE(dynamic_cast<engine::ui::Widget*>(engine::seekChild(tab, "btn_bl"))->isEnabled());
    sent(EQUIP_ABILITY_FUNCID::FUNC_EQUIP_RANDOMAB_QUERY);

    tap(engine::seekChild(tab, "btn_fq"));
    // The tap opens the confirmation and sends nothing yet. For a result below the highest value
    // this question would not be the one under test.
    EXPECT_EQ(sent(EQUIP_ABILITY_FUNCID::FUNC_EQUIP_RANDOMAB_DROP), 0) << "a MAX result asks first";
    EXPECT_EQ(boxes().size(), 1u);

    // Kept: the line shows the result and becomes the source of the next refine.
    jsonReply(kModule, EQUIP_ABILITY_FUNCID::FUNC_EQUIP_RANDOMAB_SAVE, {{"retCode", 1}});
    EXPECT_FALSE(tab->hasPending());
    EXPECT_EQ(textOf(engine::seekChild(tab, "abilityLine_1"), "text_value"), "10 ~ 15 MAX");
    EXPECT_TRUE(engine::seekChild(tab, "btn_xl")->isVisible());
    tab->onTapLine(2);
    EXPECT_EQ(tab->chosenLine(), 1) << "lines wait for the keep animation";
}

TEST_F(XilianTest, AKeepWithoutALineToFillAsksTheServerAgain)
{
    playIn(30, 5000, 0);
    wearArmring();
    W* tab = tabOf<W>(open(4));
    ASSERT_NE(tab, nullptr);
    // Made for a line the piece no longer has.
    jsonReply(kModule, EQUIP_ABILITY_FUNCID::FUNC_EQUIP_RANDOMAB_QUERY,
              queryReply({{"id", 22}, {"minvalue", 0}, {"value", 3}}, 22));
    // No line of the piece holds ability 22, so none is chosen; 0 stands for that, as lines count
    // from 1.
    EXPECT_EQ(tab->chosenLine(), 0);
    // Clears the query sent at opening, so that the one counted below can only come from the keep.
    sent(EQUIP_ABILITY_FUNCID::FUNC_EQUIP_RANDOMAB_QUERY);
    jsonReply(kModule, EQUIP_ABILITY_FUNCID::FUNC_EQUIP_RANDOMAB_SAVE, {{"retCode", 1}});
    EXPECT_EQ(sent(EQUIP_ABILITY_FUNCID::FUNC_EQUIP_RANDOMAB_QUERY), 1);
    EXPECT_EQ(textOf(engine::seekChild(tab, "abilityLine_1"), "text_value"), "2 ~ 6") << "nothing overwritten";
}

} // namespace
} // namespace mainscenetest
