#pragma once
// The wing tab of the character window: the worn wing with its level and its current
// and next effects, the next stage's wing and the cost of the next strengthening, and
// the strengthen request, which on the top level of a stage evolves the wing. Two
// popups of its own: the stage list and the evolution result.
#include "engine/scene/Scene.h"
#include "src/app/views/wing/Model_Wing_upgrade.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tolv {
class ItemInfo;
class MsgObject;
} // namespace tolv
class Widget_ResPlusList;

// One attribute line of the wing: its name and its value text ("min ~ max" or one value).
struct WingAttrLine {
    std::string name;
    std::string value;
};

// What the last strengthen request was sent with; the evolution popup shows it.
struct WingSubmitInfo {
    bool isMaxLevel = false;
    // The stage whose top is the real level and the one after it; empty when none.
    std::vector<WingStage> cfg;
    std::vector<std::string> str_cur_attr, str_cur_value, str_next_attr, str_next_value;
};

class Dlg_Wing_upgrade : public engine::Layer {
public:
    static constexpr const char* kLayout = "wing_dialog.csb";
    // The wing pictures of every stage ("equip<n>_.png", "wing_img_name_<n>.png").
    static constexpr const char* kSheet = "res/image/ui/ui_wing.plist";
    static constexpr const char* kBurstLayout = "Animation/yingxiongshenji/yingxiongshenji_baodian.csb";
    static const std::array<int, 3> _resID;

    static engine::RefPtr<Dlg_Wing_upgrade> create();
    bool init() override;

    // The attribute lines of the wing by the player's career: the attack range of the
    // career, both defence ranges and HP; next = after the next strengthening. A range
    // counts only when both its values are non-zero, HP only when non-zero.
    // hpColon: the HP name brings its own colon (the request's lists).
    static std::vector<WingAttrLine> attrLines(const tolv::ItemInfo& wing, int career, bool next, bool hpColon);
    // "当前效果:" / "下级效果:" and the lines under it, indented.
    static std::string attrText(const std::string& header, const std::vector<WingAttrLine>& lines);

    void refreshWingInfo();
    void onUpdate_model();
    bool isMaxWing() const;
    void onUpdate_left();
    void onUpdate_right();
    void refreshMyResInfo();
    void postMsg_submit();
    void postMsg_strengthen(long long recogID, bool buy);

    const std::vector<WingStage>& wingModels() const { return wingModels_; }
    const std::optional<WingStage>& curWingInfo() const { return curWingInfo_; }
    const std::optional<WingStage>& nextWingInfo() const { return nextWingInfo_; }
    const WingSubmitInfo& submitInfo() const { return submitInfo_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Dlg_Wing_upgrade"; }

private:
    void build();
    void takeTable();
    void onRecvMsg_submit(tolv::MsgObject* msg);
    void onRecvMsg_queryInfo(tolv::MsgObject* msg);
    void redraw();
    int realLevel() const;

    std::vector<WingStage> wingModels_;
    std::optional<WingStage> curWingInfo_, nextWingInfo_;
    WingSubmitInfo submitInfo_;
    engine::Node* uiLayout_ = nullptr;
    std::optional<float> posX_lab_attr;
    engine::RefPtr<Widget_ResPlusList> resPlusList_;
};

// The stage list: one card per stage, left to right.
class div_wing_upgrade : public engine::Layer {
public:
    static constexpr const char* kLayout = "wing_popupFrame_upgrade.csb";
    static constexpr const char* kCardLayout = "wing_upgradeStep.csb";
    static engine::RefPtr<div_wing_upgrade> create();
    bool init() override;
    void setModel(std::vector<WingStage> model) { model_ = std::move(model); }
    void onEnter() override;
    std::string typeName() const override { return "div_wing_upgrade"; }

private:
    void build();
    std::vector<WingStage> model_;
    bool built_ = false;
};

// The evolution popup: the stage left and the stage reached with their attributes.
class Div_Wing_upgradeMaxLevel : public engine::Layer {
public:
    static constexpr const char* kLayout = "wing_popup_success.csb";
    static constexpr const char* kGlowLayout = "csb/Animation/beijingfangsheguang/beijingfangsheguang.csb";
    static engine::RefPtr<Div_Wing_upgradeMaxLevel> create();
    bool init() override;
    void setModel(WingSubmitInfo model) { model_ = std::move(model); }
    void onEnter() override;
    std::string typeName() const override { return "Div_Wing_upgradeMaxLevel"; }

private:
    void build();
    WingSubmitInfo model_;
    bool built_ = false;
};
