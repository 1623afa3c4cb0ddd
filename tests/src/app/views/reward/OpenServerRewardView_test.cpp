// The opening-days panel against a recording game server: the day an opening selects,
// the progress colours, the scroll to the first claimable task, the cached day shown
// before any reply, day taps, and the go and claim requests.
#include "../GrowthTabsFixture.h"
#include "engine/ui/ListView.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/common/RewardSlot.h"
#include "src/app/views/reward/OpenServerRewardView.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using nlohmann::json;
using View = OpenServerRewardView;

// An opening day counts only if curopenday holds a positive integer. A missing key, a null cache,
// the string "3", zero and a negative value all fall back to day 1, so a view opened before any
// reply still has a valid day.
TEST(OpenServerRewardView, TheOpeningSelectsTheCachedOpeningDayElseTheFirst)
{
    const struct {
        json cached;
        int day;
    } cases[] = {
        {json{{"curopenday", 3}}, 3}, {json::object(), 1}, {json(), 1}, {json{{"curopenday", "3"}}, 1},
        {json{{"curopenday", 0}}, 1}, {json{{"curopenday", -2}}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(View::openingDay(c.cached), c.day) << c.cached.dump();
}

// A target of 0 gives no progress at all, so the caller has nothing to draw. The current value is
// not capped at the target: 12 of 10 reads "12/10". Equality already counts as reached, which is
// why 10 of 10 is green while 5 of 10 is red.
TEST(OpenServerRewardView, ProgressIsRedBelowTheTargetGreenFromItAndHiddenWithoutOne)
{
    const engine::Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255};
    EXPECT_FALSE(View::progressOf(5, 0).has_value());
    const struct {
        long long current, target;
        const char* text;
        engine::Color4B colour;
    } cases[] = {{5, 10, "5/10", red}, {10, 10, "10/10", green}, {12, 10, "12/10", green}, {0, 1, "0/1", red}};
    for (const auto& c : cases) {
        const auto p = View::progressOf(c.current, c.target);
        ASSERT_TRUE(p.has_value()) << c.text;
        EXPECT_EQ(p->text, c.text);
        EXPECT_EQ(p->colour, c.colour) << c.text;
    }
}

// The offset starts from the top value of -300 and rises by one row height of 110 for each row
// past the second. A first argument of 3 out of 6 gives -190 and 4 gives -80. Up to 2 the list
// stays where it is, told by an empty result rather than by an offset. Near the end of the list
// the result is 0: 5 of 6 gives 0, and so does 3 of 3, although 3 of 6 does not.
TEST(OpenServerRewardView, TheListScrollsToTheFirstClaimableRow)
{
    const float top = -300;
    const struct {
        int p, n;
        std::optional<float> y;
    } cases[] = {
        {0, 6, std::nullopt}, {1, 6, std::nullopt}, {2, 6, std::nullopt}, {3, 6, top + 110},
        {4, 6, top + 220},    {5, 6, 0.f},          {6, 6, 0.f},          {3, 3, 0.f},
    };
    for (const auto& c : cases) EXPECT_EQ(rewardListScrollY(c.p, c.n, top, 110), c.y) << c.p << " of " << c.n;
}

// The num values run from 1 to n, so awards of one task differ from each other even though they
// share an id.
json awards(int n)
{
    json list = json::array();
    for (int k = 0; k < n; ++k) list.push_back({{"id", 406}, {"num", k + 1}});
    return list;
}
// The three tasks are picked for their edges: the first has a target of 0 and a single award, the
// second has a target of 10 and more awards than a row shows, the third is an ordinary one. The
// tests address them as rows 0, 1 and 2, so their order matters.
json base(int day)
{
    return {{"openday", day},
            {"showid", 2014},
            {"showtype", 1},
            {"detail", json::array({{{"desp", "登录游戏"}, {"maxvalue", 0}, {"award", awards(1)}},
                                    {{"desp", "击杀怪物"}, {"maxvalue", 10}, {"award", awards(8)}},
                                    {{"desp", "使用物品"}, {"maxvalue", 10}, {"award", awards(2)}}})}};
}
// openday names the day the record belongs to, while curopenday is the day an opening selects.
// They are separate arguments so that a test can send a record for a day other than the one on
// screen.
json change(int day, int curopenday, json detail, int havegift = 1)
{
    return {{"openday", day}, {"curopenday", curopenday}, {"havegift", havegift}, {"detail", detail}};
}
// The base record carries no task ids, so an entry belongs to the row at the same place in the
// detail array, and its id is what the row's requests send back.
json entry(int id, int flag, int value) { return {{"id", id}, {"btnflag", flag}, {"curvalue", value}}; }

class OpenServerTest : public mainscenetest::GrowthTabsTest {
protected:
    static constexpr int kModule = ModuleID::MODULE_ID_ACTIVITY_OPENSERVER;
    // The panel is looked up by name two frames after the message, and the result can be null, so
    // callers assert on it before use.
    View* open()
    {
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::OpenServerPanel}});
        advanceFrames(2);
        return find<View>("OpenServerRewardView");
    }
    // One frame runs after the reply, so checks that follow see the view as redrawn.
    void reply(int func, const json& data)
    {
        jsonReply(kModule, func, data);
        advanceFrames(1);
    }
    // Reading the requests also empties the record. A bare call therefore discards what came
    // before, and the next comparison covers just the steps in between.
    std::vector<std::pair<long long, json>> sent() { return sentRequests(kModule); }
    // Null stands for a missing list as well as for a row that has not been drawn, which lets the
    // tests check for an empty list by asking for row 0.
    Node* row(View* view, int k)
    {
        auto* list = find<engine::ui::ListView>("ListView_1", view);
        return list ? list->getItem(k) : nullptr;
    }
};

TEST_F(OpenServerTest, TheCachedDayShowsBeforeAnyReplyAndAChangeDrawsProgressAndButtons)
{
    playIn();
    // Both replies arrive before the panel exists. They fill the cache that the opening reads: the
    // change record supplies curopenday 3 and the base record supplies that day's tasks.
    reply(REWARD_FUNCTION_ID::Require_BaseConfig, base(3));
    reply(REWARD_FUNCTION_ID::Return_ChangeData, change(3, 3, json::array()));
    sent();
    View* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->selectedDay(), 3);
    ASSERT_NE(row(view, 2), nullptr) << "day 3's tasks from the cache";
    EXPECT_EQ(textOf(row(view, 1), "reward_name"), "击杀怪物");
    // With day 3's base record already cached, the opening asks for the day list and that day's
    // changes but does not ask for the base record again.
    EXPECT_EQ(sent(), (std::vector<std::pair<long long, json>>{{View::kDayListFunc, nullptr},
                                                               {REWARD_FUNCTION_ID::Return_ChangeData, {{"openday", 3}}}}));
    // Eight awards: the first six shown.
    EXPECT_TRUE(find("node_6", row(view, 1))->isVisible());
    EXPECT_GT(find("node_6", row(view, 1))->getChildrenCount(), 0u);
    // The first task has one award, so its second node is hidden instead of being left as an empty
    // frame.
    EXPECT_FALSE(find("node_2", row(view, 0))->isVisible());

    // The flags cover the three button states: 2 shows btn_ylq, 0 shows btn_qw and 1 shows btn_lq.
    // The fourth entry, id 99, has no task row to go with and must be ignored without harm.
    reply(REWARD_FUNCTION_ID::Return_ChangeData,
          change(3, 3, json::array({entry(31, 2, 0), entry(32, 0, 5), entry(33, 1, 10), entry(99, 1, 1)})));
    EXPECT_FALSE(find("reward_state", row(view, 0))->isVisible()) << "a target of 0";
    EXPECT_EQ(textOf(row(view, 1), "reward_state"), "5/10");
    EXPECT_EQ(colourOf(row(view, 1), "reward_state"), (engine::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(colourOf(row(view, 2), "reward_state"), (engine::Color4B{0, 255, 0, 255}));
    EXPECT_TRUE(find("btn_ylq", row(view, 0))->isVisible());
    EXPECT_TRUE(find("btn_qw", row(view, 1))->isVisible());
    EXPECT_FALSE(find("btn_lq", row(view, 1))->isVisible());
    EXPECT_TRUE(find("btn_lq", row(view, 2))->isVisible());

    // Both requests carry the selected day and the id from the change entry, so row 1 sends 32 and
    // row 2 sends 33.
    tap(find("btn_qw", row(view, 1)));
    tap(find("btn_lq", row(view, 2)));
    EXPECT_EQ(sent(), (std::vector<std::pair<long long, json>>{
                          {View::kGoFunc, {{"openday", 3}, {"id", 32}}},
                          {REWARD_FUNCTION_ID::Get_Reward, {{"openday", 3}, {"id", 33}}}}));
}

TEST_F(OpenServerTest, DaysComeFromTheListAndATapShowsTheDayOnceItsRecordArrives)
{
    playIn();
    View* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->selectedDay(), 1);
    EXPECT_EQ(sent(), (std::vector<std::pair<long long, json>>{{View::kDayListFunc, nullptr},
                                                               {REWARD_FUNCTION_ID::Require_BaseConfig, nullptr}}));
    // The day list first, as at every opening: the showcase waits for its day's record.
    reply(View::kDayListFunc, json::array({{{"openday", 1}, {"flag", 0}}, {{"openday", 2}, {"flag", 1}},
                                           {{"openday", 3}, {"flag", 0}}}));
    EXPECT_FALSE(find("reward_weapon", view)->isVisible());
    // The record for day 2 gets a different showtype, so drawing it by mistake would reveal
    // reward_hero while day 1 is selected.
    json hero = base(2);
    hero["showtype"] = 3;
    reply(REWARD_FUNCTION_ID::Require_BaseConfig, hero);
    EXPECT_EQ(row(view, 0), nullptr) << "another day's record is only remembered";
    EXPECT_FALSE(find("reward_hero", view)->isVisible());
    reply(REWARD_FUNCTION_ID::Require_BaseConfig, base(1));
    EXPECT_NE(row(view, 0), nullptr);
    sent();

    EXPECT_EQ(textOf(find("day_3", view), "Text_ActivityBossName"), "第三天");
    EXPECT_TRUE(find("Image_2", find("day_1", view))->isVisible());
    EXPECT_FALSE(find("img_hasNew", find("day_1", view))->isVisible());
    EXPECT_TRUE(find("img_hasNew", find("day_2", view))->isVisible());
    EXPECT_TRUE(find("reward_weapon", view)->isVisible()) << "day 1's showcase";

    tap(find("day_1", view));
    EXPECT_TRUE(sent().empty()) << "the selected day";
    tap(find("day_3", view));
    // Day 3 has no cached record, so the tap has to ask for one. The selection and its mark move
    // at once, and the list stays empty until the record arrives, so tasks of day 1 are never
    // shown under day 3.
    EXPECT_EQ(sent(), (std::vector<std::pair<long long, json>>{{REWARD_FUNCTION_ID::Require_BaseConfig, nullptr}}));
    EXPECT_EQ(view->selectedDay(), 3);
    EXPECT_FALSE(find("Image_2", find("day_1", view))->isVisible());
    EXPECT_EQ(row(view, 0), nullptr);
    reply(REWARD_FUNCTION_ID::Require_BaseConfig, base(3));
    EXPECT_NE(row(view, 0), nullptr);
    EXPECT_TRUE(find("reward_weapon", view)->isVisible()) << "a day tap leaves the showcase";

    // Another day's change record changes nothing; the day's own moves its red dot.
    reply(REWARD_FUNCTION_ID::Return_ChangeData, change(2, 1, json::array({entry(1, 1, 1)})));
    // The record sent was for day 2 with flag 1 on its first entry. Applied to the day on screen,
    // it would have shown btn_lq in row 0.
    EXPECT_FALSE(find("btn_lq", row(view, 0))->isVisible());
    EXPECT_FALSE(find("img_hasNew", find("day_3", view))->isVisible());
    // The detail is empty here, so havegift alone has to switch the dot on.
    reply(REWARD_FUNCTION_ID::Return_ChangeData, change(3, 1, json::array(), 1));
    EXPECT_TRUE(find("img_hasNew", find("day_3", view))->isVisible());

    // Closing has two stages: the view is hidden in the same step as the tap, and it has left the
    // tree by the time a few frames have run.
    tap(find("Button_1", view));
    EXPECT_FALSE(view->isVisible()) << "hidden at once";
    advanceFrames(3);
    EXPECT_EQ(find("OpenServerRewardView"), nullptr);
}

} // namespace
