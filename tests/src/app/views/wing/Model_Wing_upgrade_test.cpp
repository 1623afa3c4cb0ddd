/*
 * Pins the rules that turn a stage table, a worn wing and the player's holdings into a current
 * stage, a progress value and a dot. The stage rules depend on a table and a level alone and are
 * tested without a scene. The rest runs on a server fixture: JSON replies fill the shared table,
 * the player model supplies wing, gold and bag, and the recorded calls show whether the model
 * asked for the table. SetUp empties that record, so a test counts just its own asks.
 */
#include "../../GameServerFixture.h"
#include "core/game/ItemInfo.h"
#include "engine/scene/Scene.h"
#include "src/app/Const.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/app/views/wing/Model_Wing_upgrade.h"

#include <gtest/gtest.h>

namespace {

using apptest::JsonCall;
using nlohmann::json;

constexpr int kMaterial = 7320;

json fourStages()
{
    return json::array({
        {{"ShowIcon", 1201}, {"ShowName", "青羽之翼"}, {"ShowQualityLv", 1}, {"StrengthLvMin", 0}, {"StrengthLvMax", 9}},
        {{"ShowIcon", 1202}, {"ShowName", "灵风之翼"}, {"ShowQualityLv", 2}, {"StrengthLvMin", 10}, {"StrengthLvMax", 19}},
        {{"ShowIcon", 1203}, {"ShowName", "炎凰之翼"}, {"ShowQualityLv", 3}, {"StrengthLvMin", 20}, {"StrengthLvMax", 29}},
        {{"ShowIcon", 1204}, {"ShowName", "天罡神翼"}, {"ShowQualityLv", 4}, {"StrengthLvMin", 30}, {"StrengthLvMax", 40}},
    });
}

class WingModelTest : public apptest::GameServerFixture {
protected:
    void SetUp() override
    {
        GameServerFixture::SetUp();
        // The switch model is a single instance that would outlive a test; destroying it here and
        // in TearDown keeps its flags from leaking into the next one.
        Model_ModuleSwitch::destroyInstance();
        scene()->addChild(Model_ModuleSwitch::getInstance());
        // The switch has to be open before the model enters the scene, because entering asks for
        // nothing while it is closed.
        openWingSwitch(true);
        auto model = Model_Wing_upgrade::create();
        scene()->addChild(model.get());
        takeJsonCalls(); // the model's own ask at enter
    }
    void TearDown() override
    {
        Model_ModuleSwitch::destroyInstance();
        GameServerFixture::TearDown();
    }

    void openWingSwitch(bool open)
    {
        // Ids count from 1 and bits from 0: an id of 5 would set bit 4, the value 16. The constant
        // is at least 64 bits wide, so the shift is defined for ids up to 64.
        const unsigned long long bit = 1ull << (Module_Switch_ID::WING - 1);
        reply(ModuleID::MODULE_ID_MODULE_MANAGER, MODULE_MANAGER_FUNCTION::FUNC_ID_SEND_MODULE_SWITCH_INFO,
              json{{"SwitchFlag1", open ? bit : 0}, {"SwitchFlag2", 0}, {"SwitchFlag3", 0}});
    }
    static tolv::MainPlayerModel* player() { return tolv::MainPlayerModel::getInstance(); }
    // A worn wing at that real level whose next strengthening costs gold and material.
    void wearWing(int realLevel, int needGold = 1000, int needItems = 2)
    {
        auto wing = tolv::ItemInfo::create();
        wing->setItemID(8501);
        wing->setStrengthRealLv(realLevel);
        wing->setStrengthNeedGold(needGold);
        wing->setStrengthNeedItemID(kMaterial);
        wing->setStrengthNeedItemNum(needItems);
        player()->setEquip(tolv::EquipPos::EQUIPPOS_WING, wing);
    }
    void holdMaterial(int count)
    {
        auto stack = tolv::ItemInfo::create();
        stack->setItemID(kMaterial);
        stack->setPileCount(count);
        // The stack goes to the same slot each time, so a later call replaces the count instead of
        // adding to it.
        player()->setBagItem(0, stack);
    }
    void stages(const json& table) { reply(ModuleID::MODULE_ID_WING, 1, table); }
    static const JsonCall kAsk;
};
const JsonCall WingModelTest::kAsk{ModuleID::MODULE_ID_WING, 1, ""};

TEST(WingStageRule, HighestHoldingRowBelowTheLastWinsThenTheLast)
{
    // Level 10 lies in all three ranges. The last row is considered after the others, so the
    // answer is index 1 with index 2 as next. Level 18 is held by the last row alone, which has no
    // next.
    const json overlapping = json::array({{{"StrengthLvMin", 0}, {"StrengthLvMax", 10}},
                                          {{"StrengthLvMin", 5}, {"StrengthLvMax", 15}},
                                          {{"StrengthLvMin", 10}, {"StrengthLvMax", 20}}});
    struct Case {
        json table;
        int level;
        std::optional<int> current, next;
    } cases[] = {
        {fourStages(), 0, 0, 1},   {fourStages(), 9, 0, 1},           {fourStages(), 10, 1, 2},
        {fourStages(), 29, 2, 3},  {fourStages(), 30, 3, std::nullopt}, {fourStages(), 40, 3, std::nullopt},
        {fourStages(), 41, std::nullopt, std::nullopt},  // above the last maximum: no stage
        {fourStages(), -1, std::nullopt, std::nullopt},  // below every row
        {json::array(), 0, std::nullopt, std::nullopt},
        {overlapping, 10, 1, 2},   // rows 1 and 2 hold 10; the higher one below the last wins
        {overlapping, 18, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        const WingStagePlace p = Model_Wing_upgrade::stageOf(Model_Wing_upgrade::stagesOf(c.table), c.level);
        EXPECT_EQ(p.current, c.current) << c.table.dump() << " level " << c.level;
        EXPECT_EQ(p.next, c.next) << c.table.dump() << " level " << c.level;
    }
}

TEST(WingStageRule, BadRowsReadAsEmptyNumbers)
{
    // Nothing is converted: the text "12" and the fraction 1.5 both read as 0. The missing quality
    // reads as -1, which keeps it apart from a real 0.
    const WingStage s = WingStage::from(json{{"ShowIcon", "12"}, {"ShowName", 5}, {"StrengthLvMax", 1.5}});
    EXPECT_EQ(s.showIcon, 0);
    EXPECT_EQ(s.showName, "");
    EXPECT_EQ(s.showQualityLv, -1);
    EXPECT_EQ(s.strengthLvMax, 0);
    EXPECT_TRUE(Model_Wing_upgrade::stagesOf(json{{"a", 1}}).empty());
}

TEST_F(WingModelTest, BeforeTheTableArrivesEveryEvaluationAsksAndTheDotIsOff)
{
    wearWing(19);
    EXPECT_FALSE(Model_Wing_upgrade::hasNew());
    EXPECT_FALSE(Model_Wing_upgrade::hasNew());
    // One ask for each evaluation: an ask still without its answer does not hold back the next.
    EXPECT_EQ(takeJsonCalls(), (std::vector<JsonCall>{kAsk, kAsk}));
    const HelperProgress progress = Model_Wing_upgrade::getUpgradeLoadingData();
    // The real level is 19, yet it counts as 0 until a table is there; 40 is the maximum used
    // meanwhile.
    EXPECT_EQ(progress.current, 0);
    EXPECT_EQ(progress.max, 40);
}

TEST_F(WingModelTest, WithTheSwitchClosedNothingIsAskedAndTheDotIsOff)
{
    openWingSwitch(false);
    wearWing(19);
    holdMaterial(5);
    EXPECT_FALSE(Model_Wing_upgrade::hasNew());
    stages(fourStages());
    EXPECT_FALSE(Model_Wing_upgrade::hasNew());
    EXPECT_TRUE(takeJsonCalls().empty());

    g_gameConfCache = nlohmann::json::object(); // a new stay, the table missing again
    scene()->addChild(Model_Wing_upgrade::create().get());
    EXPECT_TRUE(takeJsonCalls().empty()) << "entering asks nothing while the switch is closed";
    openWingSwitch(true);
    // This call sends the ask but can't use the answer yet, so the dot stays off.
    EXPECT_FALSE(Model_Wing_upgrade::hasNew());
    EXPECT_EQ(takeJsonCalls(), std::vector<JsonCall>{kAsk}) << "the dot asks once the switch opens";
}

TEST_F(WingModelTest, TheDotShowsOnlyWhereAStageFollowsAndTheCostIsAtHand)
{
    stages(fourStages());
    struct Case {
        // Gold and bound gold are added before the comparison and an exact match is enough: 600 +
        // 400 covers 1000, 500 + 400 does not. The same goes for material, where 2 of 2 will do.
        int level, gold, bindGold, material, needGold;
        bool dot;
        const char* why;
    } cases[] = {
        {19, 600, 400, 2, 1000, true, "top of stage 2, gold and bound gold together cover it"},
        {12, 5000, 0, 9, 1000, true, "inside stage 2"},
        {19, 500, 400, 2, 1000, false, "gold short"},
        {19, 5000, 0, 1, 1000, false, "material short"},
        {35, 5000, 0, 9, 1000, false, "the last stage never shows the dot"},
        {40, 5000, 0, 9, 1000, false, "fully grown"},
        {45, 5000, 0, 9, 1000, false, "above the last stage: no stage"},
    };
    for (const Case& c : cases) {
        wearWing(c.level, c.needGold, 2);
        player()->setGoldNum(c.gold);
        player()->setBindGoldNum(c.bindGold);
        holdMaterial(c.material);
        EXPECT_EQ(Model_Wing_upgrade::hasNew(), c.dot) << c.why;
    }
    player()->setEquip(tolv::EquipPos::EQUIPPOS_WING, nullptr);
    EXPECT_FALSE(Model_Wing_upgrade::hasNew()) << "no wing";
    EXPECT_TRUE(takeJsonCalls().empty()) << "the table is known";
}

TEST_F(WingModelTest, ProgressIsTheRealLevelAgainstTheLastStageMaximum)
{
    wearWing(45);
    // A table without rows still counts as arrived, so the real level is reported. The maximum
    // falls back to 40, and the level is not cut down to it.
    stages(json::array());
    HelperProgress p = Model_Wing_upgrade::getUpgradeLoadingData();
    EXPECT_EQ(p.current, 45) << "an empty table is present";
    EXPECT_EQ(p.max, 40);
    stages(json::array({{{"StrengthLvMin", 0}, {"StrengthLvMax", 50}}}));
    p = Model_Wing_upgrade::getUpgradeLoadingData();
    EXPECT_EQ(p.current, 45);
    EXPECT_EQ(p.max, 50);
    player()->setEquip(tolv::EquipPos::EQUIPPOS_WING, nullptr);
    EXPECT_EQ(Model_Wing_upgrade::getUpgradeLoadingData().current, 0);
}

TEST_F(WingModelTest, OnlyANonEmptyListOfTheWingStageReplyReplacesTheTable)
{
    reply(ModuleID::MODULE_ID_WING, 1, "");
    EXPECT_EQ(Model_Wing_upgrade::stageTable(), nullptr) << "an empty text leaves a missing table missing";
    reply(ModuleID::MODULE_ID_WING, 2, fourStages());
    EXPECT_EQ(Model_Wing_upgrade::stageTable(), nullptr) << "another function";
    stages(fourStages());
    ASSERT_NE(Model_Wing_upgrade::stageTable(), nullptr);
    // Neither an object nor unreadable text may wipe out the four rows already held, or one bad
    // reply would take the stages away.
    reply(ModuleID::MODULE_ID_WING, 1, json{{"ShowIcon", 1}});
    reply(ModuleID::MODULE_ID_WING, 1, "not json");
    ASSERT_NE(Model_Wing_upgrade::stageTable(), nullptr);
    EXPECT_EQ(Model_Wing_upgrade::stageTable()->size(), 4u) << "a reply that is no list is skipped";
    auto* model = Model_Wing_upgrade::getInstance();
    ASSERT_NE(model, nullptr);
    // Asking directly passes the same check for a known table, so no call goes out.
    model->postMsg_queryInfo();
    EXPECT_TRUE(takeJsonCalls().empty()) << "a non-empty table is not asked for again";
}

} // namespace
