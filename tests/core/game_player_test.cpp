/*
 * Checks the main player's data and the items, equipment and tasks held in it, by writing through
 * setters and reading back, with no messages involved. The model is a singleton that exists only
 * between createInstance and destroyInstance, so the fixture makes one before each test and drops
 * it afterwards. Bag and equipment are reached by position: a bad position gives false on writing
 * and null on reading. The remaining tests cover single items and the numeric order of the enums,
 * which range comparisons can depend on.
 */
#include "core/game/GameEnums.h"
#include "core/game/MainPlayerModel.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

using namespace tolv;
using engine::RefPtr;

// Builds an item with just an id and a stack size; without a second argument it is a stack of one.
RefPtr<ItemInfo> item(int itemId, int pile = 1)
{
    auto it = ItemInfo::create();
    it->setItemID(itemId);
    it->setPileCount(pile);
    return it;
}

// player_ is a plain pointer to the singleton and owns nothing, so it must not be used after
// TearDown.
class MainPlayerModelTest : public ::testing::Test {
protected:
    void SetUp() override { player_ = MainPlayerModel::createInstance(); }
    void TearDown() override { MainPlayerModel::destroyInstance(); }
    MainPlayerModel* player_ = nullptr;
};

// Does without the fixture because it has to see the state before any character exists. The first
// check relies on every other test having destroyed its own.
TEST(MainPlayerModelLife, NoneOutsideTheGameAndFreshOnEachEntry)
{
    EXPECT_EQ(MainPlayerModel::getInstance(), nullptr);
    MainPlayerModel::createInstance()->setLevel(30);
    // The second createInstance replaces the object instead of resetting it: the kept reference
    // still reads level 30 while the new character starts at 0.
    RefPtr<MainPlayerModel> kept = MainPlayerModel::getInstance();
    EXPECT_EQ(MainPlayerModel::createInstance()->getLevel(), 0);
    EXPECT_EQ(kept->getLevel(), 30) << "a holder keeps the old character alive";
    MainPlayerModel::destroyInstance();
    EXPECT_EQ(MainPlayerModel::getInstance(), nullptr);
}

TEST_F(MainPlayerModelTest, ValuesReadBackAfterSetters)
{
    player_->setName("屠龙者");
    player_->setLevel(45);
    player_->setSex(Sex::FEMALE);
    player_->setCareer(Job::JOB_TAOIST);
    player_->setHP(800);
    player_->setMaxHP(1200);
    player_->setVipLevel(3);
    player_->setObjID(90017);
    player_->setGuildName("龙门");
    // The four money fields get different amounts, so a setter that wrote to its neighbour would
    // be noticed.
    player_->setGoldNum(5000);
    player_->setBindGoldNum(300);
    player_->setYBNum(88);
    player_->setBindYBNum(12);
    player_->setCreditPoint(640);
    player_->setGuildMemberInfoVersion(7);
    player_->setRecruitInfoVersion(9);

    EXPECT_EQ(player_->getName(), "屠龙者");
    EXPECT_EQ(player_->getLevel(), 45);
    // Plain numbers here and for the career pin the values behind the enum names: FEMALE is 2 and
    // JOB_TAOIST is 3.
    EXPECT_EQ(player_->getSex(), 2);
    EXPECT_EQ(player_->getCareer(), 3);
    EXPECT_EQ(player_->getHP(), 800);
    EXPECT_EQ(player_->getMaxHP(), 1200);
    EXPECT_EQ(player_->getVipLevel(), 3);
    EXPECT_EQ(player_->getObjID(), 90017);
    EXPECT_EQ(player_->getGuildName(), "龙门");
    EXPECT_EQ(player_->getGoldNum(), 5000);
    EXPECT_EQ(player_->getBindGoldNum(), 300);
    EXPECT_EQ(player_->getYBNum(), 88);
    EXPECT_EQ(player_->getBindYBNum(), 12);
    EXPECT_EQ(player_->getCreditPoint(), 640);
    EXPECT_EQ(player_->getGuildMemberInfoVersion(), 7);
    EXPECT_EQ(player_->getRecruitInfoVersion(), 9);
}

TEST_F(MainPlayerModelTest, CapacitiesStayWithinTheMaxima)
{
    player_->setBagCapacity(40);
    player_->setStorageCapacity(60);
    EXPECT_EQ(player_->getBagCapacity(), 40);
    EXPECT_EQ(player_->getStorageCapacity(), 60);
    // Values out of range are limited, not refused: the bag goes from 40 to the maximum, and -1
    // turns the storage's 60 into 0.
    player_->setBagCapacity(BagMaxCapacity + 5);
    player_->setStorageCapacity(-1);
    EXPECT_EQ(player_->getBagCapacity(), BagMaxCapacity);
    EXPECT_EQ(player_->getStorageCapacity(), 0);
}

TEST_F(MainPlayerModelTest, BagCountsEveryStackOfAnItem)
{
    // The stacks of item 406 sit at the first, a middle and the last position, so the count must
    // cover the whole bag: 5 + 12 + 1 = 18.
    EXPECT_TRUE(player_->setBagItem(0, item(406, 5)));
    EXPECT_TRUE(player_->setBagItem(7, item(406, 12)));
    EXPECT_TRUE(player_->setBagItem(BagMaxCapacity - 1, item(406)));
    EXPECT_TRUE(player_->setBagItem(3, item(1001, 20)));
    EXPECT_EQ(player_->getBagItemTotalCnt(406), 18);
    EXPECT_EQ(player_->getBagItemTotalCnt(1001), 20);
    EXPECT_EQ(player_->getBagItemTotalCnt(9999), 0);

    // A null item empties the position and counts as success. The total falls by that stack, 18 -
    // 12 = 6.
    EXPECT_TRUE(player_->setBagItem(7, nullptr));
    EXPECT_EQ(player_->getBagItemTotalCnt(406), 6);
    EXPECT_EQ(player_->getBagItemInfoWithPos(7), nullptr);
    EXPECT_EQ(player_->getBagItemInfoWithPos(3)->getItemID(), 1001);

    player_->clearBag();
    EXPECT_EQ(player_->getBagItemTotalCnt(406), 0);
}

TEST_F(MainPlayerModelTest, PositionsOutsideTheBagAndSlotsAreRefused)
{
    // One below the first position, one past the last, and the largest int.
    for (int pos : {-1, BagMaxCapacity, INT_MAX}) {
        EXPECT_FALSE(player_->setBagItem(pos, item(406))) << pos;
        EXPECT_EQ(player_->getBagItemInfoWithPos(pos), nullptr) << pos;
    }
    EXPECT_FALSE(player_->setEquip(EquipPos::EQUIPPOS_COUNT, item(2001)));
    EXPECT_EQ(player_->getEquipInfoWithPos(-1), nullptr);
    // The refused writes must not have left an item anywhere in the bag.
    EXPECT_EQ(player_->getBagItemTotalCnt(406), 0);
}

TEST_F(MainPlayerModelTest, TotalCountDoesNotOverflow)
{
    // The true sum is three times INT_MAX, which an int cannot hold, so the total stops at INT_MAX
    // instead of wrapping.
    for (int pos = 0; pos < 3; ++pos) player_->setBagItem(pos, item(406, INT_MAX));
    EXPECT_EQ(player_->getBagItemTotalCnt(406), INT_MAX);
}

TEST_F(MainPlayerModelTest, EquipmentBySlot)
{
    auto weapon = item(2001);
    weapon->setRace(TItemRace::ITEM_RACE_WEAPON);
    EXPECT_TRUE(player_->setEquip(EquipPos::EQUIPPOS_WEAPON, weapon));
    ASSERT_NE(player_->getEquipInfoWithPos(EquipPos::EQUIPPOS_WEAPON), nullptr);
    // Comparing pointers shows that the slot refers to the same item object and not to a copy.
    EXPECT_EQ(player_->getEquipInfoWithPos(EquipPos::EQUIPPOS_WEAPON)->getItemInfo(), weapon.get());
    EXPECT_EQ(player_->getEquipInfoWithPos(EquipPos::EQUIPPOS_WEAPON)->getPos(), EquipPos::EQUIPPOS_WEAPON);
    EXPECT_EQ(player_->getEquipInfoWithPos(EquipPos::EQUIPPOS_WING), nullptr);
    // Hero slots lie above the player's own range of 12 and are accepted as well.
    EXPECT_TRUE(player_->setEquip(EquipPos::EQUIPPOS_HEROEP_4, item(2002)));
}

TEST_F(MainPlayerModelTest, TasksWithTheirDialogues)
{
    auto task = TaskData::create(1010);
    task->setTaskState(TaskState::TASK_STATE_ACCEPT);
    // Each entry is a text and the talker's icon. An empty text still counts as a dialogue, and an
    // index of -1 or 2 gives null.
    task->setDialogs({{"", 12}, {"勇士，请帮帮我们。", 0}});
    player_->setTaskData(task);

    TaskData* found = player_->getTaskDataWithID(1010);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getTaskState(), TaskState::TASK_STATE_ACCEPT);
    ASSERT_EQ(found->getDialogNum(), 2);
    EXPECT_EQ(found->getTaskDialog(0)->getDialogContent(), "");
    EXPECT_EQ(found->getTaskDialog(0)->getTalkerIcon(), 12);
    EXPECT_EQ(found->getTaskDialog(1)->getDialogContent(), "勇士，请帮帮我们。");
    EXPECT_EQ(found->getTaskDialog(2), nullptr);
    EXPECT_EQ(found->getTaskDialog(-1), nullptr);

    // A task with a known id replaces the old one completely: the two dialogues are gone, not
    // merged.
    auto replaced = TaskData::create(1010);
    replaced->setTaskState(TaskState::TASK_STATE_COMPLETE);
    player_->setTaskData(replaced);
    EXPECT_EQ(player_->getTaskDataWithID(1010)->getDialogNum(), 0);

    player_->removeTaskData(1010);
    EXPECT_EQ(player_->getTaskDataWithID(1010), nullptr);
    player_->setTaskData(nullptr); // ignored
}

TEST_F(MainPlayerModelTest, StopAutoFindPath)
{
    player_->setIsAutoFindPath(true);
    player_->stopAutoFindPath();
    EXPECT_FALSE(player_->getIsAutoFindPath());
}

TEST(GameItemInfo, StarNumberOnlyOnSomeItems)
{
    auto it = ItemInfo::create();
    EXPECT_FALSE(it->hasStarNum());
    // An item without a star number also reads 0, so only hasStarNum tells "none" from a number.
    EXPECT_EQ(it->getStarNum(), 0);
    it->setStarNum(7);
    EXPECT_TRUE(it->hasStarNum());
    EXPECT_EQ(it->getStarNum(), 7);
    it->clearStarNum();
    EXPECT_FALSE(it->hasStarNum());
}

TEST(GameItemInfo, FlagsQualityAndPile)
{
    auto it = ItemInfo::create();
    it->setCtrlFlag(CtrlFlag::ITEMFLAG_BIND, true);
    it->setCtrlFlag(CtrlFlag::ITEMFLAG_CAN_USE, true);
    EXPECT_TRUE(it->checkCtrlFlag(CtrlFlag::ITEMFLAG_BIND));
    EXPECT_FALSE(it->checkCtrlFlag(CtrlFlag::ITEMFLAG_ONLY_HERO));
    // Flag 0 names no flag and must read as not set; a test of the form (flags & f) == f would
    // wrongly say yes.
    EXPECT_FALSE(it->checkCtrlFlag(0));
    // Clearing one flag must leave the others as they were.
    it->setCtrlFlag(CtrlFlag::ITEMFLAG_BIND, false);
    EXPECT_FALSE(it->checkCtrlFlag(CtrlFlag::ITEMFLAG_BIND));
    EXPECT_TRUE(it->checkCtrlFlag(CtrlFlag::ITEMFLAG_CAN_USE));

    // Quality is kept within 0 to 5, so -2 becomes 0 and 9 becomes 5.
    for (auto [given, kept] : {std::pair{0, 0}, {5, 5}, {-2, 0}, {9, 5}}) {
        it->setQuality(given);
        EXPECT_EQ(it->getQuality(), kept) << given;
    }
    // A stack holds at least one item, so 0 is raised to 1.
    it->setPileCount(0);
    EXPECT_EQ(it->getPileCount(), 1);
}

TEST(GameEnums, WornRacesAreConsecutiveAndEquipmentComesFirst)
{
    using namespace TItemRace;
    // These races must lie strictly between helmet and boot, so that one range comparison can
    // cover all worn pieces.
    for (int race : {ITEM_RACE_WEAPON, ITEM_RACE_DRESS, ITEM_RACE_NECKLACE, ITEM_RACE_ARMRING, ITEM_RACE_RING,
                     ITEM_RACE_BELT, ITEM_RACE_MEDAL}) {
        EXPECT_GT(race, ITEM_RACE_HELMET);
        EXPECT_LT(race, ITEM_RACE_BOOT);
    }
    // A difference of 3 leaves room for exactly HERO2 and HERO3 between the two if they stay in
    // order.
    EXPECT_EQ(ITEM_RACE_HERO4 - ITEM_RACE_HERO1, 3);
    for (int race : {ITEM_RACE_WING, ITEM_RACE_STONE}) EXPECT_LT(race, ITEM_RACE_HERO4);
    for (int race : {ITEM_RACE_HEALTH, ITEM_RACE_HEALTHMP, ITEM_RACE_HEROCARD})
        EXPECT_GT(race, ITEM_RACE_HERO4);
    EXPECT_EQ(EquipPos::EQUIPPOS_MAX - EquipPos::EQUIPPOS_MIN + 1, 12);
    EXPECT_EQ(EquipPos::EQUIPPOS_STONE, 12);
    EXPECT_EQ(EquipPos::EQUIPPOS_HEROEP_4, 16);
}

} // namespace
