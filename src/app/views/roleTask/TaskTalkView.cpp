/*
 * Pages through a task's dialogue and then opens the accept or complete dialog for the same task
 * and transaction. The ids are copied from the window message at init; onEnter builds the tree and
 * shows page 0. A touch, or the next button, moves one page on, and past the last page
 * openStateView runs before the view removes itself. The task is looked up again by id at each
 * step, so a task that has gone in the meantime simply closes the dialogue.
 */
#include "src/app/views/roleTask/TaskTalkView.h"

#include "core/game/AudioManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/NetMessages.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleTask/TaskPortrait.h"
#include "src/app/views/roleTask/TaskStateView.h"

using engine::Node;
using engine::RefPtr;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleTask/TaskTalkView", [] {});

// Gives null when there is no player, so callers check the result each time and keep no pointer
// between pages.
const tolv::TaskData* taskOf(long long taskID)
{
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    return player ? player->getTaskDataWithID(static_cast<int>(taskID)) : nullptr;
}
} // namespace

RefPtr<TaskTalkView> TaskTalkView::create(const tolv::SM_OpenWindow* window)
{
    return engine::createNode<TaskTalkView>(window);
}

bool TaskTalkView::init(const tolv::SM_OpenWindow* window)
{
    if (!window || !Layer::init()) return false;
    setName("TaskTalkView");
    taskID = window->getParam();
    transID = window->getTransID();
    return true;
}

std::string TaskTalkView::speakerName(const std::string& talkerName)
{
    if (talkerName != "0") return talkerName;
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    if (!player) return "";
    const std::string& name = player->getName();
    // Without a "/" find gives npos and substr keeps the whole name; "Hero/s1" becomes "Hero".
    return name.substr(0, name.find('/'));
}

void TaskTalkView::onEnter()
{
    Layer::onEnter();
    setVisible(false);
    // Checked before build and addObserver, so on this path there is no listener or observer yet;
    // onExit allows for that with its null check.
    if (View_Guide::isGuide()) {
        RefPtr<Node> keep(this);
        removeFromParent();
        return;
    }
    setVisible(true);
    build();
    NotifyCenter::getInstance()->addObserver(
        this,
        [this](const nlohmann::json&) {
            RefPtr<Node> keep(this);
            removeFromParent();
        },
        NotifyTag::GOTO_MAINSCENE);
}

void TaskTalkView::onExit()
{
    NotifyCenter::getInstance()->removeObserver(this);
    if (touchListener_)
        engine::Director::getInstance()->getEventDispatcher().removeEventListener(touchListener_.get());
    touchListener_.reset();
    Layer::onExit();
}

void TaskTalkView::build()
{
    // A missing layout is only logged: the child pointers stay null, showPage skips them, and
    // touches still page through to the state dialog.
    RefPtr<Node> layout = engine::LayoutLoader::createNode(kLayout);
    if (layout) {
        game_fitLayoutToScreen(layout.get());
        addChild(layout.get());
        if (Node* bg = engine::childOf(layout.get(), "bg_1")) {
            node_1 = engine::childOf(bg, "node");
            talkRect = engine::childOf(bg, "Panel_1");
            charName = engine::childOf<engine::ui::Text>(bg, "Text_1");
            if (auto* skipButton = engine::childOf<engine::ui::Button>(bg, "Button_1"))
                skipButton->addClickEventListener([this](engine::Ref*) { skip(); });
            if (auto* next = engine::childOf<engine::ui::Button>(bg, "Button_2"))
                next->addClickEventListener([this](engine::Ref*) { nextDialog(); });
        }
    } else {
        engine::logError("TaskTalkView: the dialogue layout is missing");
    }
    if (const tolv::TaskData* task = taskOf(taskID)) {
        // The page count is taken once here. It stays 0 without a task or pages, so the first call
        // of nextDialog goes past the paging step.
        dialogNum = task->getDialogNum();
        n = 0;
        if (const tolv::TaskDialog* page = task->getTaskDialog(0)) showPage(*page);
    }
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [](engine::Touch&) { return true; };
    // A touch that ends anywhere on the screen, if no other listener took it first, turns the page
    // just as the next button does.
    touchListener_->onTouchEnded = [this](engine::Touch&) { nextDialog(); };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        touchListener_.get(), this);
}

void TaskTalkView::showPage(const tolv::TaskDialog& page)
{
    // Remembered beyond this page: openStateView passes on the icon of the page shown last, so a
    // skip on page 0 hands over that page's speaker.
    npcID = page.getTalkerIcon();
    if (charName) charName->setString(speakerName(page.getTalkerName()));
    if (node_1) {
        // The old portrait goes first, found by its tag, so portraits do not pile up. If the new
        // speaker has no portrait file, the holder stays empty.
        if (Node* old = node_1->getChildByTag(IconFlag)) old->removeFromParent();
        if (RefPtr<Node> portrait = TaskPortrait::createPortrait(npcID))
            node_1->addChild(portrait.get(), 0, IconFlag);
    }
    if (talkRect) {
        if (Node* old = talkRect->getChildByTag(HTMLFlag)) old->removeFromParent();
        const engine::Size area = talkRect->getContentSize();
        auto text = tolv::HTMLLabel::create(page.getDialogContent(), area, kTextFontSize);
        text->setName("talkText");
        text->setAnchorPoint({0, 1});
        // The anchor is the top left corner, so the text starts at the top edge of the panel
        // whatever its own height.
        text->setPosition(0, area.height);
        talkRect->addChild(text.get(), 0, HTMLFlag);
    }
}

void TaskTalkView::nextDialog()
{
    // The view may lose its last reference in removeFromParent while this method is still running.
    RefPtr<Node> keep(this);
    const tolv::TaskData* task = taskOf(taskID);
    if (!task) {
        removeFromParent();
        return;
    }
    // With 3 pages n goes 0, 1, 2, and the third call falls through to the state dialog.
    if (n < dialogNum - 1) {
        ++n;
        if (const tolv::TaskDialog* page = task->getTaskDialog(n)) showPage(*page);
        return;
    }
    // Has to come before the removal, as it uses this view's ids and speaker.
    openStateView();
    removeFromParent();
}

// Leaves out the remaining pages but ends like the last one; without the task it only closes.
void TaskTalkView::skip()
{
    RefPtr<Node> keep(this);
    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
    if (taskOf(taskID)) openStateView();
    removeFromParent();
}

void TaskTalkView::openStateView()
{
    const tolv::TaskData* task = taskOf(taskID);
    UIRootView* uiRoot = UIRootView::getInstance();
    if (!task || !uiRoot) return;
    // The state is read now, not when the dialogue opened, so the dialog gets the task's current
    // state. Without a task or a UI root nothing opens, and the callers still remove the dialogue.
    uiRoot->addTaskStateView(
        TaskStateView::create(task->getTaskState(), static_cast<int>(taskID), npcID, transID).get());
}
