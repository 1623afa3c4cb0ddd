#pragma once
// The lucky wheel's link to the server: asks for the base and change records,
// starts a spin and claims its prize, keeps the last record of each kind and
// tells its one widget (the open wheel dialog) about every reply. It also says
// how the next spin would be paid. It lives as a child of the open dialog and is
// released when the dialog closes, so no record outlives an opening.
#include "engine/scene/Node.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace tolv {
class MsgObject;
} // namespace tolv

// What the model's widget answers.
class TurnTableWidget {
public:
    virtual ~TurnTableWidget() = default;
    virtual void onRefresh_baseInfo(const nlohmann::json& info) = 0;
    virtual void onRefresh_freeInfo(const nlohmann::json& info) = 0;
    // The result is the model's info_turnReslut.
    virtual void onRefresh_startTurn() = 0;
    virtual void onRefresh_endTurn(const nlohmann::json& result) = 0;
};

class Model_TurnTable : public engine::Node {
public:
    // Payment codes of the next spin.
    static constexpr int kCannotPay = 0, kByIngots = 1, kByCoins = 2, kFree = 4;

    static Model_TurnTable* getInstance();
    static void releaseInstance();
    static bool hasInstance();

    bool init() override;
    // The widget must be a TurnTableWidget; none clears it.
    void addNotifyWidget(engine::Node* widget);
    void removeNotifyWidget(engine::Node* widget);

    static void queryBaseInfo();
    static void queryFreeInfo();
    static void doAction_startTurn();
    static void doAction_endTurn();

    int getEnoughResStatus() const;
    void onRecv_JsonMsg(int msgID, tolv::MsgObject* msg);

    const std::optional<nlohmann::json>& getBaseInfo() const { return info_base; }
    const std::optional<nlohmann::json>& getFreeInfo() const { return info_free; }
    const std::optional<nlohmann::json>& getTurnResult() const { return info_turnReslut; }
    std::optional<long long> getTurnRetcode() const { return info_turnRetcode; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Model_TurnTable"; }

private:
    TurnTableWidget* widget() const;

    engine::RefPtr<engine::Node> widget_;
    std::optional<nlohmann::json> info_base, info_free, info_turnReslut;
    std::optional<long long> info_turnRetcode;
};
