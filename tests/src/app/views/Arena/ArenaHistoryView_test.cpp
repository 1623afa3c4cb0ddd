// The arena history and reward table against injected replies: record texts and
// icons, newest first, own challenges by name, the links to the action menu, bad
// records skipped, and every reply appended.
#include "ArenaFixture.h"
#include "engine/ui/ListView.h"
#include "src/app/views/Arena/ArenaHistoryView.h"
#include "src/app/views/Arena/ArenaRewardInfoView.h"
#include "src/app/views/sns/ctrl_sns_action.h"

namespace mainscenetest {
namespace {

namespace F = PVP_RANKING_FUNCID;
// Both views talk through this one module, so a request or an injected reply is told apart by its
// function id alone.
constexpr int kModule = ModuleID::MODULE_ID_PVP_RANKING;
using Record = ArenaHistoryView::Record;

// A record holds age in seconds, challenger, defender, won, rank before and rank after. The age is
// cut down to its largest whole unit, so 7199 seconds read as 1 hour and 100000 as 1 day. Rank 0
// means off the list: 0 to 35 is a rise although the number grows, and 8 to 0 is a fall out of the
// list.
TEST(ArenaHistoryRows, AgeOutcomeAndRankTextFollowTheRecord)
{
    const struct {
        Record record;
        std::string icon, age, lead, name, trail, outcome, rank;
    } cases[] = {
        {{59, "我", "乙", true, 12, 12}, "arena_ping.png", "59秒前，", "你挑战玩家", "乙", "", "成功，", "你的排名未发生变动！"},
        {{60, "乙", "我", false, 12, 12}, "arena_ping.png", "1分钟前，", "玩家", "乙", "挑战你", "失败，", "你的排名未能撼动！"},
        {{3600, "我", "乙", false, 0, 0}, "arena_ping.png", "1小时前，", "你挑战玩家", "乙", "", "失败，", "你的排名未发生变动！"},
        {{86400, "我", "乙", true, 0, 35}, "arena_sheng.png", "1天前，", "你挑战玩家", "乙", "", "成功，", "你的排名升至35！"},
        {{100000, "乙", "我", true, 8, 0}, "arena_jiang.png", "1天前，", "玩家", "乙", "挑战你", "成功，", "你已掉出榜单外！"},
        {{0, "乙", "我", true, 8, 9}, "arena_jiang.png", "0秒前，", "玩家", "乙", "挑战你", "成功，", "你的排名降到9！"},
        {{7199, "我", "乙", true, 20, 15}, "arena_sheng.png", "1小时前，", "你挑战玩家", "乙", "", "成功，", "你的排名升至15！"},
    };
    for (const auto& c : cases) {
        // The second argument is the viewer's name. It decides whether the sentence opens with the
        // viewer's own challenge or ends with being challenged, and which side's name goes
        // between.
        const ArenaHistoryView::Row row = ArenaHistoryView::describe(c.record, "我");
        EXPECT_EQ(row.icon, c.icon) << c.record.seconds;
        EXPECT_EQ(row.age, c.age) << c.record.seconds;
        // The three parts are compared joined, as the row reads, rather than one by one.
        EXPECT_EQ(row.lead + row.name + row.trail, c.lead + c.name + c.trail) << c.record.seconds;
        EXPECT_EQ(row.outcome, c.outcome) << c.record.seconds;
        EXPECT_EQ(row.rank, c.rank) << c.record.seconds;
    }
}

TEST(ArenaHistoryRows, RecordsOfFewerFieldsOrNonNumbersDoNotRead)
{
    // In order: nothing, five fields, a word for the age, an empty last field, a fraction, and a
    // number with a letter behind it. A number must fill its whole field to count.
    for (const char* bad : {"", "12+a+b+1+3", "x+a+b+1+3+4", "12+a+b+1+3+", "12+a+b+1.5+3+4", "12+a+b+1+3+4z"})
        EXPECT_FALSE(ArenaHistoryView::parse(bad)) << bad;
    // Fields past the sixth are ignored, so a longer record still reads.
    const auto good = ArenaHistoryView::parse("12+甲+乙+1+3+2+extra");
    // The assertion ends the test here, before an empty result could be dereferenced below.
    ASSERT_TRUE(good);
    EXPECT_EQ(good->challenger, "甲");
    EXPECT_EQ(good->defender, "乙");
    EXPECT_TRUE(good->won);
    EXPECT_EQ(good->after, 2);
}

// Plays in as the player whose name the records use, and swaps the action menu for a recorder, so
// that a tapped link leaves an entry in menus instead of opening a dialog.
class ArenaHistoryTest : public ArenaTest {
protected:
    void SetUp() override
    {
        ArenaTest::SetUp();
        playIn(); // the player is "Growth"
        // Installing hooks returns those they replace. The new ones capture this fixture and must
        // not outlive it, so the old set is kept for TearDown.
        kept_ = installSnsDialog(
            {[this](const std::vector<std::string>& keys, engine::Node*, const SnsActionArg& arg) {
                 menus.push_back({keys, arg});
             },
             [] {}});
    }
    void TearDown() override
    {
        installSnsDialog(std::move(kept_)); // the menu's own hooks, for the tests after
        ArenaTest::TearDown();
    }
    // The returned pointer owns nothing. The view lives on through its parent, so a test that
    // expects it to leave the tree has to hold its own reference.
    template <class View> View* open()
    {
        auto view = View::create();
        ui->addChild(view.get());
        advanceFrames(1);
        return view.get();
    }
    // Gives one string per list item, in list order, with all texts of the item run together; a
    // view without a list gives no rows.
    std::vector<std::string> rowTexts(ArenaListView* view)
    {
        std::vector<std::string> out;
        if (auto* list = view->listView())
            for (auto* item : list->getItems()) out.push_back(textsUnder(item));
        return out;
    }
    struct Menu {
        std::vector<std::string> keys;
        SnsActionArg name;
    };
    std::vector<Menu> menus;

private:
    SnsDialogHooks kept_;
};

TEST_F(ArenaHistoryTest, TheNewestComesFirstAndEachLinkNamesTheOtherSide)
{
    auto* view = open<ArenaHistoryView>();
    const auto requests = sent(kModule);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].func, F::FUNC_ID_SHOW_PVP_HISTORY);

    jsonReply(kModule, F::FUNC_ID_SHOW_PVP_REWARD_INFO, nlohmann::json::array()); // another function
    // Records are parted by "|" and fields by "+". Order goes by place in the reply and not by
    // age: the last record, 7 seconds old, comes out above the one of 5 seconds.
    jsonReply(kModule, F::FUNC_ID_SHOW_PVP_HISTORY, {{"history", "300+Growth+甲+1+9+8|5+乙+Growth+1+8+9|bad+x|7+Growth+丙+0+9+9"}});
    advanceFrames(1);
    const auto rows = rowTexts(view);
    ASSERT_EQ(rows.size(), 3u) << "the unreadable record is skipped";
    EXPECT_EQ(rows[0], "7秒前，你挑战玩家丙失败，你的排名未发生变动！");
    EXPECT_EQ(rows[1], "5秒前，玩家乙挑战你成功，你的排名降到9！");
    EXPECT_EQ(rows[2], "5分钟前，你挑战玩家甲成功，你的排名升至8！");

    auto items = view->listView()->getItems();
    tap(engine::seekChild(items[0], "Button_Name"));
    tap(engine::seekChild(items[1], "Button_Name"));
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].keys, ArenaHistoryView::kNameActions);
    EXPECT_EQ(menus[0].name, "丙") << "the defender of an own challenge";
    EXPECT_EQ(menus[1].name, "乙") << "the challenger of another's";

    // Every reply appends; an empty history adds nothing.
    jsonReply(kModule, F::FUNC_ID_SHOW_PVP_HISTORY, {{"history", "1+Growth+丁+1+0+30"}});
    // The three rows from before plus this one record make the four expected below; the empty text
    // counts as no record, not as a bad one.
    jsonReply(kModule, F::FUNC_ID_SHOW_PVP_HISTORY, {{"history", ""}});
    advanceFrames(1);
    EXPECT_EQ(rowTexts(view).size(), 4u);
}

TEST_F(ArenaHistoryTest, TheRewardTableListsBandsWithTheirItemsAndAppends)
{
    auto* view = open<ArenaRewardInfoView>();
    EXPECT_EQ(sent(kModule)[0].func, F::FUNC_ID_SHOW_PVP_REWARD_INFO);
    // The string in the middle is dropped whole, while the third entry keeps its title although
    // its reward is no array. The counts 100000 and 50 read as "10万" and "50", joined without a
    // gap.
    const nlohmann::json rows = nlohmann::json::array(
        {{{"title", "第1名"}, {"reward", nlohmann::json::array({{{"id", 146}, {"num", 100000}}, {{"id", 140}, {"num", 50}}})}},
         "not a row",
         {{"title", "第2名"}, {"reward", "none"}}});
    jsonReply(kModule, F::FUNC_ID_SHOW_PVP_REWARD_INFO, rows);
    advanceFrames(1);
    EXPECT_EQ(rowTexts(view), (std::vector<std::string>{"第1名10万50", "第2名"}));
    jsonReply(kModule, F::FUNC_ID_SHOW_PVP_REWARD_INFO, rows);
    advanceFrames(1);
    EXPECT_EQ(rowTexts(view).size(), 4u);
}

TEST_F(ArenaHistoryTest, BothCloseOnTheWayToTheMainScene)
{
    // These references keep both views alive once the notice takes them off their parent; without
    // them the getParent calls below would read destroyed objects.
    engine::RefPtr<ArenaListView> history(open<ArenaHistoryView>());
    engine::RefPtr<ArenaListView> rewards(open<ArenaRewardInfoView>());
    NotifyCenter::getInstance()->postNotify(NotifyTag::GOTO_MAINSCENE);
    EXPECT_EQ(history->getParent(), nullptr);
    EXPECT_EQ(rewards->getParent(), nullptr);
}

} // namespace
} // namespace mainscenetest
