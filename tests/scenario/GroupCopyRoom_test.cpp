// The group-copy room on the real client against the real backend, with a second
// character in the game: the server opens the room, the rooms of the copy come sorted
// by the headers, the player makes a room, the second character applies and is
// accepted on the join-request tab (asked again 5 s later, when the cast's requests
// have come too), gets ready and says so on the team channel (the room's bubble), and
// the captain's entry counts down and closes the room.
#include "core/wire/MessageIds.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "programs/Taps.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/SocialCodes.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/roleChat/ChatView.h"
#include "src/app/views/sns/Model_SNS_Team.h"
#include "src/app/views/sns/Window_GroupCopy_Team.h"
#include "support/GameScenario.h"
#include "support/SecondStay.h"

#include <nlohmann/json.hpp>

namespace {

namespace id = tolv::wire::id;
namespace F = GROUPCOPY_FUNCID;
using nlohmann::json;

class GroupCopyRoom : public testsupport::GameScenario {
protected:
    Window_GroupCopy_Team* room() { return dynamic_cast<Window_GroupCopy_Team*>(shown("Window_GroupCopy_Team")); }
    engine::ui::ListView* list(int n)
    {
        return room() ? shown<engine::ui::ListView>("listview_" + std::to_string(n), room()) : nullptr;
    }
    engine::ui::Button* bottom(const std::string& name)
    {
        return room() ? shown<engine::ui::Button>(name, shown("btn_group", room())) : nullptr;
    }
    std::string title(const std::string& name)
    {
        auto* b = bottom(name);
        return b ? b->getTitleText() : "";
    }
    // The row of the list whose name label reads that name.
    engine::Node* rowOf(int n, const std::string& name)
    {
        if (auto* l = list(n))
            for (auto* row : l->getItems())
                if (row->getChildByName(name)) return row;
        return nullptr;
    }
    std::vector<long long> levels(int n)
    {
        std::vector<long long> out;
        if (auto* l = list(n))
            for (auto* row : l->getItems()) out.push_back(row->getChildByName("lv")->getTag());
        return out;
    }
    void json34(testsupport::SecondStay& other, int func, const json& data)
    {
        other.send(id::CM_REQ_JSONFUNCTION, {{"ModuleID", std::int64_t{ModuleID::MODULE_ID_GROUPCOPY}},
                                             {"FuncID", std::int64_t{func}},
                                             {"JsonData", data.dump()}});
    }
};

TEST_F(GroupCopyRoom, FromTheServersOpeningToTheEntryCountdown)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    testsupport::SecondStay other(backend(), "phone-5", "队员丙");
    ASSERT_TRUE(other.entered());
    Model_SNS_Team* team = Model_SNS_Team::getInstance();

    // The copy's entry is the server's: it opens the room through the panel router.
    advance(0.5);
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_GROUPCOPY, F::FUNC_ENTER_ROOM, {{"copyid", 2}});
    ASSERT_TRUE(waitFor("Window_GroupCopy_Team")) << tree();
    EXPECT_EQ(room()->copyID(), 2);
    EXPECT_EQ(room()->copyName(), "mojie_title_2.png");
    EXPECT_FALSE(shown("tab_rudui", room())) << "no join requests without a room";
    ASSERT_TRUE(waitFor([&] { return title("btn_mid") == "创建队伍"; })) << tree();

    // The cast's rooms of the copy, by level; the level header turns them round.
    tap("Window_GroupCopy_Team", "tab_qitaduiwu");
    ASSERT_TRUE(waitFor([&] { return list(2) && list(2)->getItemCount() == 2; })) << tree();
    auto up = levels(2);
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
    engine::Node* levelHeader = shown("title_2", room())->getChildByTag(1);
    tour::tapNode(levelHeader);
    tour::tapNode(levelHeader);
    auto down = levels(2);
    EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend())) << "descending after the second tap";
    EXPECT_EQ(title("btn_right"), "一键申请");
    EXPECT_FALSE(bottom("btn_left")->isEnabled()) << "刷新 cools down";

    // The player makes a room; the second character applies to it.
    tap("Window_GroupCopy_Team", "tab_wodeduiwu");
    ASSERT_TRUE(waitFor([&] { return title("btn_mid") == "创建队伍"; }));
    tour::tapNode(bottom("btn_mid"));
    ASSERT_TRUE(waitFor([&] { return team->getMyTeamStatus() == Model_SNS_Team::kLeader; }));
    ASSERT_TRUE(waitFor([&] { return title("btn_right") == "进入副本" && title("btn_left") == "解散队伍"; })) << tree();
    ASSERT_TRUE(team->groupInfo());
    EXPECT_EQ(team->groupInfo()->copyID, 2);
    EXPECT_TRUE(shown("tab_rudui", room())) << "a captain sees the join requests";
    json34(other, F::FUNC_JOIN_ROOM, json::array({team->groupInfo()->groupID}));
    const std::string applied = json{{"retcode", 0}, {"groupid", team->groupInfo()->groupID}}.dump();
    ASSERT_TRUE(waitFor([&] { return other.find(id::SM_ACK_JSONFUNCTION, "JsonData", applied).has_value(); }));
    EXPECT_TRUE(waitFor([&] { return shown("img_hasNew_1", shown("tab_rudui", room())) != nullptr; }))
        << "the join-request tab's red dot";

    // His request, then the cast's on the next ask 5 s later; accepting him brings him in.
    tap("Window_GroupCopy_Team", "tab_rudui");
    ASSERT_TRUE(waitFor([&] { return rowOf(3, "队员丙") != nullptr; })) << tree();
    ASSERT_TRUE(waitFor([&] { return list(3)->getItemCount() > 1; }, 12)) << "asked again\n" << tree();
    const std::size_t before = list(3)->getItemCount();
    tour::tapNode(engine::seekChild(rowOf(3, "队员丙"), "btn"));
    EXPECT_EQ(list(3)->getItemCount(), before - 1) << "the row goes at once";
    ASSERT_TRUE(waitFor([&] { return team->members() && team->members()->size() == 1; }));

    // On the own team he is preparing until he says he is ready.
    tap("Window_GroupCopy_Team", "tab_wodeduiwu");
    ASSERT_TRUE(waitFor([&] { return rowOf(1, "队员丙") != nullptr; })) << tree();
    auto status = [&] { return dynamic_cast<engine::ui::Text*>(rowOf(1, "队员丙")->getChildByName("status"))->getString(); };
    EXPECT_EQ(status(), "准备中");
    EXPECT_TRUE(rowOf(1, "队员丙")->getChildByName("队员丙")) << "the kick button bears his name";
    json34(other, F::FUNC_ALREADY, {{"flag", 1}});
    ASSERT_TRUE(waitFor([&] { return status() == "已准备"; }));

    // His team line while the chat window is hidden: the bubble and the chat button's dot;
    // the button opens the window on its team tab.
    other.send(id::CM_SAY, {{"MsgType", std::int64_t{TextMessageType::MSGTYPE_GROUP}}, {"MsgContent", "!!准备好了"}});
    ASSERT_TRUE(waitFor([&] { return room()->talkStatus() == Window_GroupCopy_Team::talkFadeIn; }));
    engine::Node* talk = shown("btn_talk", room());
    EXPECT_TRUE(shown("img_hasNew_1", talk));
    EXPECT_EQ(textOf("Window_GroupCopy_Team", "lab_caption"), "[队伍]");
    tour::tapNode(talk);
    auto* chat = dynamic_cast<ChatView*>(UIRootView::getInstance()->getChatView());
    ASSERT_TRUE(chat);
    EXPECT_TRUE(chat->isVisible());
    EXPECT_EQ(chat->getShowChatMsg(), 4);
    EXPECT_FALSE(shown("img_hasNew_1", talk));
    chat->setVisible(false);

    // The captain's entry: a countdown for both, then the server closes the room.
    tour::tapNode(bottom("btn_right"));
    ASSERT_TRUE(waitFor([&] { return textOf("Window_GroupCopy_Team", "leaveTime") == "5秒后进入副本"; })) << tree();
    EXPECT_TRUE(waitFor([&] {
        return other.find(id::SM_ACK_JSONFUNCTION, "JsonData", json{{"lefttime", 5}}.dump()).has_value();
    }));
    advance(2.2);
    EXPECT_EQ(textOf("Window_GroupCopy_Team", "leaveTime"), "3秒后进入副本");
    ASSERT_TRUE(waitFor([&] { return room() == nullptr; })) << tree();
    EXPECT_EQ(rows("SELECT used FROM group_copy_openings WHERE role_id = ?1 AND copy_id = 2", {characterId()}),
              (std::vector<std::vector<std::string>>{{"1"}}));
}

} // namespace
