#pragma once
// The first-recharge panel: the rewards of the first recharge and one button that
// follows the server's state: go and recharge, or claim. Once the rewards are taken
// the panel closes itself. Registered under the class name "FirstFirstRechargeView".
#include "src/app/views/recharge/RechargePanel.h"

#include <nlohmann/json.hpp>

namespace tolv {
class MsgObject;
}

class FirstRechargeView : public RechargePanel {
public:
    static constexpr const char* kLayout = "recharge/firstRecharge";
    static constexpr const char* kClassName = "FirstFirstRechargeView";
    static constexpr int kSlots = 4;

    static engine::RefPtr<FirstRechargeView> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return kClassName; }

    void showRewards(const nlohmann::json& list);
    void showState(const nlohmann::json& record);

private:
    void build();
    void onModuleReply(int funcId, const nlohmann::json& data) override;

    bool built_ = false;
    engine::Node* bg_ = nullptr;
    engine::Node* recharge_ = nullptr; // btn_cz
    engine::Node* claim_ = nullptr;    // btn_lq
};
