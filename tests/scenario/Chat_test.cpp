// Chat on the real client against the real backend, with a second character in the
// game: a whisper to a cast member from the action menu of his world line and his
// answer, whispers between the two players, a nearby line in the mini box, and a world
// line the player cannot pay for.
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/wire/MessageIds.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "programs/Taps.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/roleChat/ChatMsgView.h"
#include "src/app/views/roleChat/ChatView.h"
#include "src/app/views/sns/Model_SNS_Team.h"
#include "src/app/views/sns/ctrl_sns_action.h"
#include "support/GameScenario.h"
#include "support/SecondStay.h"

#include "core/game/MainPlayerModel.h"

namespace {

namespace id = tolv::wire::id;
namespace T = TextMessageType;

struct Heard {
    int type;
    std::string sender, content;
};

class Chat : public testsupport::GameScenario {
protected:
    void TearDown() override
    {
        tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_TEXTMESSAGE, ear_.get());
        GameScenario::TearDown();
    }

    void listen()
    {
        tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_TEXTMESSAGE, ear_.get(),
                                                          [this](int, tolv::MsgObject* msg) {
                                                              auto* t = dynamic_cast<tolv::SM_TextMessage*>(msg);
                                                              if (t)
                                                                  heard_.push_back({static_cast<int>(t->getType()),
                                                                                    t->getMsgSender(),
                                                                                    t->getMsgContent()});
                                                          });
    }
    bool heard(int type, const std::string& sender, const std::string& content) const
    {
        for (const Heard& h : heard_)
            if (h.type == type && h.sender == sender && h.content == content) return true;
        return false;
    }

    // A shown button of that caption below the node.
    static engine::Node* buttonTitled(engine::Node* root, const std::string& title)
    {
        if (!root || !root->isVisible()) return nullptr;
        if (auto* b = dynamic_cast<engine::ui::Button*>(root); b && b->getTitleText() == title) return b;
        for (const auto& child : root->getChildren())
            if (engine::Node* hit = buttonTitled(child.get(), title)) return hit;
        return nullptr;
    }

    bool otherHears(testsupport::SecondStay& other, int number, const char* field, const std::string& text)
    {
        return waitFor([&] { return other.find(number, field, text).has_value(); });
    }

    ChatView* window() { return dynamic_cast<ChatView*>(UIRootView::getInstance()->getChatView()); }
    const std::string& me() { return tolv::MainPlayerModel::getInstance()->getName(); }

    engine::RefPtr<engine::Node> ear_ = engine::Node::create();
    std::vector<Heard> heard_;
};

TEST_F(Chat, WhispersFromTheActionMenuAndBetweenTwoPlayersWorldAndNearbyLines)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    listen();
    testsupport::SecondStay other(backend(), "phone-2", "路人乙");
    ASSERT_TRUE(other.entered());

    // The mini box opens the window, where a cast member's world line arrives.
    ASSERT_TRUE(waitFor("ChatMsgView")) << tree();
    tap("ChatMsgView", "Panel_3");
    ASSERT_TRUE(waitFor([this] { return window()->isVisible() && window()->lineCount(2) > 0; })) << tree();
    const std::string castName = window()->line(2, 0)->getMsgSender();
    ASSERT_FALSE(castName.empty());

    // Whisper from the menu of his name: the window turns to its whisper tab, set up for him.
    engine::Node* name = tour::findVisible("lab_name", window()->listView(1));
    ASSERT_NE(name, nullptr) << tree();
    tour::tapNode(name);
    ASSERT_TRUE(waitFor("Dlg_SNS_Action")) << tree();
    tap("Dlg_SNS_Action", "Button_sl");
    ASSERT_TRUE(waitFor([this] { return window()->getShowChatMsg() == 5; }));
    EXPECT_EQ(window()->getInputText(), "/" + castName + " ");
    EXPECT_FALSE(tour::shown("Dlg_SNS_Action"));
    window()->setInputText(window()->getInputText() + "你好");
    tap("ChatView", "Button_49");
    EXPECT_EQ(window()->getInputText(), "/" + castName + " ") << "the set-up stays for the next line";
    ASSERT_TRUE(waitFor([&] { return heard(T::MSGTYPE_WHISPER, me(), "你好"); }));
    ASSERT_TRUE(waitFor([&] {
        for (std::size_t i = 0; i < window()->lineCount(5); ++i)
            if (window()->line(5, i)->getMsgSender() == castName) return true;
        return false;
    })) << "no answer from " << castName;

    // The second player whispers; the answer from the window reaches him.
    other.send(id::CM_SAY, {{"MsgType", T::MSGTYPE_WHISPER}, {"MsgContent", "/" + me() + " 在吗"}});
    ASSERT_TRUE(waitFor([&] { return heard(T::MSGTYPE_WHISPER, "路人乙", "在吗"); }));
    window()->setInputText("/路人乙 在的");
    tap("ChatView", "Button_49");
    EXPECT_TRUE(otherHears(other, id::SM_TEXTMESSAGE, "MsgContent", "在的"));

    // His nearby line reaches the mini box too.
    ChatMsgView* box = UIRootView::getInstance()->getMainUIView()->getChatMsgView();
    other.send(id::CM_SAY, {{"MsgType", T::MSGTYPE_SAY}, {"MsgContent", "附近有人吗"}});
    ASSERT_TRUE(waitFor([&] { return heard(T::MSGTYPE_SAY, "路人乙", "附近有人吗"); }));
    ASSERT_FALSE(box->rows().empty());
    auto* newest = dynamic_cast<engine::ui::Text*>(box->rows().back()->getChildByName("lab_content"));
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->getString(), "附近有人吗") << "the newest row, at the box's bottom";

    // A world line below VIP 5 asks first; the backend refuses it without 20 000 gold.
    window()->setSendChannel(2);
    window()->setInputText("世界你好");
    tap("ChatView", "Button_49");
    ASSERT_TRUE(waitFor([] { return tour::findVisibleMessageBox() != nullptr; })) << tree();
    tour::tapNode(tour::confirmButtonOf(tour::findVisibleMessageBox()));
    ASSERT_TRUE(waitFor([&] {
        for (const Heard& h : heard_)
            if (h.type == T::MSGTYPE_HINT && h.content.find("金币不足") != std::string::npos) return true;
        return false;
    }));
    advance(0.5);
    EXPECT_FALSE(other.find(id::SM_TEXTMESSAGE, "MsgContent", "世界你好"));
}

TEST_F(Chat, ATeamIsMadeJoinedByAnotherPlayerHandedOverAndDismissed)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    listen();
    testsupport::SecondStay other(backend(), "phone-3", "队友乙");
    ASSERT_TRUE(other.entered());
    Model_SNS_Team* team = Model_SNS_Team::getInstance();

    // The tracker's team tab makes the team; its window opens on the own team.
    ASSERT_TRUE(waitFor("tab_zudui")) << tree();
    tour::tapNamed("tab_zudui");
    ASSERT_TRUE(waitFor("btn_createTeam")) << tree();
    tap("Dlg_SNS_Team", "btn_createTeam");
    ASSERT_TRUE(waitFor([&] { return team->getMyTeamStatus() == Model_SNS_Team::kLeader; }));
    ASSERT_TRUE(waitFor("Window_SNS_Team")) << tree();

    // The invitation reaches the other player as a transaction; his yes brings him in.
    sns_msg_post("yq", "队友乙");
    std::optional<tolv::wire::WireMessage> invite;
    ASSERT_TRUE(waitFor([&] { return (invite = other.find(id::SM_ADD_TRAN, "Hint", me() + "邀请你加入队伍")).has_value(); }));
    other.send(id::CM_TRAN_COMMIT, {{"TranID", invite->field("TranID")->asInt()}, {"Result", 1}});
    ASSERT_TRUE(waitFor([&] {
        return team->members() && team->members()->size() == 1 && team->members()->front()->name == "队友乙";
    }));
    EXPECT_TRUE(waitFor("队友乙")) << "his row in the window\n" << tree();
    EXPECT_TRUE(otherHears(other, id::SM_STRVALUE_CHANGED, "String", me())) << "he hears his captain";

    // Team chat reaches him.
    window()->setVisible(true);
    window()->setSendChannel(4);
    window()->setInputText("集合");
    tap("ChatView", "Button_49");
    EXPECT_TRUE(otherHears(other, id::SM_TEXTMESSAGE, "MsgContent", "集合"));
    window()->setVisible(false);

    // The captain leaves: the other player leads now, and the player is in no team.
    sns_msg_post("tcdw", 0);
    ASSERT_TRUE(waitFor([&] { return team->getMyTeamStatus() == Model_SNS_Team::kNoTeam; }));
    EXPECT_TRUE(otherHears(other, id::SM_STRVALUE_CHANGED, "String", "队友乙")) << "handed over";

    // He asks the player back in by name, then dismisses the team.
    other.send(id::CM_ADDGROUPMEMBER, {{"MemberName", me()}});
    engine::Node* join = nullptr;
    ASSERT_TRUE(waitFor([&] { return (join = buttonTitled(tour::findVisibleMessageBox(), "加入")) != nullptr; }))
        << tree();
    tour::tapNode(join);
    ASSERT_TRUE(waitFor([&] { return team->getMyTeamStatus() == Model_SNS_Team::kMember; }));
    EXPECT_EQ(team->captainName(), "队友乙");
    other.send(id::CM_DISMISSGROUP);
    EXPECT_TRUE(waitFor([&] { return team->getMyTeamStatus() == Model_SNS_Team::kNoTeam && !team->members(); }));
}

} // namespace
