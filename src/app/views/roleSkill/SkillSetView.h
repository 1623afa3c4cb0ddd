#pragma once
// The shortcut page of the skill panel: the nine slots of the skill wheel and the
// learned skills that may go on them; a skill is dragged onto a slot, slots are cleared
// with their close buttons, and the table is saved when the page closes.
#include "engine/scene/Scene.h"

#include <vector>

namespace tolv {
class MsgObject;
} // namespace tolv
namespace engine::ui {
class ScrollView;
} // namespace engine::ui

class SkillSetView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/roleSkill/skillSetView.csb";
    static constexpr const char* kCellFrame = "skill_kongbaijineng.png";
    static constexpr const char* kClearFrame = "common_btn_close_1_1.png";
    static constexpr float kContentWidth = 420;
    static constexpr float kMinContentHeight = 500;
    static constexpr float kRowHeight = 120;
    static constexpr int kColumns = 3;

    static engine::RefPtr<SkillSetView> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "SkillSetView"; }

    // 500, or 120 × rows beyond four rows.
    static float contentHeight(int candidates);
    const std::vector<int>& getCandidates() const { return candidates_; }
    float getContentHeight() const { return contentHeight_; }
    // The icon on a slot and its clear button; none when absent.
    engine::Node* getSlotIcon(int slot) const;
    engine::Node* getClearButton(int slot) const;
    engine::Node* getCandidateIcon(int k) const;
    engine::Node* getSlot(int slot) const;

private:
    void build();
    void showSlotIcon(int slot, int magicID);
    void removeSlotIcon(int slot);
    void showClearButtons();
    void onMagicShortCutUpdate(tolv::MsgObject* msg);
    bool onTouchBegan(engine::Vec2 world);
    void onTouchMoved(engine::Vec2 world);
    void onTouchEnded(engine::Vec2 world);

    engine::RefPtr<engine::Node> layout_;
    engine::ui::ScrollView* scroll_ = nullptr;
    engine::Node* grid_ = nullptr; // Node_9
    std::vector<int> candidates_;
    std::vector<engine::Node*> candidateIcons_;
    engine::Node* drag_ = nullptr;
    int dragMagic_ = 0;
    float contentHeight_ = kMinContentHeight;
    bool built_ = false;
};
