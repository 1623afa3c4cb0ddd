#pragma once
// One slot of the skill wheel: the skill's shortcut icon, its cooldown cover and the
// mark of a switched-on skill.
#include "engine/scene/Scene.h"

namespace engine::ui {
class ProgressTimer;
class Sprite;
} // namespace engine::ui

class SkillButton : public engine::Layer {
public:
    static constexpr int IconFlag = 0;
    static constexpr const char* kCoverFrame = "skill_cd.png";
    static constexpr const char* kSwitchFrame = "skill_Switch.png";
    static constexpr const char* kSetSkillLayout = "csb/Animation/MainInterfaceUiSkillls/MainInterfaceUiSkillls.csb";

    static engine::RefPtr<SkillButton> create();
    bool init() override;

    // The icon "image/ui/SkillIcon/<id>_.png" in place of the old one.
    void createButtonIcon(int magicID);
    void SkillStatus(bool isOpen);
    // Shows the cover and sweeps it from `from` to `to` per cent over `seconds`.
    void PlayCDAction(float seconds, float from, float to = 0);
    void clearSkillCDAction();
    void clear();
    void runActionWhenSetSkill();

    engine::Node* getIcon() const;
    engine::ui::ProgressTimer* getCover() const { return cover_; }
    engine::Node* getSwitchMark() const { return mark_; }
    std::string typeName() const override { return "SkillButton"; }

private:
    engine::ui::ProgressTimer* cover_ = nullptr;
    engine::Node* mark_ = nullptr;
};

// "image/ui/SkillIcon/<id>.png", or with "_" before ".png" for the shortcut icon; built
// from the number only.
std::string skillIconPath(int magicID, bool shortcut);
