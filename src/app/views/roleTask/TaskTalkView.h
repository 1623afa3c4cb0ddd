#pragma once
// The task dialogue that pages through a task's texts; after the last page, or on a
// skip, it hands over to the accept/complete dialog. It takes the task and
// transaction ids from the window message and keeps no reference to it.
#include "engine/scene/Scene.h"

#include <string>

namespace engine {
class EventListenerTouchOneByOne;
namespace ui {
class Text;
} // namespace ui
} // namespace engine
namespace tolv {
class SM_OpenWindow;
class TaskDialog;
} // namespace tolv

class TaskTalkView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/TaskTalk.csb";
    static constexpr int IconFlag = 0;
    static constexpr int HTMLFlag = 1;
    static constexpr float kTextFontSize = 20;

    static engine::RefPtr<TaskTalkView> create(const tolv::SM_OpenWindow* window);
    bool init() override { return Layer::init(); }
    bool init(const tolv::SM_OpenWindow* window);

    // The speaker of a page: "0" is the player, shown up to the first "/" of the name.
    static std::string speakerName(const std::string& talkerName);

    void nextDialog();
    void skip();

    long long getTaskID() const { return taskID; }
    long long getTransID() const { return transID; }
    int getPageIndex() const { return n; }
    int getTalkerIcon() const { return npcID; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "TaskTalkView"; }

private:
    void build();
    void showPage(const tolv::TaskDialog& page);
    void openStateView();

    long long taskID = 0, transID = 0;
    int dialogNum = 0;
    int n = 0;
    int npcID = 0;
    engine::Node* node_1 = nullptr;
    engine::Node* talkRect = nullptr;
    engine::ui::Text* charName = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
};
