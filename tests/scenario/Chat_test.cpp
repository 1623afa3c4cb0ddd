// Chat on the real client against the real backend, with a second character in the
// game: a whisper to a cast member from the action menu of his world line and his
// answer, whispers between the two players, a nearby line in the mini box, and a world
// line the player cannot pay for.
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/wire/MessageIds.h"
#include "engine/scene/Node.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "programs/Taps.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/roleChat/ChatMsgView.h"
#include "src/app/views/roleChat/ChatView.h"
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
    ASSERT_TRUE(waitFor([&] { return heard(T::MSGTYPE_WHISPER, me(), "在的"); }));
    EXPECT_TRUE(other.waitFor(id::SM_TEXTMESSAGE, "MsgContent", "在的").has_value());

    // His nearby line reaches the mini box too.
    ChatMsgView* box = UIRootView::getInstance()->getMainUIView()->getChatMsgView();
    const std::size_t rowsBefore = box->rows().size();
    other.send(id::CM_SAY, {{"MsgType", T::MSGTYPE_SAY}, {"MsgContent", "附近有人吗"}});
    ASSERT_TRUE(waitFor([&] { return heard(T::MSGTYPE_SAY, "路人乙", "附近有人吗"); }));
    EXPECT_GT(box->rows().size(), rowsBefore);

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
    EXPECT_FALSE(other.waitFor(id::SM_TEXTMESSAGE, "MsgContent", "世界你好", std::chrono::milliseconds(300)));
}

} // namespace
