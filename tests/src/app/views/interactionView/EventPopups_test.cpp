// The challenge pop-up and the boss prompt as the in-game screen makes them: the rows
// and the claim, urges and their cooldowns across member lists, the countdown's end,
// closing and reopening; the boss prompt's buttons.
#include "../GrowthTabsFixture.h"
#include "engine/ui/Button.h"
#include "src/app/FunctionIDs.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/interactionView/LimitTaskView.h"
#include "src/app/views/interactionView/RandomBossView.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using nlohmann::json;

// Builds one participant with the keys of the server's list. The defaults describe somebody who
// can be urged and is partway through, so a test names only what differs.
json member(const std::string& name, bool finished, bool canCall = true, const std::string& value = "1/5")
{
    return {{"PlayerName", name}, {"IsFinished", finished}, {"ValueShowInfo", value}, {"CanCall", canCall}};
}

class EventPopupsTest : public mainscenetest::GrowthTabsTest {
protected:
    // Replies go in and requests are read back under this one module id.
    static constexpr int kModule = ModuleID::MODULE_ID_COOPERATE_CHALLENGE;

    // Sends the base reply with texts and timings, then the participants, and waits for the slide
    // to end. The cast gives null if no pop-up was made, so callers assert on the result before
    // using it.
    LimitTaskView* startChallenge(long long seconds = 600, int interval = 30, const json& members = json::array())
    {
        jsonReply(kModule, CHALLENGE_FUNCID::SEND_CHALLENGE_BASE,
                  {{"TargetDesc", "击杀怪物5只"},
                   {"PromptInterval", interval},
                   {"LimitSecond", seconds},
                   {"Award", json::array({{{"id", 406}, {"num", 5}}})}});
        jsonReply(kModule, CHALLENGE_FUNCID::SEND_CHALLENGE_INFO, members);
        advanceSeconds(0.4f); // slid in
        return dynamic_cast<LimitTaskView*>(ui->getLimitTaskView());
    }
    // Sends a new list to the open pop-up. The rows are made anew, so a row or button fetched
    // earlier must be looked up again afterwards.
    void members(const json& list)
    {
        jsonReply(kModule, CHALLENGE_FUNCID::SEND_CHALLENGE_INFO, list);
        advanceFrames(1);
    }
    // k counts from 1, in the order of the list that was sent. A k past the last child gives null.
    Node* row(LimitTaskView* view, int k)
    {
        Node* list = engine::seekChild(view, "panel_list");
        return list && static_cast<int>(list->getChildrenCount()) >= k ? list->getChildren()[k - 1].get() : nullptr;
    }
    engine::ui::Button* urgeButton(LimitTaskView* view, int k)
    {
        Node* r = row(view, k);
        return r ? engine::seekChild<engine::ui::Button>(r, "btn_cyx") : nullptr;
    }
    // Reading also empties the record, so a bare call to sent() discards earlier requests before
    // the step being tested.
    std::vector<std::pair<long long, json>> sent() { return sentRequests(kModule); }
};

TEST_F(EventPopupsTest, RowsShowTheSelfAndOthersAndTheClaimWaitsForEveryone)
{
    playIn();
    // 3661 seconds are one hour, one minute and one second, which fills each field of the clock
    // with 01.
    LimitTaskView* view =
        startChallenge(3661, 30, json::array({member("Growth", false), member("路人甲", true, false, "5/5")}));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(textOf(view, "text_goal"), "击杀怪物5只");
    EXPECT_EQ(textOf(view, "text_time"), "01:01:01");
    EXPECT_EQ(textOf(view, "text_num"), "x 5");
    EXPECT_EQ(engine::seekChild(view, "node_pos")->getChildrenCount(), 1u) << "the prize's picture";

    // Growth is the player's own name, so the row shows the word for "me" in its own colour.
    EXPECT_EQ(textOf(row(view, 1), "text_name"), "我");
    EXPECT_EQ(colourOf(row(view, 1), "text_name"), (engine::Color4B{87, 255, 74, 255}));
    EXPECT_FALSE(urgeButton(view, 1)->isVisible()) << "no urging oneself";
    EXPECT_EQ(textOf(row(view, 2), "text_name"), "路人甲");
    EXPECT_TRUE(engine::seekChild(row(view, 2), "text_ydc")->isVisible());
    // The y axis points up, so the first row has the larger y.
    EXPECT_GT(row(view, 1)->getPositionY(), row(view, 2)->getPositionY()) << "rows run from the top down";

    auto* claim = engine::seekChild<engine::ui::Widget>(view, "btn_lq");
    EXPECT_FALSE(claim->isEnabled()) << "one unfinished participant";
    EXPECT_TRUE(claim->isBright()) << "inert, but it looks as usual";
    // The claim follows the newest list: with both participants finished the same button becomes
    // enabled.
    members(json::array({member("Growth", true), member("路人甲", true)}));
    EXPECT_TRUE(claim->isEnabled());
    sent();
    tap(claim);
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(EventPopupsTest, AnUrgeCoolsDownAndANewListResumesOrDropsTheCooldown)
{
    playIn();
    LimitTaskView* view = startChallenge(600, 30, json::array({member("Growth", false), member("Ally", false)}));
    ASSERT_NE(view, nullptr);
    sent();
    tap(urgeButton(view, 2));
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].first, CHALLENGE_FUNCID::REQ_SEND_URGING);
    EXPECT_EQ(requests[0].second, (json{{"name", "Ally"}}));
    // The label starts at the PromptInterval of the base reply, 30 here.
    EXPECT_EQ(urgeButton(view, 2)->getTitleText(), "30s");
    EXPECT_FALSE(urgeButton(view, 2)->isEnabled());

    // Slightly more than five seconds, so that the fifth one-second step has surely passed: 30 - 5
    // = 25.
    advanceSeconds(5.01f);
    EXPECT_EQ(view->getUrgeCooldown("Ally"), 25);
    // The new list brings a new button, so the remaining time has to be kept by player name and
    // not on the button.
    members(json::array({member("Growth", false), member("Ally", false)}));
    EXPECT_EQ(urgeButton(view, 2)->getTitleText(), "25s") << "resumed on the new row";
    EXPECT_FALSE(urgeButton(view, 2)->isEnabled());
    advanceSeconds(25.f);
    EXPECT_EQ(urgeButton(view, 2)->getTitleText(), LimitTaskView::kUrgeTitle);
    EXPECT_TRUE(urgeButton(view, 2)->isEnabled());

    // A cooldown of a minute or more does not survive a new list.
    jsonReply(kModule, CHALLENGE_FUNCID::SEND_CHALLENGE_BASE, {{"PromptInterval", 90}, {"LimitSecond", 600}});
    advanceSeconds(0.4f);
    // Fetched again because a new base reply may have put another pop-up in place of the old one.
    view = dynamic_cast<LimitTaskView*>(ui->getLimitTaskView());
    members(json::array({member("Growth", false), member("Ally", false)}));
    tap(urgeButton(view, 2));
    EXPECT_EQ(urgeButton(view, 2)->getTitleText(), "90s");
    members(json::array({member("Growth", false), member("Ally", false)}));
    EXPECT_TRUE(urgeButton(view, 2)->isEnabled());
    // -1 stands for no cooldown. The 90 seconds were dropped with the new list, where the 25 above
    // were carried over.
    EXPECT_EQ(view->getUrgeCooldown("Ally"), -1);
}

TEST_F(EventPopupsTest, HeadTextNamesTheOthersAsPlainText)
{
    // Without other names the sentence leaves out the part about playing with somebody.
    EXPECT_EQ(LimitTaskView::headText({}),
              "<font size='18' color='0xFFE6D3B4'>限定时间内达到目标即可获得丰厚奖励！</font>");
    // The names go into rich text, so their angle brackets are escaped; unescaped, the name <b>
    // would be read as a tag and vanish. The comma stands between the coloured names, outside both
    // font tags.
    EXPECT_EQ(LimitTaskView::headText({"A", "<b>"}),
              "<font size='18' color='0xFFE6D3B4'>限定时间内与玩家</font>"
              "<font size='18' color='0xFF1DE0F7'>A</font>,<font size='18' color='0xFF1DE0F7'>&lt;b&gt;</font>"
              "<font size='18' color='0xFFE6D3B4'>一起努力，达到目标即可获得丰厚奖励！</font>");
}

TEST_F(EventPopupsTest, ClosingHidesReopeningAsksAgainAndTheEndClaimsBeforeDeleting)
{
    playIn();
    LimitTaskView* view = startChallenge(3, 30, json::array({member("Growth", false)}));
    ASSERT_NE(view, nullptr);
    tap(engine::seekChild(view, "btn_close"));
    advanceSeconds(0.7f);
    EXPECT_FALSE(view->isVisible()) << "hidden at the closing's last frame";
    // Closing only hides: the screen still holds the same object, and its countdown state with it.
    EXPECT_EQ(ui->getLimitTaskView(), view) << "not removed";

    sent();
    tap(find("btn_limit", find("limitBtn")));
    advanceSeconds(0.4f);
    EXPECT_TRUE(view->isVisible());
    const auto asked = sent();
    // Reopening asks for the participants alone and does not repeat the base request.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, CHALLENGE_FUNCID::SEND_CHALLENGE_INFO);

    // Since the replies 0.4 + 0.7 + 0.4 + 2.9 = 4.4 seconds have been advanced, past the limit of
    // 3.
    advanceSeconds(2.9f);
    EXPECT_FALSE(engine::seekChild(view, "text_time")->isVisible());
    std::vector<long long> funcs;
    for (const auto& [func, data] : sent()) funcs.push_back(func);
    // The reward request must come before the deletion. It goes out even though the one
    // participant never finished.
    EXPECT_EQ(funcs, (std::vector<long long>{CHALLENGE_FUNCID::REQ_CHALLENGE_REWARD, CHALLENGE_FUNCID::DELETE_CHALLENGE}));
}

TEST_F(EventPopupsTest, TheBossPromptEntersOnEachTapAndLaterOrCloseSlideItAway)
{
    playIn();
    // Both buttons must behave alike. Each round ends with the prompt gone, so the next one starts
    // from a new prompt.
    for (const char* leave : {"btn_after", "btn_close"}) {
        jsonReply(ModuleID::MODULE_ID_RANDOM_BOSS_COPY, BOSS_COPY_FUNCID::FUNC_BOSS_TIGGER, {{"lefttime", 60}});
        advanceSeconds(1.5f);
        auto* prompt = dynamic_cast<RandomBossView*>(ui->getRandomBossView());
        ASSERT_NE(prompt, nullptr) << leave;
        // The slide starts 640 above the place where the prompt comes to rest.
        EXPECT_EQ(prompt->getStartPoint().y, prompt->getOpenedFrom().y + 640);
        take(NetMsgID::CM_REQ_JSONFUNCTION);
        tap(engine::seekChild(prompt, "btn_now"));
        // A second tap sends a second request, so the button is neither disabled nor closing the
        // prompt after the first.
        tap(engine::seekChild(prompt, "btn_now"));
        EXPECT_EQ(sentJson(ModuleID::MODULE_ID_RANDOM_BOSS_COPY),
                  (std::vector<long long>{BOSS_COPY_FUNCID::FUNC_ENTER_COPY, BOSS_COPY_FUNCID::FUNC_ENTER_COPY}));
        tap(engine::seekChild(prompt, leave));
        advanceFrames(2);
        // The prompt stays registered while it slides out and is dropped when the movement ends.
        EXPECT_EQ(ui->getRandomBossView(), prompt) << "still sliding";
        advanceSeconds(0.7f);
        EXPECT_EQ(ui->getRandomBossView(), nullptr) << leave;
    }
}

} // namespace
