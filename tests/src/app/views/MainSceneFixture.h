#pragma once
// The main scene for scenario tests: the real root shown by ShowMainView, the loopback
// game server (records requests, pushes server messages), a fake web, a scripted host,
// and stand-ins for the login-stage screens that the login subsystem will provide.
// will provide.
#include "core/game/CoreSetup.h"
#include "core/game/GameController.h"
#include "core/game/MainPlayerModel.h"
#include "core/game/AudioManager.h"
#include "core/game/LocalSettingMgr.h"
#include "core/game/MapModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/Loopback.h"
#include "core/net/LoopbackRecorder.h"
#include "core/net/NetManager.h"
#include "engine/base/IoPoll.h"
#include "engine/host/HostApplication.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "src/app/Const.h"
#include "src/app/GameEntry.h"
#include "src/app/LocalMsgID.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/IAPManagerModel.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/LoadingView.h"
#include "src/app/views/MainView.h"
#include "src/app/views/RoleJingMai.h"
#include "src/app/views/SharedWidgetHooks.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/auction/Model_Auction.h"
#include "src/app/views/gem/Model_Gem_Mountiong.h"
#include "src/app/views/guide/Model_Guide.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "support/FakeHttp.h"
#include "support/GameReset.h"
#include "support/ScriptedHost.h"
#include "support/TestApp.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mainscenetest {

// A login-stage screen that remembers whether its music was stopped.
class FakeLoginScreen : public engine::Layer, public LoginStageScreen {
public:
    static engine::RefPtr<FakeLoginScreen> create(const std::string& name)
    {
        auto screen = engine::createNode<FakeLoginScreen>();
        screen->setName(name);
        return screen;
    }
    void stopBackGroundMusic() override { ++musicStops; }
    int musicStops = 0;
};

class MainSceneTest : public testsupport::TestApp {
protected:
    static constexpr const char* kGameHost = "game.test";
    static constexpr int kGamePort = 7000;

    void SetUp() override
    {
        TestApp::SetUp();
        resetServices();
        auto& files = engine::FileUtils::getInstance();
        files.setResourceRoot(std::filesystem::path(TEST_RES_DIR).parent_path().string());
        files.setSearchPaths({"res/"});
        files.setWritablePath(writableDir().string());
        engine::Application::getInstance().setTargetPlatform(engine::Platform::Android);
        engine::Application::getInstance().setClock([this] { return clock; });
        host = std::make_shared<testsupport::ScriptedHost>();
        engine::HostApplication::setCurrent(host);
        tolv::setupCore({writableDir().string(), TEST_RES_DIR});

        auto& hooks = SharedWidgetHooks::slots();
        hooks.createLoginView = [] {
            return engine::RefPtr<engine::Node>(FakeLoginScreen::create("LoginView"));
        };
        hooks.createAutoReconnectView = [] {
            return engine::RefPtr<engine::Node>(FakeLoginScreen::create("AutoReconnectView"));
        };

        server = tolv::LoopbackRecorder::install(kGameHost, kGamePort);
        tolv::NetManager::getInstance()->connectGameServer(kGameHost, kGamePort);
        engine::io::pollAll();
    }

    void TearDown() override
    {
        engine::Director::reset(); // the scene leaves while the services still stand
        // Fire-and-forget requests (the install report) end while the fake web stands.
        for (int i = 0; i < 5 && http->pendingCount() > 0; ++i) engine::io::pollAll();
        resetServices();
        TestApp::TearDown();
    }

    void resetServices() { testsupport::resetGameServices(); }

    // The real root, running after one frame.
    MainView* showMain()
    {
        ShowMainView();
        advanceFrames(1);
        return MainView::getInstance();
    }
    MainView* root() { return MainView::getInstance(); }
    engine::Node* child(int tag) { return root() ? root()->getChildByTag(tag) : nullptr; }
    int countChildren(int tag)
    {
        int n = 0;
        for (auto& c : root()->getChildren()) n += c->getTag() == tag;
        return n;
    }

    void push(const tolv::NetMsgObject& message)
    {
        ASSERT_TRUE(server->push(message));
        engine::io::pollAll();
    }
    // SM_INTVALUE_CHANGED of one of the player's values.
    void intValue(long long obj, int type, long long value)
    {
        auto msg = tolv::SM_IntValueChanged::create();
        msg->setObjID(obj);
        msg->setType(type);
        msg->setValue(value);
        push(*msg);
    }
    void post(int id, tolv::MsgObject* payload = nullptr)
    {
        tolv::MsgCenter::getInstance()->postLocalMsg(id, payload);
    }

    void showLoading(const std::string& name = "Hero", bool fake = false)
    {
        auto payload = tolv::LM_ShowLoading::create();
        payload->setIsFake(fake);
        payload->setCharName(name);
        post(LocalMsgID::LM_SHOW_LOADING_VIEW, payload.get());
    }
    // The server accepts the character: the core then posts the UI-root and close steps.
    void enterGame(const std::string& name = "Hero")
    {
        auto enter = tolv::SM_EnterGame::create();
        enter->setName(name);
        enter->setLevel(10);
        enter->setHP(100);
        push(*enter);
    }

    // The transaction answers the client sent since the last take: (id, result).
    std::vector<std::pair<long long, long long>> commits()
    {
        std::vector<std::pair<long long, long long>> out;
        for (const auto& m : take(NetMsgID::CM_TRAN_COMMIT)) {
            auto commit = tolv::CM_TranCommit::fromWire(m);
            out.emplace_back(commit->getTranID(), commit->getResult());
        }
        return out;
    }
    // Client messages received by the game server since the last take, by id.
    std::vector<tolv::wire::WireMessage> take(int id)
    {
        engine::io::pollAll();
        std::vector<tolv::wire::WireMessage> out;
        for (const auto& m : server->received())
            if (m.id == id) out.push_back(m);
        server->clearReceived();
        return out;
    }

    double clock = 1'700'000'000;
    std::shared_ptr<testsupport::ScriptedHost> host;
    std::shared_ptr<tolv::LoopbackRecorder> server;
    testsupport::ScopedFakeHttp http;
};

} // namespace mainscenetest
