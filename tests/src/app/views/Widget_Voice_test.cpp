/*
 * Checks voice recording and playback with the external voice service replaced by functions that
 * only write down each call. A manager node becomes the current instance while it is in the scene;
 * it creates the service's node, starts it, and from then on turns button touches into record,
 * stop and upload commands. The service's answers come back as local messages holding JSON, which
 * the tests post by hand. The commands must come in a fixed order, so most checks compare the
 * recorded list as a whole.
 */
#include "core/game/GameController.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/LocalMessages.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Widget_Voice.h"
#include "src/config.h"
#include "support/TestApp.h"

#include <string>
#include <vector>

namespace {

class VoiceTest : public testsupport::TestApp {
protected:
    void SetUp() override
    {
        TestApp::SetUp();
        // The id has to be set before a manager enters the scene, since entering passes it on to
        // the service's start call.
        YAYA_APPID = "voice-app";
        // The functions installed here capture this fixture, so they may be called only while it
        // lives; TearDown puts the default calls back for that reason.
        Mgr_Voice::setVoiceService({
            [this] {
                auto node = engine::Node::create();
                node->setName("sdk");
                // Only a raw pointer is kept, to compare nodes later; the returned reference hands
                // the node to the manager.
                sdk = node.get();
                return node;
            },
            [this](engine::Node* node, const std::string& appId, bool flag) {
                sent.push_back({node, "init " + appId + (flag ? " true" : " false")});
            },
            [this](engine::Node* node, const std::string& name, const std::string& uniqueId) {
                sent.push_back({node, "login " + name + " " + uniqueId});
            },
            [this](engine::Node* node, const std::string& command) {
                sent.push_back({node, command});
            },
            [this](engine::Node* node, const std::string& ext) { sent.push_back({node, "record " + ext}); },
            [this](engine::Node* node) { sent.push_back({node, "stop"}); },
            [this](engine::Node* node, const std::string& url, bool) { sent.push_back({node, "play " + url}); },
        });
    }
    // The service goes back to its defaults first, then the singletons and the app id are cleared,
    // so no test starts with another's login data. The base class is torn down last.
    void TearDown() override
    {
        Mgr_Voice::setVoiceService(VoiceServiceCalls::defaults());
        MainPlayerModelEx::destroyInstance();
        tolv::GameController::destroyInstance();
        YAYA_APPID.clear();
        TestApp::TearDown();
    }

    // One recorded call: the node it was made on and a short text of the command with its
    // arguments.
    struct Sent {
        engine::Node* node;
        std::string what;
        bool operator==(const Sent&) const = default;
    };
    engine::Node* sdk = nullptr;
    std::vector<Sent> sent;
};

TEST_F(VoiceTest, ManagerIsTheInstanceOnlyWhileInTheScene)
{
    // Creating a manager does nothing outward yet: it is not the instance, and the service has
    // heard nothing until the node is added to the scene.
    auto manager = Mgr_Voice::create();
    ASSERT_TRUE(manager);
    EXPECT_FALSE(manager->isVisible());
    EXPECT_EQ(manager->getContentSize().width, engine::Director::getInstance()->getWinSize().width);
    EXPECT_EQ(Mgr_Voice::getInstance(), nullptr);
    EXPECT_TRUE(sent.empty());

    auto* center = tolv::MsgCenter::getInstance();
    // Taken before the manager enters, so the count at the end shows that leaving the scene
    // removes every listener it added.
    const auto listenersBefore = center->listenerCount();
    scene()->addChild(manager.get());
    EXPECT_EQ(Mgr_Voice::getInstance(), manager.get());
    EXPECT_EQ(center->listenerCount(manager.get()), 1u);
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(sdk->getParent(), manager.get());
    EXPECT_EQ(sent, (std::vector<Sent>{{sdk, "init voice-app false"}}));
    center->postLocalMsg(LocalMsgID::LM_VOICE); // heard without harm

    manager->removeFromParent();
    EXPECT_EQ(Mgr_Voice::getInstance(), nullptr);
    EXPECT_EQ(center->listenerCount(), listenersBefore);
    EXPECT_EQ(center->listenerCount(manager.get()), 0u);
}

TEST_F(VoiceTest, LoginAndLogoutActOnTheManagerInTheScene)
{
    // Without a manager in the scene both static calls are quietly ignored.
    Mgr_Voice::login();
    Mgr_Voice::logout();
    EXPECT_TRUE(sent.empty());

    auto* controller = tolv::GameController::getInstance();
    controller->saveSelectedCharacterName("青云");
    // The login takes its name from the saved character and its id from the uniqueID field of this
    // JSON text.
    controller->setLastLoginUserAccountInfo(R"({"uniqueID":"U-9","serverID":3})");
    auto manager = Mgr_Voice::create();
    scene()->addChild(manager.get());
    // Drops the start call made when the manager entered, leaving only login and logout to
    // compare.
    sent.clear();

    Mgr_Voice::login();
    Mgr_Voice::logout();
    EXPECT_EQ(sent, (std::vector<Sent>{{sdk, "login 青云 U-9"}, {sdk, "logout"}}));
}

TEST_F(VoiceTest, RecordPopupIsANode)
{
    auto popup = PopupDialog_Voice_Record::create();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getName(), "PopupDialog_Voice_Record");
}

// A manager in the scene with one bound record button, the pop-up beside it, and the
// service's reports posted by hand.
class RecordTest : public VoiceTest {
protected:
    void SetUp() override
    {
        VoiceTest::SetUp();
        engine::FileUtils::getInstance().setResourceRoot(TEST_RES_DIR);
        auto popupNode = PopupDialog_Voice_Record::create();
        scene()->addChild(popupNode.get());
        popup = popupNode.get();
        auto m = Mgr_Voice::create();
        scene()->addChild(m.get());
        manager = m.get();
        auto b = engine::ui::Button::create();
        b->setContentSize({60, 60});
        b->setPosition({100, 100});
        scene()->addChild(b.get());
        button = b.get();
        // Binding twice on purpose: a second binding of the same button must not count again, or
        // one touch would be handled twice.
        Mgr_Voice::bindRecordButton(button);
        Mgr_Voice::bindRecordButton(button);
        // Both listeners are registered under the manager and collect what a chat window would
        // receive: finished uploads, and the tips shown to the player.
        tolv::MsgCenter::getInstance()->addLocalMsgListener(
            LocalMsgID::LM_SCRIPT_ACTION_SUCCESS_UPLOAD_VOICE, manager,
            [this](int id, tolv::MsgObject* msg) { uploads.push_back(recvScriptMsg(id, msg)); });
        tolv::MsgCenter::getInstance()->addLocalMsgListener(LocalMsgID::LM_TIP_NORMAL, manager,
                                                            [this](int, tolv::MsgObject* msg) {
                                                                if (auto* t = tolv::msgCast<tolv::LM_TipInfo>(msg))
                                                                    tips.push_back(t->getText());
                                                            });
        sent.clear();
    }
    // Wraps the data as the service does, as JSON text with a funcID and data. The tests use 3 for
    // a finished recording with its length and 4 for the result of an upload.
    void report(int funcId, const nlohmann::json& data)
    {
        auto info = tolv::LM_GeneralInfo::create();
        info->setContentString(nlohmann::json{{"funcID", funcId}, {"data", data}}.dump());
        tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_VOICE, info.get());
    }
    // Calls the touch handler directly with the event type, so the tests do not depend on hit
    // testing.
    void press() { manager->doAction_record(button, static_cast<int>(engine::ui::Widget::TouchEventType::Began)); }
    void release() { manager->doAction_record(button, static_cast<int>(engine::ui::Widget::TouchEventType::Ended)); }
    // Returns the commands since the last call and forgets them, so each check sees only its own
    // step. Calling it without using the result clears the list.
    std::vector<std::string> said()
    {
        std::vector<std::string> out;
        for (const Sent& s : sent) out.push_back(s.what);
        sent.clear();
        return out;
    }

    Mgr_Voice* manager = nullptr;
    PopupDialog_Voice_Record* popup = nullptr;
    engine::ui::Button* button = nullptr;
    std::vector<nlohmann::json> uploads;
    std::vector<std::string> tips;
};

TEST_F(RecordTest, AShortRecordingIsDroppedAndALongOneIsUploadedOnce)
{
    EXPECT_EQ(manager->boundButtons(), 1u) << "bound once";
    // This text is handed to the service with the record command and comes back in the ext field
    // of the upload result.
    Mgr_Voice::setAllBindRecordButtonInfo("!$");
    press();
    EXPECT_EQ(manager->getRecordStatus(), Mgr_Voice::kRecording);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->getTips(), Mgr_Voice::kSlideToCancel);
    release();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(said(), (std::vector<std::string>{"record !$", "stop"}));
    EXPECT_EQ(manager->getRecordStatus(), Mgr_Voice::kEnded);
    // Releasing only stops the recording; whether it is kept is decided when the service reports
    // its length. At 300 ms it is dropped with a tip, while 2400 ms below leads to an upload.
    report(3, {{"time", 300}});
    EXPECT_EQ(tips, std::vector<std::string>{Mgr_Voice::kTooShortTip});
    EXPECT_TRUE(said().empty()) << "nothing uploaded";

    press();
    release();
    said();
    report(3, {{"time", 2400}});
    EXPECT_EQ(said(), std::vector<std::string>{"upload"});
    const nlohmann::json done = {{"retCode", 0}, {"url", "http://v/1"}, {"time", 2400}, {"ext", "!$"}};
    report(4, done);
    // The service may report one upload twice, and a url already passed on is not passed on again.
    report(4, done);
    EXPECT_EQ(uploads, std::vector<nlohmann::json>{done}) << "the same url goes to chat once";
    // A retCode other than 0 means the upload failed, so nothing reaches chat, yet the status
    // still returns to idle.
    report(4, {{"retCode", 7}, {"url", "http://v/2"}});
    EXPECT_EQ(uploads.size(), 1u);
    EXPECT_EQ(manager->getRecordStatus(), Mgr_Voice::kIdle);
}

TEST_F(RecordTest, TheCountdownEndsTheRecordingTwentySevenSecondsAfterThePress)
{
    press();
    EXPECT_EQ(manager->getRecordLeaveTime(), 27);
    // The limit is 27 s and the pop-up switches to the countdown at 5 s left. At 21.9 s there are
    // 5.1 s left and the normal tip stays; at 22.1 s it reads 5, at 26.1 s it reads 1, and at 27.1
    // s the recording has stopped by itself.
    advanceSeconds(21.9f);
    EXPECT_EQ(popup->getTips(), Mgr_Voice::kSlideToCancel);
    advanceSeconds(0.2f);
    EXPECT_EQ(popup->getTips(), "剩余时间：5”");
    advanceSeconds(4);
    EXPECT_EQ(popup->getTips(), "剩余时间：1”");
    EXPECT_EQ(manager->getRecordStatus(), Mgr_Voice::kRecording);
    advanceSeconds(1);
    EXPECT_EQ(manager->getRecordStatus(), Mgr_Voice::kEnded);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(said(), (std::vector<std::string>{"record ", "stop"}));
    release(); // the finger lifts afterwards: nothing more
    // Once the countdown has ended the recording, neither a release nor a cancel may send a second
    // stop.
    manager->doAction_record(button, static_cast<int>(engine::ui::Widget::TouchEventType::Cancelled));
    EXPECT_TRUE(said().empty());
}

TEST_F(RecordTest, ACancelledRecordingSendsNothing)
{
    press();
    manager->doAction_record(button, static_cast<int>(engine::ui::Widget::TouchEventType::Cancelled));
    EXPECT_EQ(manager->getRecordStatus(), Mgr_Voice::kIdle);
    // 4000 ms would be long enough to upload, so it is the cancel that holds it back. The service
    // still reports a length, because a cancel also sends stop.
    report(3, {{"time", 4000}});
    EXPECT_EQ(said(), (std::vector<std::string>{"record ", "stop"})) << "no upload after a cancel";
    Mgr_Voice::unbindRecordButton(button);
    EXPECT_EQ(manager->boundButtons(), 0u);
}

TEST_F(RecordTest, ContentsAndBubbles)
{
    struct Prefix {
        const char* ext;
        const char* prefix;
    };
    const nlohmann::json info = {{"time", 1500}, {"url", "http://v/1"}};
    // A leading slash marks a name, and the prefix runs up to and including the first space: the
    // words after it are cut, and a missing space is added. Other texts are used as they are. The
    // character 4 in front marks the message as voice.
    for (const Prefix& p : {Prefix{"", ""}, Prefix{"!$", "!$"}, Prefix{"/阿飞 ", "/阿飞 "},
                            Prefix{"/阿飞 你好", "/阿飞 "}, Prefix{"/阿飞", "/阿飞 "}})
        EXPECT_EQ(Mgr_Voice::formatVoiceInfo(p.ext, info), std::string("\x04") + p.prefix + info.dump()) << p.ext;

    struct Bubble {
        int ms;
        float bar;
        const char* seconds;
    };
    // The bar grows from 30 to 115 over 30 seconds, so 1.4 s gives 30 + 85 * 1.4 / 30, about
    // 33.97. The label rounds to whole seconds: 1400 ms shows 1 and 1500 ms shows 2.
    for (const Bubble& b : {Bubble{30000, 115, "30\""}, Bubble{1400, 30 + 85 * 1.4f / 30, "1\""},
                            Bubble{1500, 30 + 85 * 1.5f / 30, "2\""}}) {
        auto bubble = Mgr_Voice::createVoiceImage({{"time", b.ms}, {"url", "http://v/9"}});
        ASSERT_TRUE(bubble);
        EXPECT_NEAR(find("img_time", bubble.get())->getContentSize().width, b.bar, 0.01) << b.ms;
        EXPECT_EQ(find<engine::ui::Text>("lab_time", bubble.get())->getString(), b.seconds);
    }
    auto bubble = Mgr_Voice::createVoiceImage({{"time", 2000}, {"url", "http://v/9"}});
    bubble->setPosition({400, 300});
    scene()->addChild(bubble.get());
    // A tap first stops whatever is playing and then starts this url, so two voices do not
    // overlap.
    tap(bubble.get());
    EXPECT_EQ(said(), (std::vector<std::string>{"stop", "play http://v/9"}));
}

} // namespace
