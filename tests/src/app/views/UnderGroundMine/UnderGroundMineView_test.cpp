// The underground mine's entry against a recording game server: the base configuration
// asked once a stay and drawn from the cache after, rewards right to left with the title
// kept at its gap, the count line, and the enter button closing the panel.
#include "../GrowthTabsFixture.h"
#include "src/app/views/UnderGroundMine/UnderGroundMineView.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using nlohmann::json;
namespace F = UNDERGROUND_MINE_FUNCID;

class UnderGroundMineTest : public mainscenetest::GrowthTabsTest {
protected:
    static constexpr int kModule = ModuleID::MODULE_ID_UNDERGROUND_MINE;
    // Opens the panel as a script would, through the panel router, and gives null when it has not
    // appeared two frames later.
    UnderGroundMineView* open()
    {
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::UnderGroundMinePanel}});
        advanceFrames(2);
        return find<UnderGroundMineView>("UnderGroundMineView");
    }
    // Reward cells are copies placed beside the model cell, so they are sought among its siblings
    // by name; the model bears another name and is not counted.
    std::vector<Node*> cells(Node* view)
    {
        std::vector<Node*> out;
        Node* model = find("Panel_ItemInfo1", view);
        for (auto& c : model->getParent()->getChildren())
            if (c->getName() == "Panel_ItemInfo_copy") out.push_back(c.get());
        return out;
    }
    // Ids become objects: [406] turns into [{"itemid": 406}]. A value that is not an array goes in
    // unchanged, so a malformed Reward can be sent too.
    static json base(const json& rewards)
    {
        json list = json::array();
        if (rewards.is_array())
            for (const json& id : rewards) list.push_back({{"itemid", id}});
        return {{"RuleInfo", "规则<br/>第二行"}, {"Reward", rewards.is_array() ? list : rewards}};
    }
};

TEST_F(UnderGroundMineTest, RewardsRunRightToLeftAndTheTitleKeepsItsGap)
{
    // Each configuration replaces the one before it on the same panel: an item the table
    // lacks (99999) still takes its place, a long list is cut, a non-list gives no rewards.
    struct Case {
        json rewards;
        std::size_t cells;
    };
    const std::vector<Case> cases = {
        {json::array({406, 4001, 99999}), 3},
        {json::array({406}), 1},
        {json::array({406, 1001}), 2},
        {json(std::vector<int>(30, 406)), UnderGroundMineView::kMaxRewards},
        {"none", 0},
        {json::array(), 0},
    };
    playIn();
    UnderGroundMineView* view = open();
    ASSERT_NE(view, nullptr);
    Node* model = find("Panel_ItemInfo1", view);
    Node* title = find("Sprite_RewardTitle", view);
    // Measured before the first configuration moves anything; the expected positions below are
    // derived from these values.
    const float x = model->getPositionX(), y = model->getPositionY(), gap = x - title->getPositionX();
    ASSERT_GT(gap, 0);
    // Shorter lists follow longer ones on the same panel, so cells left over from the previous
    // case would show up in the count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewards.dump());
        jsonReply(kModule, F::FUNC_ID_SEND_BASECONFIG, base(c.rewards));
        advanceFrames(1);
        auto placed = cells(view);
        ASSERT_EQ(placed.size(), c.cells);
        // Cells step 80 to the left: with x = 500, three stand at 500, 420 and 340, and the title
        // at 340 less the gap. With no cells the title goes to 0.
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_FLOAT_EQ(placed[i]->getPositionX(), x - 80.f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(placed[i]->getPositionY(), y);
            EXPECT_TRUE(placed[i]->isVisible());
        }
        EXPECT_FLOAT_EQ(title->getPositionX(), c.cells ? x - 80.f * static_cast<float>(c.cells - 1) - gap : 0);
        EXPECT_FALSE(model->isVisible());
        // Still one child after several replies: the new rule text takes the place of the old one
        // instead of joining it.
        EXPECT_EQ(find("Panel_RuleDesc", view)->getChildrenCount(), 1u);
    }
}

TEST_F(UnderGroundMineTest, TheConfigurationIsAskedOnceAStayAndTheCountEveryOpening)
{
    playIn();
    UnderGroundMineView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{F::FUNC_ID_SEND_BASECONFIG, F::FUNC_ID_SEND_CHANGEINFO}));
    // This reply fills the cache. It has to arrive before the panel closes, since the reopened
    // panel is expected to send no second request for it.
    jsonReply(kModule, F::FUNC_ID_SEND_BASECONFIG, base(json::array({406, 4001, 1001})));
    // The line is built as TipInfo followed by LeftTimes, a slash and TotalTimes.
    jsonReply(kModule, F::FUNC_ID_SEND_CHANGEINFO, {{"TipInfo", "剩余次数："}, {"LeftTimes", 2}, {"TotalTimes", 5}});
    advanceFrames(1);
    EXPECT_EQ(textOf(view, "Text_MineCountInfo"), "剩余次数：2/5");

    tap(find("Button_Close", view));
    advanceFrames(1);
    ASSERT_EQ(find("UnderGroundMineView"), nullptr);
    // This is a new panel; the earlier pointer must not be used once the first one has closed.
    view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{F::FUNC_ID_SEND_CHANGEINFO}))
        << "the rules and rewards come from the cache";
    EXPECT_EQ(cells(view).size(), 3u);
    EXPECT_EQ(find("Panel_RuleDesc", view)->getChildrenCount(), 1u);
    tap(find("Button_Enter", view));
    advanceFrames(1);
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{F::FUNC_ID_ENTER_UNDERGROUND}));
    EXPECT_EQ(find("UnderGroundMineView"), nullptr) << "closed whatever the server answers";
}

} // namespace
