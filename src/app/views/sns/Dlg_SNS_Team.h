#pragma once
// The compact team panel of the task tracker's team tab. Until teams are built the
// player is in no team, and the panel says so.
#include "engine/scene/Scene.h"

class Dlg_SNS_Team : public engine::Layer {
public:
    static constexpr const char* kLayout = "sns_team.csb";

    static engine::RefPtr<Dlg_SNS_Team> create();
    bool init() override;
    // Redraws the panel from the team state.
    void onAction_refresh();

    void onEnter() override;
    std::string typeName() const override { return "Dlg_SNS_Team"; }

private:
    engine::RefPtr<engine::Node> layout_;
};
