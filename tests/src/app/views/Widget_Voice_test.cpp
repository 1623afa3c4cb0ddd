#include "core/game/GameController.h"
#include "core/msg/MsgCenter.h"
#include "engine/scene/Director.h"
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
        YAYA_APPID = "voice-app";
        Mgr_Voice::setVoiceService({
            [this] {
                auto node = engine::Node::create();
                node->setName("sdk");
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
        });
    }
    void TearDown() override
    {
        Mgr_Voice::setVoiceService(VoiceServiceCalls::defaults());
        MainPlayerModelEx::destroyInstance();
        tolv::GameController::destroyInstance();
        YAYA_APPID.clear();
        TestApp::TearDown();
    }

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
    auto manager = Mgr_Voice::create();
    ASSERT_TRUE(manager);
    EXPECT_FALSE(manager->isVisible());
    EXPECT_EQ(manager->getContentSize().width, engine::Director::getInstance()->getWinSize().width);
    EXPECT_EQ(Mgr_Voice::getInstance(), nullptr);
    EXPECT_TRUE(sent.empty());

    auto* center = tolv::MsgCenter::getInstance();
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
    Mgr_Voice::login();
    Mgr_Voice::logout();
    EXPECT_TRUE(sent.empty());

    auto* controller = tolv::GameController::getInstance();
    controller->saveSelectedCharacterName("青云");
    controller->setLastLoginUserAccountInfo(R"({"uniqueID":"U-9","serverID":3})");
    auto manager = Mgr_Voice::create();
    scene()->addChild(manager.get());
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

} // namespace
