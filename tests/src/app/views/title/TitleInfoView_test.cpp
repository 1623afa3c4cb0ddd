/*
 * Checks the titles tab by pushing the title configuration, the owned titles and the worn title id
 * as server messages, then reading the drawn rows and details. Configured titles make the rows,
 * ownership and the worn id decide each row's state, and the details show the worn title, or the
 * selected one when none is worn. Taps on the wear and take-off buttons are checked through the
 * switch requests they send. The selected id is static, so it outlives a view object and has to be
 * reset when the tab leaves. The red dot and the new-title popup are covered as well.
 */
#include "../TitleWingFixture.h"
#include "engine/ui/ListView.h"
#include "src/app/views/title/TitleInfoView.h"
#include "src/app/views/UIRootView.h"

#include <ctime>

namespace mainscenetest {
namespace {

using engine::Node;
using nlohmann::json;

// Each test starts in the game with titles 1 to 3 configured, 1 owned without an end, 2 owned
// until kEnd, 3 not owned, and none worn.
class TitlesTabTest : public TitleWingTest {
protected:
    void SetUp() override
    {
        TitleWingTest::SetUp();
        playIn();
        json config = json::array();
        for (int id = 1; id <= 3; ++id)
            config.push_back({{"id", id},
                              {"desc", "说明" + std::to_string(id)},
                              {"abildesc", "<font color='0xFF33FF12'>攻击 +" + std::to_string(id) + "</font>"},
                              {"abilexdesc", "防御 +1"}});
        configure(config);
        // An end time of 0 stands for no limit and is shown as 无限制.
        owned({{1, 0}, {2, kEnd}});
    }
    static constexpr long long kEnd = 1'800'000'000;

    // The rows travel as JSON text inside the message's string field. Pushing again puts a new
    // configuration in place of the one from SetUp.
    void configure(const json& rows)
    {
        auto m = tolv::SM_ClientConfig::create();
        m->setType(ClientConfigType::title);
        m->setConfigStr(rows.dump());
        push(*m);
    }
    void owned(const std::vector<std::pair<long long, long long>>& titles)
    {
        auto m = tolv::SM_TitleList::create();
        std::vector<tolv::TitleInfo> list;
        for (auto [id, end] : titles) {
            tolv::TitleInfo t;
            t.setTitleID(id);
            t.setEndTime(end);
            list.push_back(t);
        }
        m->setTitleInfoVec(list);
        push(*m);
    }
    // Returns a plain pointer: the local reference ends here and the parent keeps the view alive,
    // so the pointer is good until the view is removed. Passing an id selects that title on
    // opening.
    TitleInfoView* open(std::optional<int> id = std::nullopt)
    {
        auto view = TitleInfoView::create(id);
        ui->addChild(view.get());
        advanceFrames(1);
        return view.get();
    }
    // The shown state child of each row, in list order.
    std::vector<std::string> states(TitleInfoView* view)
    {
        std::vector<std::string> out;
        auto* list = engine::seekChild<engine::ui::ListView>(view, "title_list");
        for (engine::ui::Widget* item : list->getItems()) {
            std::string s;
            // Appends the name of every state child that is shown. A correct row gives one name;
            // two shown at once would give a joined string such as "cdzyjh" and fail the
            // comparison.
            for (const char* name : {"cdz", "yjh", "wjh"})
                if (shown(engine::seekChild(item, name))) s += name;
            out.push_back(s);
        }
        return out;
    }
    // The title ids asked for since the last call, in order; 0 is the request to take the title
    // off.
    std::vector<long long> switches()
    {
        std::vector<long long> out;
        for (const auto& m : take(NetMsgID::CM_TITLE_CURRENT))
            out.push_back(tolv::CM_TitleSwitch::fromWire(m)->getTitleID());
        return out;
    }
    // The index counts rows from zero, so title 2 of the standard configuration is row 1.
    void tapRow(TitleInfoView* view, int index)
    {
        auto* list = engine::seekChild<engine::ui::ListView>(view, "title_list");
        tap(list->getItem(index));
    }
};

TEST_F(TitlesTabTest, RowsShowTheirStatesAndTheDetailsOfTheSelectedTitle)
{
    TitleInfoView* view = open();
    EXPECT_EQ(states(view), (std::vector<std::string>{"yjh", "yjh", "wjh"}));
    EXPECT_EQ(textOf(view, "text_con"), "说明1");
    EXPECT_EQ(textOf(view, "text_time"), "无限制");
    EXPECT_TRUE(shown(engine::seekChild(view, "btn_wear")));
    EXPECT_FALSE(shown(engine::seekChild(view, "btn_back")));
    auto* des = engine::seekChild(view, "panel_des");
    // The count is asserted first because the next line indexes the first child. The text there
    // comes without its font tags.
    ASSERT_EQ(des->getChildrenCount(), 1u);
    EXPECT_EQ(des->getChildren()[0]->describe(), "攻击 +1");

    tapRow(view, 1);
    EXPECT_EQ(TitleInfoView::selectedTitleID(), 2);
    EXPECT_EQ(textOf(view, "text_con"), "说明2");
    char expected[128];
    const std::time_t end = kEnd;
    std::tm local{};
    localtime_r(&end, &local);
    // strftime returns the number of characters written, so this ends the string there. If it
    // returned 0, the buffer would become an empty string and not stay undefined.
    expected[std::strftime(expected, sizeof expected, "%c", &local)] = 0;
    EXPECT_EQ(textOf(view, "text_time"), expected);
    tap(engine::seekChild(view, "btn_wear"));
    EXPECT_EQ(switches(), (std::vector<long long>{2}));

    tapRow(view, 2);
    // Title 3 is configured but not owned, so there is no end time to show.
    EXPECT_EQ(textOf(view, "text_time"), "未知");
    auto* wear = engine::seekChild<engine::ui::Widget>(view, "btn_wear");
    EXPECT_TRUE(shown(wear));
    EXPECT_TRUE(wear->isBright()) << "the normal look";
    tap(wear);
    EXPECT_TRUE(switches().empty()) << "a title not owned cannot be worn";
}

TEST_F(TitlesTabTest, WearingAnotherTitleAndTakingItOffRedrawRowsAndDetails)
{
    TitleInfoView* view = open();
    EXPECT_TRUE(TitleInfoView::showRedPoint());
    // Plays the server's answer to a wear request; the rows are checked after this value arrives.
    intValue(kPlayerObj, IntValueType::INTVALUE_CUR_TITLEID, 1);
    EXPECT_EQ(states(view), (std::vector<std::string>{"cdz", "yjh", "wjh"}));
    EXPECT_FALSE(TitleInfoView::showRedPoint()) << "a title is worn";
    EXPECT_TRUE(shown(engine::seekChild(view, "btn_back")));

    intValue(kPlayerObj, IntValueType::INTVALUE_CUR_TITLEID, 2);
    EXPECT_EQ(states(view), (std::vector<std::string>{"yjh", "cdz", "wjh"}));
    // Title 2 is worn while 1 stays selected, so this tells the two sources of the details apart.
    EXPECT_EQ(textOf(view, "text_con"), "说明2") << "the details follow the worn title";
    EXPECT_EQ(TitleInfoView::selectedTitleID(), 1) << "the selection does not move";
    tap(engine::seekChild(view, "btn_back"));
    // Taking off is sent as a switch to title 0.
    EXPECT_EQ(switches(), (std::vector<long long>{0}));

    intValue(kPlayerObj, IntValueType::INTVALUE_CUR_TITLEID, 0);
    EXPECT_EQ(states(view), (std::vector<std::string>{"yjh", "yjh", "wjh"}));
    EXPECT_EQ(textOf(view, "text_con"), "说明1") << "back to the selected title";
    EXPECT_TRUE(shown(engine::seekChild(view, "btn_wear")));
    EXPECT_TRUE(TitleInfoView::showRedPoint());

    // The value belongs to a neighbouring object id and must not touch the player's rows.
    intValue(kPlayerObj + 1, IntValueType::INTVALUE_CUR_TITLEID, 2);
    EXPECT_EQ(states(view), (std::vector<std::string>{"yjh", "yjh", "wjh"})) << "another object's title";
}

TEST_F(TitlesTabTest, ANewTitleRedrawsItsRowAndTheOpeningIdSelectsUntilTheTabLeaves)
{
    // Opens with a title the player does not own; selection does not depend on ownership.
    TitleInfoView* view = open(3);
    EXPECT_EQ(textOf(view, "text_con"), "说明3");
    auto* list = engine::seekChild<engine::ui::ListView>(view, "title_list");
    EXPECT_TRUE(shown(engine::seekChild(list->getItem(2), "seled")));
    EXPECT_FALSE(shown(engine::seekChild(list->getItem(0), "seled")));
    auto added = tolv::SM_TitleAdd::create();
    added->setTitleID(3);
    push(*added);
    EXPECT_EQ(states(view), (std::vector<std::string>{"yjh", "yjh", "yjh"}));
    // The view pointer must not be used after this; it is assigned again below.
    view->removeFromParent();
    EXPECT_EQ(TitleInfoView::selectedTitleID(), 1) << "reset when the tab leaves";
    view = open();
    EXPECT_EQ(textOf(view, "text_con"), "说明1");
}

TEST_F(TitlesTabTest, TheNewTitlePopupOpensTheCharacterWindowOnTheTitlesTabWithThatTitle)
{
    auto added = tolv::SM_TitleAdd::create();
    added->setTitleID(3);
    push(*added);
    Node* popup = find("addTitle");
    ASSERT_NE(popup, nullptr);
    tap(engine::seekChild(popup, "btn_ck"));
    // The window is looked up a frame after the tap, to give the opening time to run.
    advanceFrames(1);
    ASSERT_NE(ui->getRoleInfoView(), nullptr);
    auto views = all<TitleInfoView>(ui->getRoleInfoView());
    // Exactly one titles tab must exist, which also makes the index 0 below valid.
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(TitleInfoView::selectedTitleID(), 3);
    EXPECT_EQ(textOf(views[0], "text_con"), "说明3");
    EXPECT_EQ(states(views[0]), (std::vector<std::string>{"yjh", "yjh", "yjh"}));
}

TEST_F(TitlesTabTest, RowsWithoutAPositiveWholeIdAreSkipped)
{
    // One good row among a text id, zero, a negative, a fraction and a bare number that is no
    // object. Only title 2 may be drawn, and it is owned from SetUp.
    configure(json::array({{{"id", 2}, {"desc", "b"}}, {{"id", "../x"}}, {{"id", 0}}, {{"id", -4}}, {{"id", 1.5}}, 7}));
    TitleInfoView* view = open();
    EXPECT_EQ(states(view), (std::vector<std::string>{"yjh"}));
}

TEST_F(TitlesTabTest, TheRedDotNeedsAnOwnedConfiguredTitleAndNoneWorn)
{
    // Holds straight after SetUp: titles 1 and 2 are owned and configured, and none is worn.
    EXPECT_TRUE(TitleInfoView::showRedPoint());
    owned({{1, 0}, {2, 0}, {3, 0}});
    intValue(kPlayerObj, IntValueType::INTVALUE_CUR_TITLEID, 3);
    EXPECT_FALSE(TitleInfoView::showRedPoint()) << "however many are owned";
    intValue(kPlayerObj, IntValueType::INTVALUE_CUR_TITLEID, 0);
    // Title 5 is now the whole configuration, so none of the owned titles 1 to 3 has a row and the
    // dot must stay off.
    configure(json::array({{{"id", 5}}}));
    EXPECT_FALSE(TitleInfoView::showRedPoint()) << "the owned titles are not configured";
}

} // namespace
} // namespace mainscenetest
