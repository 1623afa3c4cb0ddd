#pragma once
// The player's skill panel: the job's skills, learned and not yet learned, the selected
// skill's details, training by taps or an accelerating hold, the advance step of
// four-level skills, the auto-use switch, and the shortcut page under the second tab.
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

#include <map>
#include <string>

namespace tolv {
class MsgObject;
} // namespace tolv
namespace engine::ui {
class CheckBox;
class ListView;
class Widget;
} // namespace engine::ui
class SkillSetView;
class Widget_Switch;

class SkillInfoView : public engine::Layer {
public:
    static constexpr const char* kFrameLayout = "csb/roleSkill/RoleSkillBg.csb";
    static constexpr const char* kPageLayout = "csb/roleSkill/SkillInfo.csb";
    static constexpr const char* kLearnedRowLayout = "csb/SkillItemInfo1.csb";
    static constexpr const char* kUnlearnedRowLayout = "csb/SkillItemInfo.csb";
    static constexpr const char* kMeridianHeading = "skill_jingmai.png";
    static constexpr float kPressSeconds = 0.25f;
    static constexpr float kRepeatSeconds = 0.05f;
    static constexpr float kStepSeconds = 0.5f;
    static constexpr int kMeridianSkills = 12;
    static constexpr const char* kLowLevelTip = "角色等级小于技能修炼所需等级";
    static constexpr const char* kFewItemsTip = "所需材料不足!";

    static engine::RefPtr<SkillInfoView> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "SkillInfoView"; }

    // The red dot of the skill button: a listed learned skill can be trained now.
    static bool showRedPoint();
    // Whether a row's advance flag shows for that skill now.
    static bool canAdvance(int magicID);
    void showJinJieFlag(bool flag, int magicID);
    // CM_REQ_ADDSKILLEXP for the current skill; nothing without one.
    void sendMsgToServer(int amount);

    int getCurrentSkill() const { return currentSkill_; }
    int getShownSkill() const { return addMagicID; }
    int getStep() const { return upgradeExpCnt; }
    // The row container of a learned skill; none for others.
    engine::ui::Widget* getRow(int magicID) const;
    engine::ui::ListView* getList() const { return list_; }
    SkillSetView* getSetView() const;

private:
    void build();
    void buildList();
    void select(int magicID, bool withSound);
    void showDetails(int magicID, bool whole);
    void refreshRow(int magicID);
    void onTrainTouch(int type);
    void startRepeat();
    void testUpdate(float dt);
    void stopHold();
    void resetStep();
    void addSkillExp(tolv::MsgObject* msg);
    void addMagic(tolv::MsgObject* msg);
    void setSkillIsAuto(bool on);
    void onOpenSetView();
    void onCloseSetView();
    void close();

    engine::RefPtr<engine::Node> frame_;
    engine::Node* page_ = nullptr;
    engine::ui::ListView* list_ = nullptr;
    engine::ui::CheckBox* tab1_ = nullptr;
    engine::ui::CheckBox* tab2_ = nullptr;
    Widget_Switch* autoSwitch_ = nullptr;
    std::map<int, engine::ui::Widget*> rows_;
    int currentSkill_ = 0;
    int addMagicID = 0;
    int upgradeExpCnt = 1;
    float upgradeSpeedChangeTimeCnt = 0;
    engine::Scheduler::Handle pressTimer_ = 0, repeatTimer_ = 0;
    double lastSend_ = -1;
    bool built_ = false;
    bool hotPointRegistered_ = false;
};
