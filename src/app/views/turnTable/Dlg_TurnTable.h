#pragma once
// The lucky-wheel dialog: six slots, a spin paid by the free spin, lucky coins or
// ingots, once or automatically, with or without the run animation (a stored
// per-character setting). A run lights the slots twice round and on to the
// server's slot, one every 0.1 s, then shows the prize and claims it. It draws
// the records of its model, which lives as its child.
#include "engine/scene/Scene.h"
#include "src/app/views/turnTable/Model_TurnTable.h"

#include <array>
#include <nlohmann/json.hpp>

namespace engine::ui {
class CheckBox;
class Text;
class Widget;
} // namespace engine::ui

class Dlg_TurnTable : public engine::Layer, public TurnTableWidget {
public:
    static constexpr const char* kLayout = "csb/turnTable/Dlg_TurnTable.csb";
    static constexpr const char* kHighlight = "csb/Animation/morlunzhuangpan/zhuangpanliuguang.csb";
    static constexpr const char* kSheetImage = "image/ui/Animation/morlunzhuangpan/ui_animation_morlunzhuangpan_bide.png";
    static constexpr const char* kSpecialDecoration = "csb/Animation/morlunzhuangpan/bide.csb";
    static constexpr const char* kFloatingHolder = "csb/Animation/morlunzhuangpan/daojufudong.csb";
    static constexpr const char* kSkipKey = "turnTable_skipAni";
    static constexpr const char* kGuide = "guide_turnTable";
    static constexpr const char* kGuideView = "guide_TurnTable_View";
    static constexpr const char* kAutoText = "自动转";
    static constexpr const char* kStopText = "停止";
    static constexpr const char* kCoinsGone = "当前所持有幸运币数量为0，您可以使用元宝继续进行转盘操作。";
    static constexpr float kTurnTick = 0.1f;
    static constexpr float kRefreshDelay = 2.0f;
    static constexpr float kAutoDelay = 2.0f;

    // Spin states.
    static constexpr int kIdle = 0, kOnce = 1, kAuto = 2, kAutoStopping = 4;

    static engine::RefPtr<Dlg_TurnTable> create();
    bool init() override;

    void onRefresh_baseInfo(const nlohmann::json& info) override;
    void onRefresh_freeInfo(const nlohmann::json& info) override;
    void onRefresh_startTurn() override;
    void onRefresh_endTurn(const nlohmann::json& result) override;

    void onInit_action();
    void postMsg_startTurn();
    void refresh_reward();
    void onMoveAction(int idx);
    void onUpdate_turnTable(float dt);
    void onUpdate_gain();

    int getStatus() const { return _status; }
    bool getSkipAni() const { return isSkipAni; }
    // The slot highlights exist once their sheet has loaded.
    bool hasHighlights() const { return _aniMove[0] != nullptr; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Dlg_TurnTable"; }

private:
    void close();
    void setStatus(int status);
    void createHighlights();
    void light(int slot, bool last);
    void startCountdown(long long seconds);
    // The prize or a guaranteed good, with its name below.
    void putItem(engine::Node* holder, long long itemID, long long count);
    engine::Node* seek(const char* name) const;

    engine::RefPtr<engine::Node> _uiLayout;
    engine::RefPtr<Model_TurnTable> _model;
    int _status = kIdle;
    bool isSkipAni = false;
    bool isAutoTurnByYB = false;
    bool _hasDelayRefresh = false;
    bool _wired = false;
    engine::RefPtr<engine::Node> _resPlusList;
    std::array<engine::Node*, 6> _aniMove{};
    float _turnTick = kTurnTick;
    int _targetIndex = 0;
    int _turnCurIndex = 0;
    int _turnEndIndex = 0;
    float _turnTime = 0;
    long long _freeLeft = 0;
    engine::ui::Widget* btn_auto = nullptr;
    engine::ui::CheckBox* chk_box = nullptr;
    engine::Node* panel_ani = nullptr;
};
