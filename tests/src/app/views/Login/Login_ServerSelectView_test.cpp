#include "LoginFixture.h"
#include "core/msg/LocalMessages.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/views/Login/Login_ServerSelectView.h"

using namespace logintest;

namespace {

// n servers with display ids 1..n; recommended ones by display id.
std::vector<tolv::ServerEntry> servers(int n, std::vector<int> recommended = {})
{
    std::vector<tolv::ServerEntry> out;
    for (int i = n; i >= 1; --i) { // out of order on purpose
        tolv::ServerEntry e;
        e.setServerID(100 + i);
        e.setShowServerID(i);
        e.setServerName("S" + std::to_string(i));
        e.setParam1(1);
        bool rec = std::find(recommended.begin(), recommended.end(), i) != recommended.end();
        e.setParam2(rec ? AreaServerTag::recommend : 0);
        out.push_back(e);
    }
    return out;
}

std::vector<int> displayIds(const ServerGroup& group)
{
    std::vector<int> ids;
    for (const auto& s : group) ids.push_back(s->serverDisplayID);
    return ids;
}

} // namespace

TEST(ServerListInfoTest, SeventeenServersWithoutRecommendationGroupByEight)
{
    auto build = buildServerListInfo(servers(17), 0);
    ASSERT_TRUE(build);
    const auto& list = *build->list;
    ASSERT_EQ(list.serverGroups.size(), 3u);
    EXPECT_EQ(displayIds(list.serverGroups[0]), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(displayIds(list.serverGroups[2]), (std::vector<int>{17}));
    EXPECT_EQ(displayIds(list.recommendedServerGroup), (std::vector<int>{17}));
    EXPECT_TRUE(list.recommendedServerGroup[0]->isRecommended);
    EXPECT_EQ(list.recommendedServerGroup[0], list.serverGroups[2][0]); // the same record
    EXPECT_EQ(build->lastLogin, nullptr);
}

TEST(ServerListInfoTest, LastLoginServerJoinsTheRecommendedInDisplayOrder)
{
    auto build = buildServerListInfo(servers(9, {2, 8}), 105);
    ASSERT_TRUE(build);
    EXPECT_EQ(displayIds(build->list->recommendedServerGroup), (std::vector<int>{2, 5, 8}));
    ASSERT_NE(build->lastLogin, nullptr);
    EXPECT_EQ(build->lastLogin->serverID, 105);
    EXPECT_TRUE(build->lastLogin->isLastLogin);
    EXPECT_FALSE(buildServerListInfo({}, 0));
}

TEST(ServerListInfoTest, RecordTravelsAsJsonWithItsNineFields)
{
    auto build = buildServerListInfo(servers(1), 101);
    auto json = build->lastLogin->toJson();
    EXPECT_EQ(json.size(), 9u);
    EXPECT_EQ(ServerInfo::fromJson(json)->toJson(), json);
    EXPECT_FALSE(ServerInfo::fromJson("text"));
}

class ServerSelectTest : public LoginTest {
protected:
    Login_ServerSelectView* open(int n, std::vector<int> recommended, int selectedDisplay)
    {
        build = *buildServerListInfo(servers(n, std::move(recommended)), 0);
        ServerInfoPtr selected;
        for (const auto& g : build.list->serverGroups)
            for (const auto& s : g)
                if (s->serverDisplayID == selectedDisplay) selected = s;
        auto picker = Login_ServerSelectView::create(build.list, selected);
        scene()->addChild(picker.get());
        advanceFrames(1);
        tolv::MsgCenter::getInstance()->addLocalMsgListener(
            LocalMsgID::LM_LOGIN_CHANGE_SELECTED_SERVER, scene(),
            [this](int, tolv::MsgObject* msg) { posted.push_back(LoginCommon::readLoginMsg(msg)); });
        return picker.get();
    }
    std::vector<int> shown(Login_ServerSelectView* picker)
    {
        std::vector<int> ids;
        for (std::size_t i = 0; i < Login_ServerSelectView::kPanels; ++i)
            if (auto s = picker->getPanelServer(i)) ids.push_back(s->serverDisplayID);
        return ids;
    }
    bool looksSelected(int panel)
    {
        auto* p = find("Panel_ServerInfo" + std::to_string(panel));
        return find("Image_Selected", p)->isVisible() && !find("Image_Nomal", p)->isVisible();
    }
    ServerListBuild build;
    std::vector<nlohmann::json> posted;
};

TEST_F(ServerSelectTest, PanelsShowTheGroupFromItsHighestDisplayId)
{
    auto* picker = open(10, {1, 2, 3}, 2);
    EXPECT_EQ(shown(picker), (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(find("Panel_ServerInfo4")->isVisible());
    EXPECT_TRUE(looksSelected(2));
    EXPECT_FALSE(looksSelected(1));
    EXPECT_EQ(find<engine::ui::Text>("Text_ServerName", find("Panel_ServerInfo1"))->getString(), "3-S3");
    EXPECT_EQ(find<engine::ui::ImageView>("Image_ServerStatus", find("Panel_ServerInfo1"))->getTextureName(),
              "image/ui/login/login_zhuangtai_1.png");

    auto* list = picker->getGroupList();
    ASSERT_EQ(list->getItemCount(), 2u);
    EXPECT_EQ(find<engine::ui::Text>("Text_ServerGroupName", list->getItem(0))->getString(), "9-10服");
    EXPECT_EQ(find<engine::ui::Text>("Text_ServerGroupName", list->getItem(1))->getString(), "1-8服");
}

TEST_F(ServerSelectTest, RecommendedGroupOfTenShowsItsLastEight)
{
    auto* picker = open(10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10);
    EXPECT_EQ(shown(picker), (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3}));
}

TEST_F(ServerSelectTest, SwitchingGroupsKeepsTheChoiceAndConfirmHandsItBack)
{
    auto* picker = open(19, {}, 19);
    auto* list = picker->getGroupList();
    tap(list->getItem(2)); // display ids 1 to 8
    EXPECT_EQ(picker->getSelectedGroupIndex(), 2);
    EXPECT_FALSE(find<engine::ui::CheckBox>("CheckBox_RecommendedServerGroup")->isSelected());
    EXPECT_TRUE(find<engine::ui::CheckBox>("CheckBox_BG", list->getItem(2))->isSelected());
    EXPECT_EQ(shown(picker), (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1}));
    for (int i = 1; i <= 8; ++i) EXPECT_FALSE(looksSelected(i));

    tap(list->getItem(0)); // 17 to 19
    EXPECT_EQ(shown(picker), (std::vector<int>{19, 18, 17}));
    EXPECT_FALSE(find<engine::ui::CheckBox>("CheckBox_BG", list->getItem(2))->isSelected());
    tap("Panel_ServerInfo3");
    EXPECT_EQ(picker->getSelectedServer()->serverDisplayID, 17);
    tap("Panel_ServerInfo3"); // already selected: nothing changes
    EXPECT_TRUE(looksSelected(3));

    tap("CheckBox_RecommendedServerGroup");
    EXPECT_EQ(picker->getSelectedGroupIndex(), -1);
    EXPECT_FALSE(find<engine::ui::CheckBox>("CheckBox_RecommendedServerGroup")->isTouchEnabled());

    tap("Button_Comfirm");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]["serverDisplayID"], 17);
    EXPECT_EQ(find("Login_ServerSelectView"), nullptr);
}

TEST_F(ServerSelectTest, CloseAfterATapPostsNothing)
{
    open(5, {}, 5);
    tap("Panel_ServerInfo2");
    tap("Button_Return");
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(find("Login_ServerSelectView"), nullptr);
}

TEST_F(ServerSelectTest, ConfirmWithoutATapPostsTheGivenServer)
{
    open(5, {}, 5);
    tap("Button_Comfirm");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]["serverDisplayID"], 5);
}

TEST_F(ServerSelectTest, NewAndLastPlayedServerShowsOnlyTheRecentMark)
{
    auto entries = servers(2);
    entries[0].setParam2(AreaServerTag::newArea); // display id 2
    build = *buildServerListInfo(entries, 102);
    auto picker = Login_ServerSelectView::create(build.list, build.lastLogin);
    scene()->addChild(picker.get());
    advanceFrames(1);
    auto* panel = find("Panel_ServerInfo1");
    EXPECT_TRUE(find("Image_RecentLogin", panel)->isVisible());
    EXPECT_FALSE(find("Image_NewServer", panel)->isVisible());
}
