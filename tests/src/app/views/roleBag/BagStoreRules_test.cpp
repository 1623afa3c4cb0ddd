// The arithmetic of the bag grid, the storage panel and the gained-item notice, apart
// from their widgets: pages and cells, the level labels of locked cells, the storage
// backgrounds and the pair rule.
#include "core/game/GameEnums.h"
#include "src/app/views/roleBag/RoleBagView.h"
#include "src/app/views/roleBag/RoleBagViewBg.h"
#include "src/app/views/roleEquip/GainEquipView.h"
#include "src/app/views/storage/StorageView.h"

#include <gtest/gtest.h>

namespace {

using json = nlohmann::json;
using Unlock = StorageView::Unlock;

// A page holds 25 cells in rows of five, and a started page counts in full, so 76 cells need 4
// pages and 75 need 3. positionOf takes arguments counted from 1 and returns a position counted
// from 0: (2, 3, 3) is 25 + 2 * 5 + 2 = 37, and (4, 5, 5) is the last cell, 99.
TEST(BagGridRules, PagesAndPositions)
{
    EXPECT_EQ(RoleBagView::pageCount(100), 4);
    EXPECT_EQ(RoleBagView::pageCount(76), 4);
    EXPECT_EQ(RoleBagView::pageCount(75), 3);
    EXPECT_EQ(RoleBagView::pageCount(0), 0);
    EXPECT_EQ(RoleBagView::positionOf(2, 3, 3), 37);
    EXPECT_EQ(RoleBagView::positionOf(4, 5, 5), 99);
}

// Each entry adds its Lv as many times as Num says. The cap of 10 cuts the last entry: 2 + 3 cells
// are taken, so the count of 1000000000 adds 5 and no huge list is built. An entry with a string
// level, without Num or that is no object is skipped without ending the list. A negative count
// adds nothing, and a configuration that is no array gives an empty list.
TEST(BagGridRules, LevelListRepeatsEntriesUpToTheCapAndSkipsWrongTypes)
{
    const json config =
        json::parse(R"([{"Lv": 30, "Num": 2}, {"Lv": "40", "Num": 3}, {"Lv": 45}, {"Lv": 50, "Num": 3},
                                        7, {"Lv": 60, "Num": 1000000000}])");
    const std::vector<int> list = RoleBagView::levelUnlockList(config, 10);
    EXPECT_EQ(list, (std::vector<int>{30, 30, 50, 50, 50, 60, 60, 60, 60, 60}));
    EXPECT_TRUE(RoleBagView::levelUnlockList(json("not a list"), 10).empty());
    EXPECT_TRUE(RoleBagView::levelUnlockList(json::parse(R"([{"Lv": 30, "Num": -4}])"), 10).empty());
}

// The index is levelMax less the locked cells that a level opens, plus 1. In the first case 22
// cells are locked and 13 - 3 = 10 of them are for purchase, leaving 12 for levels, so k0 is 20 -
// 12 + 1 = 9 and the first label reads 29. With every level cell open, k0 is 21, one past the
// list, and no label is left.
TEST(BagGridRules, LockedCellsShowLabelsFromK0ThenPadlocks)
{
    std::vector<int> levels;
    for (int i = 1; i <= 20; ++i) levels.push_back(20 + i); // entry k opens at level 20 + k
    struct Case {
        const char* what;
        int levelMax, capacity, ybMax, curYB;
        int k0, labels, firstLabel;
    } cases[] = {
        {"twelve labels then ten padlocks", 20, 78, 13, 3, 9, 12, 29},
        {"nothing bought, nothing reached", 20, 67, 13, 0, 1, 20, 21},
        {"every level cell open", 20, 87, 13, 0, 21, 0, 0},
        {"records missing", 0, 40, 0, 0, -59, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int k0 = RoleBagView::labelIndex(c.levelMax, 100, c.capacity, c.ybMax, c.curYB);
        EXPECT_EQ(k0, c.k0);
        // Without records k0 is -59 and the level list is empty. lockedCells must then give
        // padlocks for all 60 cells instead of reading the list at a negative index.
        const auto cells =
            RoleBagView::lockedCells(100 - c.capacity, k0, c.levelMax ? levels : std::vector<int>{});
        ASSERT_EQ(static_cast<int>(cells.size()), 100 - c.capacity);
        int labels = 0;
        bool padlockSeen = false;
        for (const auto& cell : cells) {
            if (cell) {
                EXPECT_FALSE(padlockSeen) << "labels come before padlocks";
                ++labels;
            } else {
                padlockSeen = true;
            }
        }
        EXPECT_EQ(labels, c.labels);
        // The first cell is read only when a label is expected, since dereferencing an empty
        // optional is undefined.
        if (c.labels) {
            EXPECT_EQ(*cells.front(), c.firstLabel);
        }
    }
}

// The list has 30 entries and 30 cells are locked, yet the labels stop after 20 and cell 20 is a
// padlock. Equal levels are not merged, so neighbouring cells can show the same number.
TEST(BagGridRules, AtMostTwentyLabelsAndEqualLevelsRepeat)
{
    const std::vector<int> levels(30, 50);
    const auto cells = RoleBagView::lockedCells(30, 1, levels);
    int labels = 0;
    for (const auto& c : cells) labels += c.has_value();
    EXPECT_EQ(labels, 20);
    EXPECT_EQ(cells[0], cells[1]);
    EXPECT_FALSE(cells[20].has_value());
}

// An armring goes left with the first flag set and right with only the second set. A ring goes
// right with both flags clear and left with the second set. Weapons and wings have one slot each,
// and a race that cannot be worn gives no slot, even with both flags set.
TEST(BagGridRules, ComparisonSlotByRace)
{
    using namespace tolv::TItemRace;
    using namespace tolv::EquipPos;
    EXPECT_EQ(RoleBagView::compareSlot(ITEM_RACE_WEAPON, false, false), EQUIPPOS_WEAPON);
    EXPECT_EQ(RoleBagView::compareSlot(ITEM_RACE_ARMRING, true, false), EQUIPPOS_L_ARMRING);
    EXPECT_EQ(RoleBagView::compareSlot(ITEM_RACE_ARMRING, false, true), EQUIPPOS_R_ARMRING);
    EXPECT_EQ(RoleBagView::compareSlot(ITEM_RACE_RING, false, false), EQUIPPOS_R_RING);
    EXPECT_EQ(RoleBagView::compareSlot(ITEM_RACE_RING, false, true), EQUIPPOS_L_RING);
    EXPECT_EQ(RoleBagView::compareSlot(ITEM_RACE_WING, false, false), EQUIPPOS_WING);
    EXPECT_FALSE(RoleBagView::compareSlot(0, true, true).has_value());
}

// Columns are 83.25 apart and rows 83.5, with y falling from row to row. The place is relative to
// the page: position 37 is cell 12 of the second page, row 2 and column 2, which gives 43.5 +
// 166.5 = 210 and 377 - 167 = 210.
TEST(StorageRules, CellPlacesAndDots)
{
    struct Case {
        int pos;
        float x, y;
    } cases[] = {{0, 43.5f, 377}, {4, 376.5f, 377}, {5, 43.5f, 293.5f}, {24, 376.5f, 43}, {37, 210, 210.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_FLOAT_EQ(StorageView::cellCenter(c.pos).x, c.x);
        EXPECT_FLOAT_EQ(StorageView::cellCenter(c.pos).y, c.y);
    }
    EXPECT_EQ(StorageView::pageCount(60), 3);
    // Three dots centred on the indicator node, 30 apart; an even count straddles it.
    EXPECT_FLOAT_EQ(StorageView::dotX(100, 3, 0), 70);
    EXPECT_FLOAT_EQ(StorageView::dotX(100, 3, 1), 100);
    // For four dots the middle lies between two of them, so the first is 1.5 steps to the left:
    // 100 - 45 = 55. Halving the count in whole numbers would put it at 70.
    EXPECT_FLOAT_EQ(StorageView::dotX(100, 4, 0), 55);
    EXPECT_FLOAT_EQ(StorageView::dotX(100, 1, 0), 100);
}

// Cells are handed out from the capacity upwards: first to level entries above the player's level,
// then to vip entries above the player's vip, and the rest to purchase. With 40 open cells at
// level 30 and vip 2, levels 35 and 50 take ten each, vip 3 takes 60 to 69, and 70 to 99 are
// bought. A skipped entry leaves no gap, so at level 35 the entry for 50 starts at cell 40.
TEST(StorageRules, BackgroundsOpenThenLevelThenVipThenYuanbao)
{
    const json levels = json::parse(R"([{"Lv": 35, "Num": 10}, {"Lv": 50, "Num": 10}])");
    const json vips = json::parse(R"([{"Lv": 3, "Num": 10}])");
    struct Range {
        int from, to;
        Unlock kind;
        int lv;
    };
    struct Case {
        const char* what;
        int capacity, level, vip, levelMax, vipMax;
        json levelList, vipList;
        std::vector<Range> ranges;
    } cases[] = {
        {"every kind",
         40,
         30,
         2,
         20,
         10,
         levels,
         vips,
         {{0, 39, Unlock::none, 0},
          {40, 49, Unlock::level, 35},
          {50, 59, Unlock::level, 50},
          {60, 69, Unlock::vip, 3},
          {70, 99, Unlock::yuanbao, 0}}},
        {"a level equal to the player's is skipped",
         40,
         35,
         3,
         20,
         10,
         levels,
         vips,
         {{0, 39, Unlock::none, 0}, {40, 49, Unlock::level, 50}, {50, 99, Unlock::yuanbao, 0}}},
        {"no configuration: every locked cell is bought",
         40,
         30,
         2,
         0,
         0,
         json(),
         json(),
         {{0, 39, Unlock::none, 0}, {40, 99, Unlock::yuanbao, 0}}},
        {"a zero maximum leaves its list out",
         40,
         30,
         2,
         0,
         10,
         levels,
         vips,
         {{0, 39, Unlock::none, 0}, {40, 49, Unlock::vip, 3}, {50, 99, Unlock::yuanbao, 0}}},
        {"the drawing stops at the maximum",
         95,
         30,
         2,
         20,
         10,
         levels,
         vips,
         {{0, 94, Unlock::none, 0}, {95, 99, Unlock::level, 35}}},
        {"wrong types count as absent",
         40,
         30,
         2,
         20,
         10,
         json::parse(R"([{"Lv": "35", "Num": 10}, {"Lv": 50, "Num": 5.5}, {"Lv": 60, "Num": 5}])"),
         json(),
         {{0, 39, Unlock::none, 0}, {40, 44, Unlock::level, 60}, {45, 99, Unlock::yuanbao, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto cells = StorageView::storageBackgrounds(c.capacity, 100, c.level, c.vip, c.levelMax,
                                                           c.levelList, c.vipMax, c.vipList);
        ASSERT_EQ(cells.size(), 100u);
        for (const Range& r : c.ranges)
            for (int pos = r.from; pos <= r.to; ++pos) {
                SCOPED_TRACE(pos);
                EXPECT_EQ(cells[pos].kind, r.kind);
                // Only level and vip cells are held to a number; for the other kinds the 0 in the
                // table is a filler and is not compared.
                if (r.kind == Unlock::level || r.kind == Unlock::vip) {
                    EXPECT_EQ(cells[pos].lv, r.lv);
                }
            }
    }
    // A purchase cell gives an empty text, so it carries no condition to read, unlike the level
    // and vip cells.
    EXPECT_EQ(StorageView::unlockText({Unlock::level, 35}), "35级\n解锁");
    EXPECT_EQ(StorageView::unlockText({Unlock::vip, 3}), "VIP3\n解锁");
    EXPECT_EQ(StorageView::unlockText({Unlock::yuanbao, 0}), "");
}

// With both slots worn the flag picks the slot, true for left, and is then flipped, so pieces
// replace each other in turn. With one slot empty that slot is filled, with both empty the left
// one, and the flag keeps its value for the next full pair.
TEST(GainedItemRules, PairRuleAlternatesOnlyWithBothSlotsWorn)
{
    constexpr int L = 1, R = 2;
    struct Step {
        bool left, right;
        int slot;
        bool flagAfter;
    } steps[] = {
        {true, true, L, false},  {true, true, R, true},    {true, true, L, false},
        {true, false, R, false}, // one slot empty: the other one, flag untouched
        {false, true, L, false}, {false, false, L, false}, {true, true, R, true},
    };
    // One flag runs through all the steps, because pairSlot changes it by reference. Each row of
    // the table depends on the rows before it, so they cannot be reordered or given a fresh flag.
    bool flag = true;
    for (const Step& s : steps) {
        EXPECT_EQ(GainEquipView::pairSlot(s.left, s.right, flag, L, R), s.slot);
        EXPECT_EQ(flag, s.flagAfter);
    }
}

// The frame number is the quality plus 1. A quality below 0 or above 4 falls back to the first
// frame, so no name is built for a picture outside the five.
TEST(GainedItemRules, QualityFrames)
{
    EXPECT_EQ(GainEquipView::qualityFrame(0), "img_equipQuality_1.png");
    EXPECT_EQ(GainEquipView::qualityFrame(1), "img_equipQuality_2.png");
    EXPECT_EQ(GainEquipView::qualityFrame(4), "img_equipQuality_5.png");
    EXPECT_EQ(GainEquipView::qualityFrame(5), "img_equipQuality_1.png");
    EXPECT_EQ(GainEquipView::qualityFrame(-1), "img_equipQuality_1.png");
}

} // namespace
