// The gem model against a recording game server: what it asks at enter, the candidate
// groups of a slot, the red-dot and progress figures, and the take-on state.
#include "../../GameServerFixture.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "engine/scene/Scene.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/views/gem/Model_Gem_Mountiong.h"

#include <gtest/gtest.h>

namespace {

using apptest::JsonCall;
using nlohmann::json;

// Both the configuration and the bag gems carry this race; getPlayerGems() finds nothing until the
// configuration has arrived.
constexpr int kGemRace = 19;
constexpr int kRed = 1, kBlue = 2;

// Tests the model without a window: replies go in through the fixture, requests are read back with
// takeJsonCalls(), and the bag is filled directly.
class GemModelTest : public apptest::GameServerFixture {
protected:
    void SetUp() override
    {
        GameServerFixture::SetUp();
        player()->setBagCapacity(40);
        // Adding the model to the running scene is what makes it enter and send its first request,
        // so every test starts with that request already recorded.
        scene()->addChild(model());
    }
    void TearDown() override
    {
        // The model is a singleton; releasing it keeps the slot records of one test out of the
        // next, which matters to the tests that start from an empty state.
        Model_Gem_Mountiong::releaseInstance();
        GameServerFixture::TearDown();
    }
    static Model_Gem_Mountiong* model() { return Model_Gem_Mountiong::getInstance(); }
    static tolv::MainPlayerModel* player() { return tolv::MainPlayerModel::getInstance(); }

    // A bag gem: item id 4000 + 10 * (type - 1) + level, as the development world numbers them.
    void gem(int pos, int type, int level, int count, bool bound, int recog)
    {
        // A blue gem (type 2) of level 3 becomes 4000 + 10 + 3 = 4013. The level is also stored as
        // the maximum durability, and the type as the sub-race.
        auto item = tolv::ItemInfo::create();
        item->setItemID(4000 + 10 * (type - 1) + level);
        item->setRecogID(recog);
        item->setIconID(item->getItemID());
        item->setRace(kGemRace);
        item->setSubRace(type);
        item->setMaxDura(level);
        item->setPileCount(count);
        item->setName(std::to_string(level) + "级");
        item->setCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND, bound);
        player()->setBagItem(pos, item);
    }
    void config()
    {
        // Slot 1 takes red gems and slot 2 blue ones, each on a different equipment position.
        reply(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_SEND_CONFIG,
              json{{"race", kGemRace},
                   {"slotconfig",
                    {{{"pos", 1}, {"equippos", 1}, {"gemtype", kRed}, {"gemname", "红宝石"}},
                     {{"pos", 2}, {"equippos", 2}, {"gemtype", kBlue}, {"gemname", "蓝宝石"}}}}});
    }
    void slot(int pos, int itemId, int level) { reply(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_SLOT_INFO, json{{"pos", pos}, {"itemid", itemId}, {"level", level}, {"bind", false}}); }
};

TEST_F(GemModelTest, AsksForTheConfigurationAtEnterAndForTheSlotsOnceItArrives)
{
    // The slots are not asked for yet; that request goes out only after the configuration has come
    // in.
    EXPECT_EQ(takeJsonCalls(), (std::vector<JsonCall>{{ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_SEND_CONFIG, ""}}));
    config();
    EXPECT_EQ(takeJsonCalls(), (std::vector<JsonCall>{{ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_SLOT_INFO, ""}}));
}

TEST_F(GemModelTest, BeforeAnyRecordEverythingIsEmpty)
{
    // A gem is in the bag from the start, so the empty answers come from the absent configuration
    // and not from an empty bag.
    gem(0, kRed, 1, 1, false, 11);
    EXPECT_TRUE(Model_Gem_Mountiong::hasNew().empty());
    // The total is 70 even before a configuration; only the first figure depends on the records.
    EXPECT_EQ(Model_Gem_Mountiong::getMountiongLoadingData(), std::pair(0LL, 70LL));
    EXPECT_EQ(Model_Gem_Mountiong::getEquipPos(1), -1);
    EXPECT_TRUE(model()->getPlayerGems(1).empty());
    config();
    // The configuration alone flags nothing: a slot also needs its own record before a candidate
    // can count as new.
    EXPECT_TRUE(Model_Gem_Mountiong::hasNew().empty()) << "no slot record yet";
    EXPECT_EQ(Model_Gem_Mountiong::getEquipPos(2), 2);
    EXPECT_EQ(Model_Gem_Mountiong::getEquipPos(9), -1);
}

TEST_F(GemModelTest, CandidatesGroupByLevelAndBindingBestFirst)
{
    config();
    // The stacks with ids 11 and 15 share level 3 and are both unbound, so they merge into one
    // group of 2 + 1 = 3 that keeps the first id, 11. The bound stack 13 stays apart.
    gem(0, kRed, 3, 2, false, 11);
    gem(1, kBlue, 5, 1, false, 12); // another kind
    gem(2, kRed, 3, 1, true, 13);
    gem(3, kRed, 0, 4, false, 14); // no level
    gem(4, kRed, 3, 1, false, 15);
    gem(5, kRed, 5, 1, false, 16);
    const auto list = model()->getPlayerGems(1);
    struct Want {
        int lvl;
        bool bound;
        long long count;
        int idx;
    };
    // Higher levels come first, and within a level the bound group precedes the unbound one. The
    // blue gem and the one of level 0 are dropped.
    const Want want[] = {{5, false, 1, 16}, {3, true, 1, 13}, {3, false, 3, 11}};
    // Has to hold before the loop, which indexes want by the length of list.
    ASSERT_EQ(list.size(), std::size(want));
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].lvl, want[i].lvl) << i;
        EXPECT_EQ(list[i].isBind, want[i].bound) << i;
        EXPECT_EQ(list[i].count, want[i].count) << i;
        EXPECT_EQ(list[i].idx, want[i].idx) << i;
    }
}

TEST_F(GemModelTest, ASlotIsFlaggedWhenTheBestCandidateHasAHigherItemId)
{
    config();
    gem(0, kRed, 2, 1, false, 11);
    gem(1, kBlue, 1, 1, false, 12);
    // Slot 2 has no record yet, so it is not flagged although a blue gem is in the bag.
    slot(1, 0, 0);
    EXPECT_EQ(Model_Gem_Mountiong::hasNew(), std::vector<int>{1}) << "an empty slot with a candidate";
    // The blue candidate is 4011, below the mounted 4013. In slot 1 candidate and mounted gem are
    // both 4002, so an equal id is not enough.
    slot(2, 4013, 3);
    slot(1, 4002, 2);
    EXPECT_TRUE(Model_Gem_Mountiong::hasNew().empty()) << "equal or better gems mounted";
    // Now the candidate 4002 is above the mounted 4001, and the slot is flagged again.
    slot(1, 4001, 1);
    EXPECT_EQ(Model_Gem_Mountiong::hasNew(), std::vector<int>{1});
}

TEST_F(GemModelTest, ProgressSumsTheLastRecordOfEachSlot)
{
    config();
    slot(1, 4003, 3);
    slot(2, 4012, 2);
    // Replaces the first record of slot 1 instead of adding to it: 5 + 2 = 7, not 10.
    slot(1, 4005, 5);
    EXPECT_EQ(Model_Gem_Mountiong::getMountiongLoadingData(), std::pair(7LL, 70LL));
    // A record naming no configured slot is kept without the slot's kind.
    slot(9, 4001, 1);
    // Slot 9 is not configured, so its record is stored without a gem type. Records of configured
    // slots get the kind and name merged in, as slot 1 shows.
    ASSERT_NE(model()->slotRecord(9), nullptr);
    EXPECT_FALSE(model()->slotRecord(9)->contains("gemtype"));
    EXPECT_EQ(model()->slotRecord(1)->value("gemname", ""), "红宝石");
}

TEST_F(GemModelTest, OnlyASuccessfulTakeOnArmsTheAnimationUntilTheNextRecord)
{
    config();
    // Drops the requests made at enter and after the configuration, so the take-on stands alone.
    takeJsonCalls();
    Model_Gem_Mountiong::doAction_putOn(1, 11);
    EXPECT_EQ(takeJsonCalls(), (std::vector<JsonCall>{{ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_TAKE_ON,
                                                        json{{"pos", 1}, {"recogid", 11}}.dump()}}));
    reply(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_TAKE_ON, json{{"retcode", 1}});
    // The flag stays 0 after a refusal; the success sets it to 1, and the following slot record
    // clears it.
    EXPECT_EQ(Model_Gem_Mountiong::willPutOn, 0);
    reply(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_TAKE_ON, json{{"retcode", 0}});
    EXPECT_EQ(Model_Gem_Mountiong::willPutOn, 1);
    slot(1, 4001, 1);
    EXPECT_EQ(Model_Gem_Mountiong::willPutOn, 0);
    // Malformed replies change nothing.
    reply(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_SLOT_INFO, "[1, 2]");
    // The replies are an array instead of an object, a record without a position whose item id is
    // text, and an empty configuration. The earlier configuration and the level 1 in slot 1 must
    // survive all three.
    reply(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_SLOT_INFO, json{{"itemid", "x"}});
    reply(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_SEND_CONFIG, "");
    EXPECT_EQ(Model_Gem_Mountiong::getEquipPos(1), 1);
    EXPECT_EQ(Model_Gem_Mountiong::getMountiongLoadingData(), std::pair(1LL, 70LL));
}

} // namespace
