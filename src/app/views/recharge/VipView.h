#pragma once
// The VIP panel: the VIP levels with their privileges, the player's progress towards the
// next level and each level's welfare pack, bought once with ingots. The level rows are
// cached for the stay in the game; the pack states, required recharges and prices are
// kept for the whole run, across openings.
#include "src/app/views/recharge/RechargePanel.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace engine::ui {
class Button;
class ListView;
class LoadingBar;
class Text;
} // namespace engine::ui
namespace tolv {
class MsgObject;
}

class VipView : public RechargePanel {
public:
    static constexpr const char* kLayout = "recharge/VipView";
    static constexpr const char* kCellLayout = "recharge/singleVipCell";
    static constexpr const char* kBaseCacheKey = "vip_base_data";
    static constexpr float kRowHeight = 56;
    static constexpr int kPackSlots = 5;
    static constexpr int kPrivilegeLabelTag = 100;

    static engine::RefPtr<VipView> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "VipView"; }

    void showRows(const nlohmann::json& rows);
    void showChangeRecord(const nlohmann::json& record);
    int selectedLevel() const;
    int topLevel() const;

    // Where the first change record's scroll puts the list's inner container: unchanged
    // up to level 3, up by (level - 3) rows to level 12, at the end (0, 0) from 13.
    static float scrolledY(int selected, float currentY, float rowHeight = kRowHeight);

private:
    void build();
    void onModuleReply(int funcId, const nlohmann::json& data) override;
    void select(int level);
    void showPrivileges(int level);
    void showPack(int level);
    void buyPack();

    bool built_ = false;
    engine::Node* layout_ = nullptr;
    engine::ui::ListView* list_ = nullptr;
    engine::ui::LoadingBar* bar_ = nullptr;
    engine::ui::Button* buy_ = nullptr;
    engine::Node* area_ = nullptr; // the privileges area, "layout" of Node_3
    engine::Node* pack_ = nullptr; // the pack's block
    std::vector<engine::Node*> markers_; // img_2 of each level's row, by level - 1
    int packLevel_ = 0;                  // the level whose pack is shown; 0 for none
};
