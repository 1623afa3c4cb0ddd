/*
 * Draws one task as a row and keeps its hints in step with the task's state. The cell stores the
 * task's ID, not the task, and looks it up afresh, so a redraw shows the player's current data.
 * loadContent does its work once, from onEnter or createTaskCell, whichever comes first, and the
 * drawing and hint methods build on the panel and size it sets. To redraw, changedHTMLLabel must
 * come before createTaskCell, which adds a label without removing an old one. The finger also
 * depends on a flag kept in UserDefault per player name.
 */
#include "src/app/views/roleTask/TaskCell.h"

#include "core/game/MainPlayerModel.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/UserDefaultKey.h"
#include "src/app/views/Widget_Common.h"

using engine::Node;
using engine::RefPtr;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleTask/TaskCell", [] {});

const tolv::TaskData* taskOf(int taskID)
{
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    return player ? player->getTaskDataWithID(taskID) : nullptr;
}
} // namespace

RefPtr<TaskCell> TaskCell::create(int taskID)
{
    return engine::createNode<TaskCell>(taskID);
}

bool TaskCell::init(int id)
{
    if (!Layout::init()) return false;
    taskID = id;
    setName("TaskCell");
    return true;
}

std::string TaskCell::typePrefix(int taskType)
{
    switch (taskType) {
    case TaskType::TASK_TYPE_MAIN: return "[主]";
    case TaskType::TASK_TYPE_SUB: return "[支]";
    case TaskType::TASK_TYPE_DAILY: return "[日]";
    default: return "";
    }
}

engine::Color3B TaskCell::typeColor(int taskType)
{
    switch (taskType) {
    case TaskType::TASK_TYPE_MAIN: return {10, 220, 0};
    case TaskType::TASK_TYPE_SUB: return {254, 169, 58};
    case TaskType::TASK_TYPE_DAILY: return {38, 233, 255};
    default: return {255, 255, 255};
    }
}

// Each player name has its own flag. Whatever the key is called, true means the finger may still
// be shown, and a tap on the main task sets it to false.
std::string TaskCell::fingerFlagKey(const std::string& playerName)
{
    return playerName + UserDefaultKey::mainTaskIsTouched;
}

bool TaskCell::readFingerFlag()
{
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    if (!player) return false;
    return engine::UserDefault::getInstance().getBoolForKey(fingerFlagKey(player->getName()), false);
}

void TaskCell::writeFingerFlag(bool value)
{
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    if (!player) return;
    engine::UserDefault::getInstance().setBoolForKey(fingerFlagKey(player->getName()), value);
}

void TaskCell::onEnter()
{
    Layout::onEnter();
    loadContent();
}

void TaskCell::loadContent()
{
    if (loaded_) return;
    loaded_ = true;
    RefPtr<Node> file = engine::LayoutLoader::createNode(kLayout);
    Node* layout = file ? engine::childOf(file.get(), "layout") : nullptr;
    if (!layout) {
        engine::logError("TaskCell: the row layout is missing");
        return;
    }
    // The wanted child is lifted out of the loaded file's root; keep holds it between leaving that
    // parent and joining the cell, when no parent owns it.
    RefPtr<Node> keep(layout);
    layout->removeFromParent();
    layout->setPosition(0, 0);
    addChild(layout);
    setContentSize(layout->getContentSize());
    panel = engine::seekChild(layout, "Panel_1");
    taskName = engine::seekChild<engine::ui::Text>(layout, "Text_1");
    if (auto* touch = engine::seekChild<engine::ui::Widget>(layout, "touch_layout"))
        touch->addClickEventListener([this](engine::Ref*) { findWayWithTask(); });
    if (taskID != 0) runTaskAction(taskID);
}

// Tag 0 is also the hand-in arrow's, but the label hangs on panel and the arrow on the cell
// itself, so the two lookups do not meet.
tolv::HTMLLabel* TaskCell::getTraceLabel() const
{
    return panel ? dynamic_cast<tolv::HTMLLabel*>(panel->getChildByTag(HTMLLabelFlag)) : nullptr;
}

void TaskCell::createTaskCell(int id)
{
    loadContent();
    const tolv::TaskData* task = taskOf(id);
    if (!task) return;
    const int state = task->getTaskState();
    // Such a task leaves the row blank: no name, no new trace label, and so nothing for a tap to
    // follow.
    if (state == TaskState::TASK_STATE_NULL || state == TaskState::TASK_STATE_PASSED || task->getTaskName().empty()) {
        if (taskName) taskName->setVisible(false);
        return;
    }
    if (taskName) {
        taskName->setVisible(true);
        // An unknown type shows its bare name in white.
        taskName->setString(typePrefix(task->getTaskType()) + task->getTaskName());
        const engine::Color3B c = typeColor(task->getTaskType());
        taskName->setTextColor({c.r, c.g, c.b, 255});
    }
    if (task->getTaskType() == TaskType::TASK_TYPE_MAIN) changeFingerAction(id);
    if (!panel) return;
    const engine::Size area = panel->getContentSize();
    auto label = tolv::HTMLLabel::create(task->getTraceText(), area, kTraceFontSize);
    // Anchored at its top left corner and set at the panel's full height, the text starts at the
    // top and runs down.
    label->setAnchorPoint({0, 1});
    label->setPosition(0, area.height);
    label->setName("traceText");
    panel->addChild(label.get(), 0, HTMLLabelFlag);
    // The whole row is the link: its tap follows it (and takes the finger away). The label
    // itself would also take taps on its link text, even where the list clips it away.
    engine::Director::getInstance()->getEventDispatcher().removeEventListenersForTarget(label.get());
}

void TaskCell::changedHTMLLabel()
{
    if (Node* label = panel ? panel->getChildByTag(HTMLLabelFlag) : nullptr) label->removeFromParent();
}

// Removing the old hint first keeps repeated calls from stacking: at most one hint per tag
// remains, and show = false just clears it.
void TaskCell::replaceHint(int tag, const char* animation, bool show, const engine::Vec2& where)
{
    if (Node* old = getChildByTag(tag)) old->removeFromParent();
    if (!show) return;
    RefPtr<Node> hint = createTimeline_repeatePlay(animation);
    if (!hint) return;
    hint->setPosition(where);
    addChild(hint.get(), 1, tag);
}

// The call also takes the arrow away once the state has moved on or the task is gone, so it is due
// after every state change.
void TaskCell::runTaskAction(int id)
{
    const tolv::TaskData* task = taskOf(id);
    const engine::Size size = getContentSize();
    replaceHint(kHandInArrowTag, kArrowAnimation, task && task->getTaskState() == TaskState::TASK_STATE_COMPLETE,
                {size.width - 12, size.height / 2});
}

void TaskCell::runTaskCanAccentAction(int id)
{
    const tolv::TaskData* task = taskOf(id);
    if (!task || task->getTaskType() != TaskType::TASK_TYPE_MAIN) return;
    const engine::Size size = getContentSize();
    replaceHint(kAcceptArrowTag, kArrowAnimation, task->getTaskState() == TaskState::TASK_STATE_ACCEPT,
                {size.width - 12, size.height / 2});
}

void TaskCell::changeFingerAction(int id)
{
    const tolv::TaskData* task = taskOf(id);
    // Both conditions count: after a tap the state may be unchanged, and the cleared flag alone
    // then keeps the finger away.
    const bool show = task && task->getTaskState() == TaskState::TASK_STATE_UNACCEPTABLE && readFingerFlag();
    const engine::Size size = getContentSize();
    replaceHint(kFingerTag, kFingerAnimation, show, {size.width / 2, size.height / 2});
}

void TaskCell::findWayWithTask()
{
    // A row without a trace label (no name, nothing to do, passed) does nothing.
    tolv::HTMLLabel* label = getTraceLabel();
    if (!label) return;
    // The cell holds itself alive in case following the link removes the row, since its members
    // are still used below.
    RefPtr<TaskCell> keep(this);
    label->clickLinkNode();
    const tolv::TaskData* task = taskOf(taskID);
    // Cleared before changeFingerAction, which reads the flag to decide whether the finger goes.
    if (task && task->getTaskType() == TaskType::TASK_TYPE_MAIN) writeFingerFlag(false);
    changeFingerAction(taskID);
}
