#pragma once
// Shared by the network tests: a clean message centre, network manager and
// loopback table per test, a record of what listeners heard in order, and
// the warnings and errors that were logged.
#include "core/msg/MsgCenter.h"
#include "core/net/Loopback.h"
#include "core/net/NetManager.h"
#include "engine/base/IoPoll.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace nettest {

class Probe : public engine::Ref {};

class NetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAll();
        // Outcomes are read after one poll; the budget tests set one of their own.
        tolv::NetManager::setDrainBudget(0);
        previousSink_ = engine::logging::setSink([this](engine::LogLevel level, const std::string& text) {
            if (level >= engine::LogLevel::Warn) logs.push_back(text);
        });
    }

    void TearDown() override
    {
        resetAll();
        tolv::NetManager::setDrainBudget(tolv::NetManager::kDefaultDrainBudget);
        engine::logging::setSink(previousSink_);
    }

    static void resetAll()
    {
        tolv::NetManager::resetInstance();
        tolv::MsgCenter::resetInstance();
        tolv::clearLoopbackEndpoints();
    }

    // Each heard message is recorded as "net 4" or "local 12"; `tag` tells
    // several listeners of one number apart ("net 251 A").
    void listenNet(std::initializer_list<int> ids, engine::Ref* target = nullptr, const std::string& tag = "")
    {
        for (int id : ids)
            center()->addNetMsgListener(
                id, target ? target : probe.get(), [this, tag](int msgId, tolv::MsgObject*) {
                    heard.push_back("net " + std::to_string(msgId) + (tag.empty() ? "" : " " + tag));
                });
    }

    void listenLocal(std::initializer_list<int> ids)
    {
        for (int id : ids)
            center()->addLocalMsgListener(id, probe.get(), [this](int msgId, tolv::MsgObject*) {
                heard.push_back("local " + std::to_string(msgId));
            });
    }

    static void pollTimes(int n)
    {
        for (int i = 0; i < n; ++i) engine::io::pollAll();
    }

    static tolv::MsgCenter* center() { return tolv::MsgCenter::getInstance(); }
    static tolv::NetManager* net() { return tolv::NetManager::getInstance(); }

    engine::RefPtr<Probe> probe = engine::makeRef<Probe>();
    std::vector<std::string> heard;
    std::vector<std::string> logs;

private:
    engine::logging::Sink previousSink_;
};

} // namespace nettest
