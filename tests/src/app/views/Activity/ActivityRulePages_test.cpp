// The description and entry styles: rule page, floor bosses with their countdowns
// and drops, the go and enter buttons, the single boss's price and tries.
#include "ActivityFixture.h"
#include "engine/ui/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "programs/Taps.h"

namespace activitytest {
namespace {

namespace MAF = MODULE_ACTIVITY_FUNCTION;
using nlohmann::json;
using namespace ModuleID;

// Each test opens the centre on a single group and checks the page built from two sources: the
// base config, taken from the cache, and the change record, which arrives as a reply. openOn()
// runs these steps in the order they need and returns the page's panel. The tests then read nodes
// by name, tap buttons and compare the requests sent, which start from an empty record. A later
// change reply updates the same panel, but nodes inside it are looked up afresh.
class RulePages : public ActivityTest {
protected:
    // The list and the base are cached before open() so that the page has its base when the change
    // reply comes. The final requests() drops the opening traffic, which leaves only what a test's
    // own taps send. The result can be null, so callers assert on it before use.
    engine::Node* openOn(int moduleID, const json& base, int changeFunc, const json& change)
    {
        g_gameConfCache["activityInfo_panel"] = groups({moduleID});
        g_gameConfCache[ActivityInfoView::baseKey(moduleID)] = base;
        open();
        reply(moduleID, changeFunc, change);
        requests();
        return centre->activityPanel(moduleID);
    }
    // Floors are numbered from 1 and all get the same lefttime in seconds. The default of 100
    // keeps them from running out in tests that do not watch the countdown.
    static json floors(int n, long long lefttime = 100)
    {
        json list = json::array();
        for (int i = 1; i <= n; ++i) list.push_back({{"idx", i}, {"lefttime", lefttime}});
        return list;
    }
    // A list holding one item. The floor bosses take an array of such lists, one for each floor,
    // while the single boss and the treasure raid take one list directly.
    static json prize() { return json::array({{{"ItemID", 406}, {"QualityLv", 2}}}); }
    std::string labelText(engine::Node* root, const std::string& name)
    {
        auto* label = dynamic_cast<engine::ui::Label*>(engine::seekChild(root, name));
        return label ? label->getString() : "<none>";
    }
};

TEST_F(RulePages, FloorBossesStandInTwoColumnsAndCountDownToRefreshed)
{
    // Two prize lists against five floors: floors 1 and 2 get a drop button, floor 3 gets none.
    const json base = {{"RuleInfo", "规则"}, {"PrizeList", json::array({prize(), prize()})}};
    engine::Node* panel = openOn(MODULE_ID_ACTIVITY_SIXLEVEL, base, MAF::SEND_CHANGEINFO,
                                 {{"CanGoTo", 1}, {"bossinfos", floors(5)}});
    ASSERT_NE(panel, nullptr);
    engine::Node* ext = engine::seekChild(panel, "panel_ext");
    ASSERT_NE(ext, nullptr);
    engine::ui::ScrollView* list = nullptr;
    // The scroll view is found by its type among the direct children; if there were several, the
    // last would be taken.
    for (const auto& child : ext->getChildren())
        if (auto* view = dynamic_cast<engine::ui::ScrollView*>(child.get())) list = view;
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, std::max(100.f, list->getContentSize().height));
    engine::Node* fifth = engine::seekChild(list, "lab_bossTime_5");
    engine::Node* first = engine::seekChild(list, "lab_bossTime_1");
    // Five bosses in two columns fill three rows: 1 and 2, 3 and 4, then 5 alone. Y grows upwards,
    // so the first row stands highest at 72 and the last at 0.
    EXPECT_FLOAT_EQ(first->getPositionY(), 72);
    EXPECT_FLOAT_EQ(fifth->getPositionY(), 0);
    EXPECT_LT(fifth->getPositionX(), engine::seekChild(list, "lab_bossTime_4")->getPositionX()) << "left column";
    EXPECT_NE(engine::seekChild(list, "btn_drop_2"), nullptr);
    EXPECT_EQ(engine::seekChild(list, "btn_drop_3"), nullptr) << "no drops listed for it";
    EXPECT_TRUE(engine::seekChild<engine::ui::Widget>(panel, "btn_submit")->isEnabled());

    tour::tapNode(engine::seekChild(list, "btn_drop_1"));
    auto* drops = engine::seekChild<engine::ui::ListView>(engine::seekChild(centre, "dlg"), "ListView_RewardItems");
    ASSERT_NE(drops, nullptr);
    EXPECT_EQ(drops->getItems().size(), 1u);
    tour::tapNode(engine::seekChild(centre, "btn_close"));
    // The closed dialog is looked for only after a frame has run.
    advanceFrames(1);
    EXPECT_EQ(engine::seekChild(centre, "btn_close"), nullptr);

    // The second change replaces five floors by one with 3 seconds left, and CanGoTo 0 must also
    // disable the button that was enabled above.
    reply(MODULE_ID_ACTIVITY_SIXLEVEL, MAF::SEND_CHANGEINFO, {{"CanGoTo", 0}, {"bossinfos", floors(1, 3)}});
    // Looked up after the reply and still read after the countdown, so the ticks must change the
    // label's text without replacing the label.
    engine::Node* only = engine::seekChild(panel, "lab_bossTime_1");
    // The first sample is taken before any tick. Three ticks then give 2, 1 and the refreshed
    // text, so 00:00:00 is never shown.
    std::vector<std::string> shown{labelText(panel, "lab_bossTime_1")};
    for (int s = 0; s < 3; ++s) {
        advanceSeconds(1);
        shown.push_back(labelText(panel, "lab_bossTime_1"));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"00:00:03后刷新", "00:00:02后刷新", "00:00:01后刷新", "已刷新！"}));
    EXPECT_FLOAT_EQ(only->getPositionY(), 0) << "one row at the bottom";
    EXPECT_FALSE(engine::seekChild<engine::ui::Widget>(panel, "btn_submit")->isEnabled());
}

TEST_F(RulePages, TheCastleTreasureHasNoBossListAndItsGoButtonClosesTheCentre)
{
    // The change record carries bossinfos just as for the floor bosses, so the missing panel_ext
    // comes from the module and not from absent data.
    engine::Node* panel = openOn(MODULE_ID_ACTIVITY_CASTLE_DUOBAO, {{"RuleInfo", "规则"}},
                                 CASTLE_DUOBAO_FUNCID::FUNC_ID_SEND_CHANGEINFO, {{"CanGoTo", 1}, {"bossinfos", floors(2)}});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(engine::seekChild(panel, "panel_ext"), nullptr);
    tour::tapNode(engine::seekChild(panel, "btn_submit"));
    // The change record uses the module's own function id, but the go request uses the shared
    // FUNC_ID_GOTO.
    EXPECT_EQ(requests(), (std::vector<Request>{{MODULE_ID_ACTIVITY_CASTLE_DUOBAO, MAF::FUNC_ID_GOTO}}));
    EXPECT_FALSE(isOpen());
}

TEST_F(RulePages, TheSingleBossShowsItsPriceAgainstTheIngotsAndItsTries)
{
    // 40 ingots against a price of 50 make the price red. They are set before opening, so the page
    // is first drawn with them.
    player()->setYBNum(40);
    engine::Node* panel = openOn(MODULE_ID_ACTIVITY_SINGLEBOSS, {{"RuleInfo", "规则"}, {"NeedYB", 50}, {"PrizeList", prize()}},
                                 SINGLE_BOSS_FUNCID::FUNC_ID_SEND_CHANGEINFO, {{"Status", 1}, {"LeftTimes", 0}});
    ASSERT_NE(panel, nullptr);
    auto colour = [&](const char* name) { return engine::seekChild<engine::ui::Text>(panel, name)->getTextColor(); };
    EXPECT_EQ(textOf(panel, "txt_consume"), "50");
    EXPECT_EQ(colour("txt_consume"), engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(colour("txt_cur_count"), engine::Color4B(255, 0, 0, 255));
    // The change record has no MaxTimes, and the page falls back to 3.
    EXPECT_EQ(textOf(panel, "txt_all_count"), "3") << "MaxTimes missing";
    // The price is out of reach and LeftTimes is 0, but Status 1 still enables the button.
    EXPECT_TRUE(engine::seekChild<engine::ui::Widget>(panel, "btn_submit")->isEnabled()) << "Status alone decides";
    EXPECT_EQ(engine::seekChild<engine::ui::ListView>(panel, "list_items")->getItems().size(), 1u);
    tour::tapNode(engine::seekChild(panel, "btn_submit"));
    EXPECT_EQ(requests(),
              (std::vector<Request>{{MODULE_ID_ACTIVITY_SINGLEBOSS, SINGLE_BOSS_FUNCID::FUNC_ID_ENTER_ACTIVITY}}));
    // No reply is fed in between: the centre closes on the tap itself.
    EXPECT_FALSE(isOpen());
}

TEST_F(RulePages, TheTreasureRaidHidesPriceAndTriesAndFollowsItsStatus)
{
    engine::Node* panel = openOn(MODULE_ID_ACTIVITY_DUOBAOQIBING, {{"RuleInfo", "规则"}, {"PrizeList", prize()}},
                                 DBQB_FUNCID::FUNC_ID_SEND_CHANGEINFO, {{"Status", 0}});
    ASSERT_NE(panel, nullptr);
    // The nodes still exist on this page and are only hidden, so a lookup by name finds them.
    EXPECT_FALSE(engine::seekChild(panel, "img_gold")->isVisible());
    EXPECT_FALSE(engine::seekChild(panel, "txt_count")->isVisible());
    EXPECT_FALSE(engine::seekChild<engine::ui::Widget>(panel, "btn_submit")->isEnabled());
}

} // namespace
} // namespace activitytest
