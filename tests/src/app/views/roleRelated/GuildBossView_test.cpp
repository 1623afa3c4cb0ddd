// The guild boss tab against a recording game server: percent texts, the chest grid's
// rows and places, the phases, the ranking button, a chest opened by another member and
// the enter button that closes the panel.
#include "../GrowthTabsFixture.h"
#include "core/game/MainPlayerModel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "src/app/RelateFrameID.h"
#include "src/app/views/roleRelated/GuildBossView.h"
#include "src/app/views/roleRelated/RelatedView.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

TEST(GuildBossTables, PercentsChestRowsAndPlaces)
{
    const struct {
        json percent;
        const char* text;
    } percents[] = {{5, "0.05%"}, {1234, "12.34%"}, {1200, "12%"}, {10000, "100%"}, {0, "0%"}, {"12", ""}};
    // The number is in hundredths of a percent and trailing zeros go: 1234 gives "12.34%", 1200
    // gives "12%". A JSON string is not converted and yields an empty text.
    for (const auto& p : percents) EXPECT_EQ(GuildBossView::percentText(p.percent), p.text) << p.percent.dump();

    EXPECT_EQ(GuildBossView::gridHeight(8, 440), 440) << "eight keep the layout's size";
    // Beyond eight chests the height is 200 for each row of four: nine need three rows, so 600,
    // and thirteen need four, so 800.
    EXPECT_EQ(GuildBossView::gridHeight(9, 440), 600);
    EXPECT_EQ(GuildBossView::gridHeight(13, 440), 800);
    // Columns lie 160 apart starting at 140, and rows go down by 200 from 100 below the top. Chest
    // 9 is two rows down: 600 - 100 - 400 = 100.
    EXPECT_EQ(GuildBossView::chestPlace(9, 600), (engine::Vec2{140, 100})) << "row 3, column 1";
    // Chest 4 closes the first row: 140 + 3 * 160 = 620, and 600 - 100 = 500.
    EXPECT_EQ(GuildBossView::chestPlace(4, 600), (engine::Vec2{620, 500}));
    EXPECT_EQ(GuildBossView::chestPlace(13, 800), (engine::Vec2{140, 100}));
}

// Puts an ordinary guild member into the scene and plays the server's part by hand: sentJson shows
// what the client asked, boss delivers an answer.
class GuildBossTest : public mainscenetest::GrowthTabsTest {
protected:
    void SetUp() override
    {
        GrowthTabsTest::SetUp();
        playIn();
        tolv::MainPlayerModel::getInstance()->setGuildName("青龙会");
        tolv::MainPlayerModel::getInstance()->setPowerLv(GuildOpLimitCode::NORMAL_POWER);
    }
    GuildBossView* open()
    {
        // Reading the recorded requests also clears them, so a later check sees only what the tab
        // itself sends.
        sentJson(ModuleID::MODULE_ID_GUILD_BOSS); // the player model's own requests
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL,
                      {{"panelID", PanelID::RelatePanel}, {"frameID", RelateFrameID::GuildBossID}});
        advanceFrames(2);
        auto* panel = ui ? dynamic_cast<RelatedView*>(ui->getRelatedView()) : nullptr;
        // Null when the panel or the tab did not open, which is why the tests assert on the result
        // first.
        return panel ? dynamic_cast<GuildBossView*>(panel->tabView(RelateFrameID::GuildBossID)) : nullptr;
    }
    void boss(int func, const json& data)
    {
        jsonReply(ModuleID::MODULE_ID_GUILD_BOSS, func, data);
        // Runs a frame so that the effect of the reply can be read as soon as this returns.
        advanceFrames(1);
    }
    static bool labelled(engine::Node* root, const std::string& text)
    {
        // The text has to match in full, and the root itself is tested before its children are
        // searched depth first.
        if (auto* t = dynamic_cast<engine::ui::Text*>(root); t && t->getString() == text) return true;
        for (const auto& child : root->getChildren())
            if (labelled(child.get(), text)) return true;
        return false;
    }
    static json base()
    {
        // Awards are a list of item lists, here one list with one item. Writing json::array keeps
        // these levels as arrays, since nlohmann turns a plain brace list of string-led pairs into
        // an object.
        json stage = {{"name", "魔君"}, {"feature", 1}, {"awards", json::array({json::array({{{"id", 7323}, {"num", 3}}})})}};
        // Two equal stages give two pages. The idx of a box item is what the chest list's itemidx
        // points to.
        return {{"monlist", json::array({stage, stage})}, {"boxitems", json::array({{{"idx", 1}, {"id", 7323}, {"num", 2}}})}};
    }
};

TEST_F(GuildBossTest, PhasesRankingAndAChestOpenedByAnother)
{
    GuildBossView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(sentJson(ModuleID::MODULE_ID_GUILD_BOSS),
              (std::vector<long long>{GUILDBOSS_FUNCID::FUN_BASE_INFO, GUILDBOSS_FUNCID::FUN_CHG_INFO}));
    boss(GUILDBOSS_FUNCID::FUN_MON_INFO, {{"idx", 1}, {"hp", 50}});
    EXPECT_FALSE(view->isBuilt()) << "what comes before the base is ignored";
    boss(GUILDBOSS_FUNCID::FUN_BASE_INFO, base());
    ASSERT_TRUE(view->isBuilt());
    ASSERT_EQ(view->pages()->getPageCount(), 2u);
    EXPECT_EQ(textOf(view->pages()->getPage(1), "Text_6"), "第二关");
    // The state was already requested on opening; once the base has built the pages it is
    // requested again.
    EXPECT_EQ(sentJson(ModuleID::MODULE_ID_GUILD_BOSS), std::vector<long long>{GUILDBOSS_FUNCID::FUN_CHG_INFO});

    // Stages count from 1 and pages from 0, so curmon 2 selects page 1, which is also the last of
    // the two.
    boss(GUILDBOSS_FUNCID::FUN_CHG_INFO, {{"canenter", false}, {"curmon", 2}, {"lefttimes", 2}, {"status", 1}});
    EXPECT_EQ(view->pages()->getCurrentPageIndex(), 1);
    EXPECT_EQ(textOf(view, "text_cs"), "2/3");
    EXPECT_FALSE(find("btn_right", view)->isVisible()) << "the last page";
    EXPECT_TRUE(find("btn_left", view)->isVisible());
    EXPECT_FALSE(find<engine::ui::Widget>("btn_qw", view)->isEnabled());
    // Moving to a stage asks for that stage's boss, so the MON_INFO replies that follow answer a
    // real request.
    EXPECT_EQ(sentJson(ModuleID::MODULE_ID_GUILD_BOSS), std::vector<long long>{GUILDBOSS_FUNCID::FUN_MON_INFO});

    boss(GUILDBOSS_FUNCID::FUN_MON_INFO, {{"idx", 2}, {"hp", 40}, {"sortinfo", json::array()}});
    EXPECT_EQ(textOf(view->pages()->getPage(1), "Text_4"), "40%");
    EXPECT_FALSE(find<engine::ui::Widget>("btn_ck", view)->isEnabled()) << "no ranking, no overlay";
    // Here hp is a whole percentage, 40 shown as "40%" before and 0 meaning killed, whereas the
    // ranking's percent is in hundredths.
    boss(GUILDBOSS_FUNCID::FUN_MON_INFO,
         {{"idx", 2}, {"hp", 0}, {"sortinfo", json::array({{{"name", "甲"}, {"score", 900}, {"percent", 1234}}})}});
    EXPECT_EQ(textOf(view->pages()->getPage(1), "text_des"), "BOSS已击杀");
    tap(find("btn_ck", view));
    advanceFrames(1);
    ASSERT_NE(view->rankingOverlay(), nullptr);
    EXPECT_EQ(textOf(view->rankingOverlay(), "text_percent"), "12.34%");
    boss(GUILDBOSS_FUNCID::FUN_CHG_INFO, {{"curmon", 9}, {"lefttimes", 0}, {"status", 1}});
    EXPECT_EQ(view->pages()->getCurrentPageIndex(), 1) << "a stage outside the pages moves nothing";
    // Drops whatever the last reply triggered, so that the next check can demand exactly one
    // request.
    sentJson(ModuleID::MODULE_ID_GUILD_BOSS);

    // The chest phase: only the grid, no stage query; nine chests make three rows.
    boss(GUILDBOSS_FUNCID::FUN_CHG_INFO, {{"curmon", 2}, {"lefttimes", 0}, {"status", 2}});
    EXPECT_EQ(sentJson(ModuleID::MODULE_ID_GUILD_BOSS), std::vector<long long>{GUILDBOSS_FUNCID::FUN_GET_BOX_INFO});
    EXPECT_FALSE(find("node_1", view)->isVisible());
    json list = json::array();
    // Only chest 1 carries a role name and counts as opened; an empty name means still closed,
    // which leaves eight.
    for (int i = 1; i <= 9; ++i) list.push_back({{"idx", i}, {"itemidx", 1}, {"rolename", i == 1 ? "乙" : ""}});
    boss(GUILDBOSS_FUNCID::FUN_GET_BOX_INFO, list);
    auto* grid = find<engine::ui::ScrollView>("award_scroll", view);
    EXPECT_EQ(grid->getInnerContainerSize().height, 600);
    // A closed chest is recognised by its form: a visible image of non-zero width without
    // children. Opened chests are expected to have children, so anything added to a closed chest's
    // image would upset this count.
    auto closedChests = [&] {
        int n = 0;
        for (const auto& c : grid->getInnerContainer()->getChildren())
            if (c->isVisible() && c->getContentSize().width > 0 && dynamic_cast<engine::ui::ImageView*>(c.get()) &&
                dynamic_cast<engine::ui::ImageView*>(c.get())->getChildrenCount() == 0)
                ++n;
        return n;
    };
    EXPECT_EQ(closedChests(), 8);
    // Only chest 5 is in this message, so the grid has to change that one place and keep the rest:
    // 8 - 1 = 7.
    boss(GUILDBOSS_FUNCID::FUN_UPDATE_BOX, {{"idx", 5}, {"rolename", "丙"}});
    EXPECT_EQ(closedChests(), 7) << "opened by another member without a new list";
    EXPECT_TRUE(labelled(grid, "丙")) << "the opener's name";
}

TEST_F(GuildBossTest, EnteringSendsAndClosesThePanel)
{
    GuildBossView* view = open();
    ASSERT_NE(view, nullptr);
    boss(GUILDBOSS_FUNCID::FUN_BASE_INFO, base());
    boss(GUILDBOSS_FUNCID::FUN_CHG_INFO, {{"canenter", true}, {"curmon", 1}, {"lefttimes", 3}, {"status", 1}});
    // Clears the requests from building the tab, leaving only what the tap sends.
    sentJson(ModuleID::MODULE_ID_GUILD_BOSS);
    tap(find("btn_qw", view));
    advanceFrames(1);
    EXPECT_EQ(sentJson(ModuleID::MODULE_ID_GUILD_BOSS), std::vector<long long>{GUILDBOSS_FUNCID::FUN_ENTER_COPY});
    // The panel is gone from here on, and view must not be used any more.
    EXPECT_EQ(ui->getRelatedView(), nullptr);
}

} // namespace
