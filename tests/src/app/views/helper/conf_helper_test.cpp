/*
 * Checks the conf_helper table and the functions behind it: entry counts and fields, walk targets
 * by level, progress numbers and the panel requests that go actions post. The functions take the
 * player from a singleton, so tests first set its level or feed it server messages, and several
 * destroy it to see the result without a player. runGo listens on the router's local message while
 * an action runs and returns what was posted.
 */
#include "../../GameServerFixture.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/conf/conf_helper.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Widget_Common.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

using nlohmann::json;

class HelperCatalogueTest : public apptest::GameServerFixture {
protected:
    void TearDown() override
    {
        MainPlayerModelEx::destroyInstance();
        GameServerFixture::TearDown();
    }
    // The functions under test have no level parameter and read it from the player model, so this
    // must come before the call being checked.
    void setLevel(int level) { tolv::MainPlayerModel::getInstance()->setLevel(level); }

    // What the entry's go action posted to the panel router.
    std::vector<json> runGo(const HelperEntry& entry)
    {
        // The listener fills this vector by reference, so it has to be removed before the function
        // returns. Collecting this way relies on messages being delivered while goto_ runs; an
        // empty result means that no panel was requested.
        std::vector<json> posted;
        // The probe identifies the listener: the same pointer is passed when adding and when
        // removing it.
        auto probe = engine::makeRef<apptest::Probe>();
        auto* center = tolv::MsgCenter::getInstance();
        center->addLocalMsgListener(
            LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, probe.get(),
            [&](int id, tolv::MsgObject* msg) { posted.push_back(recvScriptMsg(id, msg)); });
        entry.goto_();
        center->removeLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, probe.get());
        return posted;
    }
};

TEST_F(HelperCatalogueTest, SixCategoriesOfFortyEightEntriesWithProgressOnlyInTheFirst)
{
    ASSERT_EQ(conf_helper.size(), 6u);
    const std::vector<std::string> names = {"我要变强", "我要经验", "我要装备",
                                            "我要元宝", "我要金币", "我要材料"};
    // The sizes add up to the 48 entries: 10 + 6 + 7 + 6 + 9 + 10.
    const std::vector<std::size_t> sizes = {10, 6, 7, 6, 9, 10};
    for (std::size_t c = 0; c < conf_helper.size(); ++c) {
        EXPECT_EQ(conf_helper[c].name, names[c]);
        ASSERT_EQ(conf_helper[c].itemlist.size(), sizes[c]) << names[c];
        for (const HelperEntry& e : conf_helper[c].itemlist) {
            // Comparing two booleans with != is an exclusive or: an entry has either a progress
            // function or a star count, and neither both nor none.
            EXPECT_NE(e.loadingData != nullptr, e.starcount.has_value())
                << e.name << ": exactly one of the two";
            EXPECT_EQ(e.loadingData != nullptr, c == 0) << e.name;
            // Item ids belong to the last category alone, index 5.
            EXPECT_EQ(e.id.has_value(), c == 5) << e.name;
            EXPECT_TRUE(e.isplist);
            EXPECT_TRUE(e.goto_);
        }
    }
    const HelperEntry& idle = conf_helper[1].itemlist[5];
    EXPECT_EQ(idle.name, "挂机");
    EXPECT_FALSE(idle.needlv);
    EXPECT_EQ(idle.starcount, 2);
    EXPECT_EQ(conf_helper[5].itemlist[9].id, CommonItemID::CI_ID_QIANGZHEZHIXUE);
}

TEST_F(HelperCatalogueTest, WalkTargetsFollowTheLevelBands)
{
    struct Case {
        const char* kind;
        int level;
        HelperTarget target;
    };
    // The levels sit on the edges of the bands: 24 and 25 give different targets, 100 still has
    // one and 101 has none. A level outside the bands, or an unknown kind, gives the zero target
    // with an empty name.
    const Case cases[] = {
        {"monsterInfo", 24, {50009, 29, 20, "僵尸"}},
        {"monsterInfo", 25, {50006, 13, 14, "黑鬃猪"}},
        {"monsterInfo", 47, {50019, 23, 20, "蛮牛战士"}},
        {"monsterInfo", 100, {50019, 23, 20, "蛮牛战士"}},
        {"monsterInfo", 101, {0, 0, 0, ""}},
        {"npcInfo", 1, {50008, 56, 28, "告示官"}},
        {"npcInfo", 100, {50008, 56, 28, "告示官"}},
        {"npcInfo", 0, {0, 0, 0, ""}},
        {"elseInfo", 30, {0, 0, 0, ""}},
    };
    for (const Case& c : cases) {
        setLevel(c.level);
        EXPECT_EQ(returnTargetPoint(c.kind), c.target) << c.kind << " at " << c.level;
    }
    // npcInfo had a target at levels 1 and 100, so the empty result here comes from the missing
    // player.
    tolv::MainPlayerModel::destroyInstance();
    EXPECT_EQ(returnTargetPoint("npcInfo"), (HelperTarget{0, 0, 0, ""}));
}

TEST_F(HelperCatalogueTest, TitleProgressCountsHeldTitlesAgainstAFixedEight)
{
    // With no titles held the maximum is already 8, so it does not depend on the title config.
    EXPECT_EQ(returnTitleActivationLoadingData().current, 0);
    EXPECT_EQ(returnTitleActivationLoadingData().max, 8);

    // The model is created first so that it exists when the messages below arrive.
    MainPlayerModelEx::getInstance();
    // Two malformed rows, one without an id and one whose id is a string. Neither may add to the
    // count or stop the reading of the rows after them.
    json config = json::array({json{{"desc", "no id"}}, json{{"id", "1"}}});
    for (int id = 1; id <= 10; ++id) {
        config.push_back({{"id", id}});
        // Title 4 is configured but not held, so ten numbered rows give a count of 9.
        if (id != 4) {
            auto added = tolv::SM_TitleAdd::create();
            added->setTitleID(id);
            push(*added);
        }
    }
    // The config arrives after the titles were added, and they still count.
    auto message = tolv::SM_ClientConfig::create();
    message->setType(ClientConfigType::title);
    message->setConfigStr(config.dump());
    push(*message);
    const HelperProgress p = returnTitleActivationLoadingData();
    EXPECT_EQ(p.current, 9); // more than eight: the panel shows a full bar
    EXPECT_EQ(p.max, 8);

    tolv::MainPlayerModel::destroyInstance();
    EXPECT_EQ(returnTitleActivationLoadingData().current, 0);
}

TEST_F(HelperCatalogueTest, ProgressWithoutAPlayerIsEmpty)
{
    tolv::MainPlayerModel::destroyInstance();
    // These four functions share one signature, so a loop can cover them.
    for (HelperLoadingData f : {returnSkillLoadingData, returnHeroLvUpLoadingData,
                                returnHeroSkillUpLoadingData, returnHeroCultivateLoadingData}) {
        const HelperProgress p = f();
        EXPECT_EQ(p.current, 0);
        // The maximum is 0 as well, so code that turns this into a percentage must handle a zero
        // divisor.
        EXPECT_EQ(p.max, 0);
    }
}

TEST_F(HelperCatalogueTest, GoActionsAskTheRouterForTheirPanelAndFrame)
{
    // category and entry are indexes from 0 into conf_helper, unlike the view's categories, which
    // start at 1.
    struct Case {
        int category, entry;
        const char* panel;
        std::optional<int> frame;
    };
    const Case cases[] = {
        {0, 0, "MainPlayerSkillPanel", {}},
        {0, 9, "HeroPanel", {}},
        {1, 2, "ActivityPanel", ModuleID::MODULE_ID_ACTIVITY_CASTLE_DUOBAO},
        {1, 4, "ActivityPanel", ModuleID::MODULE_ID_YANHUO},
        {2, 1, "ActivityPanel", ModuleID::MODULE_ID_ACTIVITY_DXDB},
        {2, 2, "RelatePanel", 6},
        {3, 3, "ArenaPanel", {}},
        {4, 7, "LotteryGoldPanel", {}},
        {4, 8, "ActivityPanel", ModuleID::MODULE_ID_YANHUO},
        {5, 0, "MainPlayerBagPanel", {}},
        {5, 9, "ActivityPanel", ModuleID::MODULE_ID_ACTIVITY_SIXLEVEL},
    };
    for (const Case& c : cases) {
        const HelperEntry& entry = conf_helper[c.category].itemlist[c.entry];
        const auto posted = runGo(entry);
        // The id is looked up by name at run time, so a case whose panel is not in the table
        // expects no message.
        const auto panelID = PanelID::lookup(c.panel);
        if (!panelID) {
            // A panel the router's table does not hold yet opens nothing.
            EXPECT_TRUE(posted.empty()) << entry.name;
            continue;
        }
        json expected = {{"isCloseOtherDlg", true}, {"panelID", *panelID}};
        // Without a frame the message must have no frameID key at all; a null or zero value would
        // fail the comparison.
        if (c.frame) expected["frameID"] = *c.frame;
        // Comparing whole vectors demands exactly one message with exactly these keys.
        EXPECT_EQ(posted, std::vector<json>{expected}) << entry.name;
    }
    // LotteryGoldPanel is in the table in every build.
    EXPECT_EQ(runGo(conf_helper[4].itemlist[7]).size(), 1u);
    // Walks reach no router.
    setLevel(30);
    // Both entries walk instead of opening a panel, so an empty result is the right one here.
    EXPECT_TRUE(runGo(conf_helper[1].itemlist[3]).empty());
    EXPECT_TRUE(runGo(conf_helper[1].itemlist[5]).empty());
}

} // namespace

namespace {

TEST_F(HelperCatalogueTest, HeroLevelsCountAgainstThePlayersLevelOnEveryOpenSlot)
{
    auto cards = tolv::SM_HeroCardsInfo::create();
    std::vector<tolv::HeroCard> list;
    // Each tuple is hero, slot and level. Slot 0 is the resting hero, which gets status 1 where
    // the placed ones get 2.
    for (auto [hero, slot, level] : {std::tuple{1, 1, 20}, std::tuple{2, 2, 10}, std::tuple{3, 0, 40}}) {
        tolv::HeroCard c;
        c.setHeroID(hero);
        c.setStatus(slot ? 2 : 1);
        c.setReadyIdx(slot);
        c.setLevel(level);
        list.push_back(c);
    }
    cards->setCardVec(list);
    // The message is handed straight to the hero manager, without going through the message
    // centre.
    tolv::MainPlayerModel::getInstance()->getHeroManager()->applyNetMessage(cards->kMsgID, cards.get());
    setLevel(45);
    // The two placed heroes give 20 + 10 = 30; with the resting one it would be 70.
    EXPECT_EQ(returnHeroLvUpLoadingData().current, 30); // the resting hero counts nothing
    // Two slots count at this level, each up to the player's own level: 2 * 45 = 90.
    EXPECT_EQ(returnHeroLvUpLoadingData().max, 90);
    EXPECT_EQ(returnHeroCultivateLoadingData().max, 60);
    setLevel(15);
    // At level 15 no slot counts, so both maxima drop to 0 although the same heroes are still
    // there.
    EXPECT_EQ(returnHeroLvUpLoadingData().max, 0);
    EXPECT_EQ(returnHeroCultivateLoadingData().max, 0);
}

} // namespace
