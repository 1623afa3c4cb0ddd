#pragma once
// The reward-centre button of the in-game screen's reward group. Until the reward centre
// is built it counts no rewards, so it posts nothing and stays as the layout has it.
#include "engine/ui/Button.h"

class Widget_Button_Reward : public engine::ui::Button {
public:
    static engine::RefPtr<Widget_Button_Reward> create();
    bool init() override;
    int getRewardCount() const { return 0; }
    std::string typeName() const override { return "Widget_Button_Reward"; }
};
