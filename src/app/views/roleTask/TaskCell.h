#pragma once
// One row of the task tracker: the task's coloured name with its type prefix, its trace
// text (whose link a tap follows) and the hint animations: the hand-in arrow, the
// accept arrow and the tapping finger on the main task.
#include "engine/ui/Layout.h"

#include <string>

namespace engine::ui {
class Text;
} // namespace engine::ui
namespace tolv {
class HTMLLabel;
} // namespace tolv

class TaskCell : public engine::ui::Layout {
public:
    static constexpr const char* kLayout = "csb/SingleTask.csb";
    static constexpr const char* kArrowAnimation = "csb/Animation/kejierenwujiantou/kejierenwujiantou.csb";
    static constexpr const char* kFingerAnimation = "csb/Animation/dianjiyindao/dianjiyindao.csb";
    static constexpr int HTMLLabelFlag = 0;
    // Tags of the hint animations on the cell.
    static constexpr int kHandInArrowTag = 0;
    static constexpr int kAcceptArrowTag = 1;
    static constexpr int kFingerTag = 100;
    static constexpr float kTraceFontSize = 15;

    static engine::RefPtr<TaskCell> create(int taskID);
    bool init() override { return Layout::init(); }
    bool init(int taskID);

    void createTaskCell(int taskID);
    void changedHTMLLabel();
    void runTaskAction(int taskID);
    void runTaskCanAccentAction(int taskID);
    void changeFingerAction(int taskID);
    // The tap on the row: follows the trace link and takes the finger away.
    void findWayWithTask();

    int getTaskID() const { return taskID; }
    engine::ui::Text* getNameLabel() const { return taskName; }
    tolv::HTMLLabel* getTraceLabel() const;

    // The prefix and name colour of a task type; an unknown type has no prefix and white.
    static std::string typePrefix(int taskType);
    static engine::Color3B typeColor(int taskType);
    // The key of the finger flag for a player name.
    static std::string fingerFlagKey(const std::string& playerName);
    static bool readFingerFlag();
    static void writeFingerFlag(bool value);

    void onEnter() override;
    std::string typeName() const override { return "TaskCell"; }

private:
    void loadContent();
    void replaceHint(int tag, const char* animation, bool show, const engine::Vec2& where);

    int taskID = 0;
    engine::Node* panel = nullptr;          // Panel_1
    engine::ui::Text* taskName = nullptr;   // Text_1
    bool loaded_ = false;
};
