#pragma once
// The recharge panel: the server's recharge products in a grid of two columns with
// their first-purchase bonuses, and the player's progress towards the next VIP level.
// A tap buys: on phones through the payment model, on the Windows build by the JSON
// recharge request. Every recharge list and change record that arrives while it is
// open is shown, whoever asked for it.
#include "src/app/views/recharge/RechargePanel.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace engine::ui {
class LoadingBar;
class ScrollView;
class Text;
} // namespace engine::ui
namespace tolv {
class MsgObject;
}

class RechargeView : public RechargePanel {
public:
    static constexpr const char* kLayout = "recharge/rechargeView";
    static constexpr const char* kCellLayout = "recharge/singleRecharge";
    static constexpr float kCellHeight = 130;
    static constexpr float kLeftX = 20;
    static constexpr float kRightX = 360;
    static constexpr int kFixedNeed = 200; // shown until a change record comes
    // The Windows build's recharge request.
    static constexpr int kDesktopRechargeFunc = 10;

    static engine::RefPtr<RechargeView> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "RechargeView"; }

    void showRechargeList(const nlohmann::json& list);
    void showChangeRecord(const nlohmann::json& record);
    int cellCount() const { return static_cast<int>(cells_.size()); }

private:
    struct Cell {
        engine::Node* node = nullptr;
        engine::Node* marker = nullptr;
        engine::ui::Text* des = nullptr;
        nlohmann::json record;
    };
    void build();
    void onModuleReply(int funcId, const nlohmann::json& data) override;
    void onCellTap(std::size_t index);
    void buy(const nlohmann::json& record);
    void showVipBlock(int vipLevel);

    bool built_ = false;
    engine::Node* layout_ = nullptr;
    engine::ui::ScrollView* grid_ = nullptr;
    engine::ui::LoadingBar* bar_ = nullptr;
    engine::ui::Text* needText_ = nullptr;
    engine::Node* vipNow_ = nullptr;   // Node_1
    engine::Node* vipNext_ = nullptr;  // Node_2
    engine::Node* needBlock_ = nullptr; // Node_9
    engine::Node* vipTo_ = nullptr;    // Node_10
    std::vector<Cell> cells_;
    nlohmann::json flags_; // the last change record's flags; null before one
};
