#pragma once
// A stay in the game for the model tests: a virtual clock, a fresh writable
// folder, a clean message centre and network manager, a loopback game server
// that records every request, and a main player named "Hero".
#include "core/game/GameController.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/Loopback.h"
#include "core/net/LoopbackRecorder.h"
#include "core/net/NetManager.h"
#include "engine/base/IoPoll.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "src/app/GameEntry.h"
#include "src/app/NetMsgID.h"
#include "support/TestApp.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

namespace apptest {

// A listener target.
class Probe : public engine::Ref {};

// One JSON function request as the server received it.
struct JsonCall {
    int moduleID;
    int funcID;
    std::string data;
    bool operator==(const JsonCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const JsonCall& c)
{
    return os << "{" << c.moduleID << ", " << c.funcID << ", '" << c.data << "'}";
}

class GameServerFixture : public testsupport::TestApp {
protected:
    static constexpr const char* kPlayerName = "Hero";
    static constexpr int kPlayerObjID = 77;

    void SetUp() override
    {
        TestApp::SetUp();
        resetServices();
        engine::FileUtils::getInstance().setWritablePath(writableDir().string());
        tolv::GameController::getInstance()->setWritablePath(writableDir().string());
        g_gameConfCache = nlohmann::json::object();

        auto* player = tolv::MainPlayerModel::createInstance();
        player->setName(kPlayerName);
        player->setObjID(kPlayerObjID);

        server = tolv::LoopbackRecorder::install("game.test", 7000);
        tolv::NetManager::getInstance()->connectGameServer("game.test", 7000);
        engine::io::pollAll();
        ASSERT_TRUE(tolv::NetManager::getInstance()->isConnected(tolv::LinkKind::Game));
    }

    void TearDown() override
    {
        resetServices();
        TestApp::TearDown();
    }

    static void resetServices()
    {
        tolv::NetManager::resetInstance();
        tolv::MsgCenter::resetInstance();
        tolv::clearLoopbackEndpoints();
        tolv::MainPlayerModel::destroyInstance();
        tolv::GameController::destroyInstance();
        engine::UserDefault::destroyInstance();
        g_gameConfCache = nlohmann::json::object();
    }

    // Pushes a server message through the real link and decoder.
    void push(const tolv::NetMsgObject& message)
    {
        ASSERT_TRUE(server->push(message));
        engine::io::pollAll();
    }

    void reply(int moduleID, int funcID, const std::string& jsonText)
    {
        auto ack = tolv::SM_AckJsonFunction::create();
        ack->setModuleID(moduleID);
        ack->setFuncID(funcID);
        ack->setJsonData(jsonText);
        push(*ack);
    }
    void reply(int moduleID, int funcID, const char* jsonText)
    {
        reply(moduleID, funcID, std::string(jsonText));
    }
    void reply(int moduleID, int funcID, const nlohmann::json& data) { reply(moduleID, funcID, data.dump()); }

    // Every request received since the last take.
    std::vector<tolv::wire::WireMessage> takeReceived()
    {
        engine::io::pollAll();
        auto received = server->received();
        server->clearReceived();
        return received;
    }

    // The JSON function requests received since the last take.
    std::vector<JsonCall> takeJsonCalls()
    {
        std::vector<JsonCall> calls;
        for (const auto& message : takeReceived()) {
            if (message.id != NetMsgID::CM_REQ_JSONFUNCTION) continue;
            auto request = tolv::CM_ReqJsonFunction::fromWire(message);
            calls.push_back({static_cast<int>(request->getModuleID()), static_cast<int>(request->getFuncID()),
                             request->getJsonData()});
        }
        return calls;
    }

    std::shared_ptr<tolv::LoopbackRecorder> server;
};

} // namespace apptest
