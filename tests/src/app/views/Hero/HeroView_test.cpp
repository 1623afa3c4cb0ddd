// The hero panel's rules that other parts of the game read: open slots by level,
// the card grid's places, the relive countdown text, and the red dot's walk through
// the handbook, whose first onboard hero without values ends it; and an open panel that
// outlives the player at the end of a stay, and a skill cell that outlives the hero's values.
#include "core/game/CoreSetup.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/platform/FileUtils.h"
#include "src/app/views/Hero/HeroCardView.h"
#include "src/app/views/Hero/HeroMagicListCellView.h"
#include "src/app/views/Hero/HeroView.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using tolv::MsgCenter;

TEST(HeroViewRules, SlotsOpenAtTheirLevels)
{
    // The slots open at 16, 45 and 55. The first two bounds are tested on both sides, 15 against
    // 16 and 44 against 45, and level 90 shows that the count stays at three.
    const std::pair<int, int> cases[] = {{15, 0}, {16, 1}, {44, 1}, {45, 2}, {55, 3}, {90, 3}};
    for (auto [level, open] : cases) EXPECT_EQ(HeroView::openedSlotCntAt(level), open) << level;
}

TEST(HeroViewRules, CardsFillFourColumnsFromTheTop)
{
    // Cards count from 1. The column is (i - 1) % 4, with columns 180 apart from x = 30, and a row
    // takes 250 down from the top. Card 5 at height 750 is first in the second row: x = 30, y =
    // 750 - 2 * 250 = 250.
    struct Case {
        int i;
        float h;
        engine::Vec2 at;
    };
    // Nine cards in a view 400 high take 750; two in a view 600 high keep 600.
    const Case cases[] = {{1, 750, {30, 500}}, {4, 750, {570, 500}}, {5, 750, {30, 250}},
                          {9, 750, {30, 0}},   {1, 600, {30, 350}},  {2, 600, {210, 350}}};
    for (const Case& c : cases) {
        const engine::Vec2 at = HeroView::cardPosition(c.i, c.h);
        EXPECT_EQ(at.x, c.at.x) << c.i;
        EXPECT_EQ(at.y, c.at.y) << c.i;
    }
}

TEST(HeroViewRules, AHeroWithoutADressWearsTheClothOfItsSex)
{
    // Dress 0 stands for none and falls back on the sex, 1 or 2. Any dress that is set wins, as
    // 2102 does in the last case.
    EXPECT_EQ(HeroView::clothID(0, 1), 8000);
    EXPECT_EQ(HeroView::clothID(0, 2), 9000);
    EXPECT_EQ(HeroView::clothID(2102, 2), 2102);
}

TEST(HeroViewRules, CountDownTexts)
{
    // 124 seconds are 2 minutes and 4 seconds, 3725 are an hour, 2 minutes and 5 seconds. A time
    // already past is shown as zero and not with a minus sign.
    EXPECT_EQ(HeroCardView::countDownText(124), "00:02:04");
    EXPECT_EQ(HeroCardView::countDownText(3725), "01:02:05");
    EXPECT_EQ(HeroCardView::countDownText(-3), "00:00:00");
}

// Runs the game core without a server or a screen: messages are handed straight to the message
// centre and fill the player model that the red dot reads. enter must come first in a test that
// needs a player, as the later values name the same object id, 7.
class HeroDot : public testsupport::TestApp {
protected:
    void SetUp() override
    {
        TestApp::SetUp();
        // The old singletons go before the core is set up, so that it starts without the player or
        // the listeners of an earlier test.
        MsgCenter::resetInstance();
        tolv::MainPlayerModel::destroyInstance();
        tolv::setupCore({writableDir().string(), ""});
    }
    void TearDown() override
    {
        // The core goes first, while the player and the message centre it works with still exist.
        tolv::teardownCore();
        tolv::MainPlayerModel::destroyInstance();
        MsgCenter::resetInstance();
        TestApp::TearDown();
    }
    // The message is handled before this returns, so a test can check the outcome on the next line
    // without running frames.
    template <class M> void deliver(const engine::RefPtr<M>& m) { MsgCenter::getInstance()->dispatchNetMsg(M::kMsgID, m.get()); }

    // The player at a level, with stones of hero 1 in the bag and the stored hero experience.
    void enter(int level, int stones, long long heroExp)
    {
        auto enter = tolv::SM_EnterGame::create();
        enter->setObjID(7);
        enter->setBagCapacity(10);
        deliver(enter);
        // Level and stored hero experience come as changes of value types 8 and 13. They follow
        // the enter message because they apply to the player it creates.
        value(8, level);
        value(13, heroExp);
        bag(stones);
    }
    // Item 8101 matches the stone id that card() gives hero 1, which is 8100 plus the hero's id.
    // Zero stones send an empty list, so an earlier pile does not stay behind.
    void bag(int stones)
    {
        tolv::BagItem stone;
        stone.setItemID(8101);
        stone.setRecogID(1);
        stone.setCount(stones);
        auto list = tolv::SM_BagItemList::create();
        if (stones > 0) list->setItems({stone});
        deliver(list);
    }
    void value(int type, long long v)
    {
        auto m = tolv::SM_IntValueChanged::create();
        m->setObjID(7);
        m->setType(type);
        m->setValue(v);
        deliver(m);
    }
    // Status 0 is a hero not yet recruited, 1 one that is recruited but resting, and 2 one that is
    // onboard in the given slot. Each card needs three stones to be recruited.
    static tolv::HeroCard card(int heroID, int status, int slot = 0)
    {
        tolv::HeroCard c;
        c.setHeroID(heroID);
        c.setStatus(status);
        c.setReadyIdx(slot);
        c.setMaxPics(3);
        c.setStoneItemID(8100 + heroID);
        return c;
    }
    // The order of the list matters, as the red dot walks the cards in this order and may stop at
    // one of them.
    void cards(std::vector<tolv::HeroCard> list)
    {
        auto m = tolv::SM_HeroCardsInfo::create();
        m->setCardVec(std::move(list));
        deliver(m);
    }
    void ability(int heroID, int level, int exp, int nextExp)
    {
        tolv::HeroAbility a;
        a.setHeroID(heroID);
        a.setLevel(level);
        a.setExp(exp);
        a.setNextExp(nextExp);
        auto m = tolv::SM_HeroAbility::create();
        m->setAbility(a);
        deliver(m);
    }
};

TEST_F(HeroDot, FalseWithoutAPlayer)
{
    EXPECT_FALSE(HeroView::hasNew());
    EXPECT_EQ(HeroView::getOpenedHeroSlotCnt(), 0);
}

TEST_F(HeroDot, ARecruitableCardNeedsEveryStone)
{
    // At level 1 no slot is open yet, so the dot for a card that can be recruited does not depend
    // on a free slot. Two stones of three are not enough.
    enter(1, 2, 0);
    cards({card(1, 0)});
    EXPECT_FALSE(HeroView::hasNew());
    bag(3);
    EXPECT_TRUE(HeroView::hasNew());
    EXPECT_TRUE(HeroView::isHaveHeroCanRecruit());
}

TEST_F(HeroDot, AnOnboardHeroWithoutValuesEndsTheWalkBeforeALaterRecruitableCard)
{
    enter(30, 3, 0);
    // Hero 2 is onboard and no values were sent for it, so the walk ends there with no dot.
    // isHaveHeroCanRecruit looks past it and finds hero 1 with its three stones.
    cards({card(2, 2, 1), card(1, 0)});
    EXPECT_FALSE(HeroView::hasNew());
    EXPECT_TRUE(HeroView::isHaveHeroCanRecruit());
}

TEST_F(HeroDot, ARecruitedCardCountsOnlyWhileASlotIsFree)
{
    // Level 15 is one below the first slot, and with no stones in the bag nothing else can set the
    // dot. Level 16 opens the slot.
    enter(15, 0, 0);
    cards({card(3, 1)});
    EXPECT_FALSE(HeroView::hasNew());
    value(8, 16);
    EXPECT_TRUE(HeroView::hasNew());
}

TEST_F(HeroDot, AnOnboardHeroLevelsUpWhenTheStoredExperiencePaysAndThePlayerIsAbove)
{
    // The experience the hero has and the stored amount are added: 100 + 500 reaches the 600
    // needed, 99 + 500 does not. In the last case the hero's own 600 would do, but a hero may not
    // pass the player's level of 30.
    enter(30, 0, 500);
    cards({card(2, 2, 1)});
    ability(2, 10, 100, 600);
    EXPECT_TRUE(HeroView::hasNew());
    ability(2, 10, 99, 600); // one short
    EXPECT_FALSE(HeroView::hasNew());
    ability(2, 30, 600, 600); // at the player's level
    EXPECT_FALSE(HeroView::hasNew());
}

TEST_F(HeroDot, AnOnboardHerosSkillCountsWhenTheBagPaysTheWholeRestOfItsLevel)
{
    enter(30, 0, 0);
    cards({card(2, 2, 1), card(1, 0)});
    // Level 30 equals the player's and shuts out the level-up, so any dot in this test must come
    // from the skill.
    ability(2, 30, 0, 600); // at the player's level: no level-up
    EXPECT_FALSE(HeroView::hasNew()) << "no skill list yet ends the walk";
    tolv::MagicInfo m;
    m.setMagicID(5101);
    m.setLevel(1);
    m.setMaxLevel(4);
    m.setExp(4);
    // The level lacks 10 - 4 = 6 points at 2 pills a point, which makes 12 pills. Being able to
    // pay a part of it sets no dot.
    m.setMaxExp(10);
    m.setAddExpItemID(6201);
    m.setAddExpItemNum(2);
    m.setNextNeedLevel(11);
    auto list = tolv::SM_HeroMagicList::create();
    list->setHeroID(2);
    list->setMagicList({m});
    deliver(list);
    // Each call replaces the whole bag, so the second pile does not add to the first.
    auto pills = [&](int count) {
        tolv::BagItem pill;
        pill.setItemID(6201);
        pill.setRecogID(2);
        pill.setCount(count);
        auto bagList = tolv::SM_BagItemList::create();
        bagList->setItems({pill});
        deliver(bagList);
    };
    pills(11); // the rest of the level takes 6 points, 12 pills
    EXPECT_FALSE(HeroView::hasNew());
    pills(12);
    EXPECT_TRUE(HeroView::hasNew());
}

TEST_F(HeroDot, TrainingResultsShowTheSignOfTheLowChangeAndTheTops)
{
    enter(30, 0, 0);
    cards({card(2, 2, 1)});
    auto info = tolv::SM_HeroUpdateTrainingInfo::create();
    info->setHeroID(2);
    // Builds one trained value with its top. The ids come in pairs, low and high, apart from max
    // HP, which stands alone.
    auto change = [](int id, int value, int max) {
        tolv::HeroTrainAbility a;
        a.setID(id);
        a.setValue(value);
        a.setMaxValue(max);
        return a;
    };
    // DC +3 and +5 at their tops; AC -2 and -4; MAC 0 and 4; max HP +20 of 50.
    info->setAbilityList({change(7, 3, 3), change(8, 5, 5), change(3, -2, 2), change(4, -4, 4), change(5, 0, 2),
                          change(6, 4, 4), change(1, 20, 50)});
    deliver(info);
    const auto* t = tolv::MainPlayerModel::getInstance()->getHeroManager()->getHeroTrainingInfoWithHeroID(2);
    ASSERT_TRUE(t);
    // The argument picks the attack pair that leads the list: 1 gives the physical one, 2 the
    // magic one, as the last check shows.
    const auto pairs = HeroView::trainedPairs(1);
    EXPECT_STREQ(pairs[0].label, "物理攻击：");
    // The sign comes from the low value and the numbers are shown without their own. The top mark
    // needs both values at their tops, here 3 of 3 and 5 of 5.
    EXPECT_EQ(HeroView::trainResultText(*t, pairs[0]), "+ 3~5(MAX)");
    EXPECT_EQ(HeroView::trainResultText(*t, pairs[1]), "- 2~4");
    // A low value of 0 counts as not positive and takes the minus, although the high one is +4.
    // The high value is at its top and the low one is not, so there is no mark.
    EXPECT_EQ(HeroView::trainResultText(*t, pairs[2]), "- 0~4");
    // A single value has no range, and 20 of 50 is short of the top.
    EXPECT_EQ(HeroView::trainResultText(*t, pairs[3]), "+ 20");
    EXPECT_FALSE(HeroView::trainedPairAtTop(*t, pairs[3]));
    EXPECT_STREQ(HeroView::trainedPairs(2)[0].label, "魔法攻击：");
}

TEST_F(HeroDot, AnOpenPanelOutlivesThePlayerOfAStayThatEnded)
{
    enter(30, 0, 0);
    cards({card(2, 1)});
    auto& files = engine::FileUtils::getInstance();
    // The search paths start with res/, so the root has to be the folder above the test resources.
    files.setResourceRoot(std::filesystem::path(TEST_RES_DIR).parent_path().string());
    files.setSearchPaths({"res/", "res/devart/"});
    auto view = HeroView::create();
    scene()->addChild(view.get());
    // The panel is still in the scene and still listening, so the card update below reaches it
    // with no player behind it. There is nothing to compare: the test passes when the update and
    // the removal run through.
    tolv::MainPlayerModel::destroyInstance();        // as at the start of the frame after the exit
    auto update = tolv::SM_HeroCardUpdate::create(); // still heard before the panel goes
    update->setCard(card(2, 2, 1));
    deliver(update);
    view->removeFromParent();
}

TEST_F(HeroDot, ASkillCellKeepsTheValuesOfAHeroThatWentToRest)
{
    enter(30, 0, 0);
    cards({card(2, 2, 1)});
    ability(2, 10, 100, 600);
    auto cell = HeroMagicListCellView::create();
    // The cell is given the values while the hero is onboard, and must hold them by itself from
    // then on.
    cell->setHeroAbility(tolv::MainPlayerModel::getInstance()->getHeroManager()->getHeroAbilityWithHeroID(2));
    auto rest = tolv::SM_HeroCardUpdate::create(); // the hero's values go with it
    rest->setCard(card(2, 1));
    deliver(rest);
    // Makes sure that the model has dropped the values; if it still had them, the checks on the
    // cell would prove nothing.
    ASSERT_EQ(tolv::MainPlayerModel::getInstance()->getHeroManager()->getHeroAbilityWithHeroID(2), nullptr);
    ASSERT_TRUE(cell->getHeroAbility());
    EXPECT_EQ(cell->getHeroAbility()->getLevel(), 10);
}

} // namespace
