/*
 * Checks the attribute sheet by feeding it ability messages and reading back its texts and bars.
 * The formatting helpers are tested as plain functions; the rest runs in the main scene, where a
 * sheet is added under the UI root, a message is pushed and the widgets are looked up by name. The
 * level is the exception among the lines read here, as it is taken when the sheet is built and not
 * from later messages.
 */
#include "../TitleWingFixture.h"
#include "engine/ui/Slider.h"
#include "src/app/views/roleEquip/RoleDetailInfo.h"

namespace mainscenetest {
namespace {

class AttributeSheetTest : public TitleWingTest {
protected:
    void SetUp() override
    {
        TitleWingTest::SetUp();
        playIn();
    }
    RoleDetailInfo* open()
    {
        auto sheet = RoleDetailInfo::create();
        ui->addChild(sheet.get());
        advanceFrames(1);
        // The parent keeps the sheet alive, so the returned pointer is good only until the sheet
        // is removed.
        return sheet.get();
    }
    void abilities(int luck, int increase, int reduce, int shield, int innerReduce)
    {
        auto m = tolv::SM_PlayerAbility::create();
        m->setObjID(kPlayerObj);
        // Repeats the level the player already has, so that the message brings no level change of
        // its own.
        m->setLevel(player()->getLevel());
        m->setMaxHP(100);
        m->setMaxMP(0);
        m->setNextExp(0);
        m->setDC(5);
        m->setMaxDC(9);
        m->setAC(1);
        m->setMaxAC(2);
        m->setNicety(7);
        m->setLuck(luck);
        m->setIncreaseDamage(increase);
        m->setReduceDamage(reduce);
        m->setInnerStrengthShield(shield);
        m->setInnerStrengthReduceDamage(innerReduce);
        m->setPKPoint(3);
        push(*m);
    }
    float bar(RoleDetailInfo* s, const char* name)
    {
        auto* b = engine::seekChild<engine::ui::LoadingBar>(s, name);
        // -1 tells a bar that was not found from an empty one, which reads 0.
        return b ? b->getPercent() : -1;
    }
};

TEST(AttributeLines, PercentsHaveOneDecimal)
{
    struct Case {
        long long hundredths;
        // Values are hundredths of a percent, rounded to one decimal: 987 is 9.87 and shows as
        // "9.9%".
        const char* text;
    } cases[] = {{50, "0.5%"}, {987, "9.9%"}, {0, "0.0%"}, {1000, "10.0%"}, {-150, "-1.5%"}};
    for (const Case& c : cases) EXPECT_EQ(RoleDetailInfo::percentText(c.hundredths), c.text) << c.hundredths;
    EXPECT_FLOAT_EQ(RoleDetailInfo::barPercent(5, 0), 0) << "a maximum of 0 shows an empty bar";
    EXPECT_FLOAT_EQ(RoleDetailInfo::barPercent(30, 120), 25);
    // 300 of 120 would be 250 percent; the result is capped at 100.
    EXPECT_FLOAT_EQ(RoleDetailInfo::barPercent(300, 120), 100);
}

TEST_F(AttributeSheetTest, EveryLineFollowsTheAbilitiesAndTheLevelOnlyARebuild)
{
    RoleDetailInfo* sheet = open();
    EXPECT_EQ(textOf(sheet, "Text_Level"), "30");
    abilities(5, 50, 200, 0, 300);
    EXPECT_EQ(textOf(sheet, "Text_Attack"), "5~9");
    EXPECT_EQ(textOf(sheet, "Text_PhyDefence"), "1~2");
    EXPECT_EQ(textOf(sheet, "Text_Hits"), "7");
    EXPECT_EQ(textOf(sheet, "Text_Lucky"), "5");
    EXPECT_EQ(textOf(sheet, "Text_Curse"), "0");
    EXPECT_EQ(textOf(sheet, "text_shzf"), "0.5%");
    EXPECT_EQ(textOf(sheet, "text_ngjs"), "2.0%") << "no shield: the plain reduction";
    EXPECT_EQ(textOf(sheet, "text_pk"), "3");
    EXPECT_EQ(textOf(sheet, "Text_HP"), "100/100");
    EXPECT_FLOAT_EQ(bar(sheet, "LoadingBar_2"), 100);
    EXPECT_EQ(textOf(sheet, "Text_MP"), "0/0");
    EXPECT_FLOAT_EQ(bar(sheet, "LoadingBar_3"), 0);
    EXPECT_FLOAT_EQ(bar(sheet, "LoadingBar_1"), 0) << "no next-level experience yet";

    // Luck is one signed number shown on two lines: 5 gives lucky 5 and curse 0, -3 gives lucky 0
    // and curse 3.
    abilities(-3, 50, 200, 10, 300);
    EXPECT_EQ(textOf(sheet, "Text_Lucky"), "0");
    EXPECT_EQ(textOf(sheet, "Text_Curse"), "3");
    EXPECT_EQ(textOf(sheet, "text_jsbl"), "10");
    // 200 plus 300 is 500 hundredths, but only because the shield is 10; with shield 0 the same
    // 300 was left out above.
    EXPECT_EQ(textOf(sheet, "text_ngjs"), "5.0%") << "a shield adds the inner strength reduction";

    intValue(kPlayerObj, IntValueType::INTVALUE_LEVEL, 31);
    // Sent again after the level change to give the open sheet a chance to refresh.
    abilities(-3, 50, 200, 10, 300);
    EXPECT_EQ(textOf(sheet, "Text_Level"), "30") << "written when built only";
    sheet->removeFromParent();
    EXPECT_EQ(textOf(open(), "Text_Level"), "31");
}

} // namespace
} // namespace mainscenetest
