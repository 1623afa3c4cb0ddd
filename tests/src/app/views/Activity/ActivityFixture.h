#pragma once
// In the game for the activity tests: the real main scene and UI root over the
// loopback server, the activity switches open, and helpers that open the centre,
// answer its requests and read what it sent.
#include "../TitleWingFixture.h"
#include "src/app/FunctionIDs.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/views/Activity/ActivityInfoView.h"

#include <utility>
#include <vector>

namespace activitytest {

class ActivityTest : public mainscenetest::TitleWingTest {
protected:
    using Request = std::pair<long long, long long>; // module, function

    void SetUp() override
    {
        TitleWingTest::SetUp();
        playIn();
        if (HasFatalFailure()) return;
        openSwitches({Module_Switch_ID::YANHUA, Module_Switch_ID::ACTIVITY_DUOBAO, Module_Switch_ID::ANSWER_QUESTION,
                      Module_Switch_ID::TOWNER, Module_Switch_ID::ACTIVITY_CASTLE_DUOBAO,
                      Module_Switch_ID::ACTIVITY_SINGLEBOSS, Module_Switch_ID::ACTIVITY_DUOBAOQIBING});
    }
    void openSwitches(const std::vector<int>& ids)
    {
        unsigned long long words[3] = {0, 0, 0};
        for (int id : ids) words[(id - 1) / 32] |= 1ull << ((id - 1) % 32);
        jsonReply(ModuleID::MODULE_ID_MODULE_MANAGER, 1,
                  nlohmann::json{{"SwitchFlag1", words[0]}, {"SwitchFlag2", words[1]}, {"SwitchFlag3", words[2]}}
                      .dump());
        take(NetMsgID::CM_REQ_JSONFUNCTION);
    }
    // The group list as the server sends it.
    static nlohmann::json groups(const std::vector<int>& modules)
    {
        nlohmann::json list = nlohmann::json::array();
        for (int m : modules) list.push_back({{"ModuleID", m}, {"ListItemName", "活动" + std::to_string(m)}});
        return list;
    }
    ActivityInfoView* open(std::optional<int> moduleID = std::nullopt)
    {
        auto view = ActivityInfoView::create(moduleID);
        held = view;
        centre = view.get();
        ui->addChild(view.get());
        return centre;
    }
    void reply(int moduleID, int funcID, const nlohmann::json& data) { jsonReply(moduleID, funcID, data.dump()); }
    std::vector<Request> requests()
    {
        std::vector<Request> out;
        for (const auto& m : take(NetMsgID::CM_REQ_JSONFUNCTION))
            out.emplace_back(m.field("ModuleID")->asInt(), m.field("FuncID")->asInt());
        return out;
    }
    bool isOpen() const { return centre && centre->getParent() != nullptr; }
    engine::Node* group(int moduleID)
    {
        return centre ? engine::seekChild(centre, "group_" + std::to_string(moduleID)) : nullptr;
    }

    ActivityInfoView* centre = nullptr;
    // Kept alive while the test looks at it: a centre that closes itself leaves the scene.
    engine::RefPtr<ActivityInfoView> held;
};

} // namespace activitytest
