/*
 * Shows a dialog for one task and sends the player's answer. The ids and the state are stored at
 * init; the node tree is built on entering the scene, when the rewards are read from the player's
 * task record. The button's handler answers through the player model, starts an animation on the
 * UI root and removes the dialog. A GOTO_MAINSCENE notice or a running guide also removes it, but
 * without an answer. The touch listener and the observer are set up in onEnter and taken down in
 * onExit.
 */
#include "src/app/views/roleTask/TaskStateView.h"

#include "core/game/AudioManager.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleTask/TaskPortrait.h"

#include <algorithm>
#include <cstdio>

using engine::Node;
using engine::RefPtr;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleTask/TaskStateView", [] {});
} // namespace

RefPtr<TaskStateView> TaskStateView::create(int state, int id, int talkerIcon, long long trans)
{
    return engine::createNode<TaskStateView>(state, id, talkerIcon, trans);
}

bool TaskStateView::init(int state, int id, int talkerIcon, long long trans)
{
    if (!Layer::init()) return false;
    setName("TaskStateView");
    taskState = state;
    taskID = id;
    npcID = talkerIcon;
    transID = trans;
    return true;
}

void TaskStateView::onEnter()
{
    Layer::onEnter();
    // Stays hidden until the guide check below has passed, so a dialog that closes at once is not
    // shown.
    setVisible(false);
    build();
    NotifyCenter::getInstance()->addObserver(
        this,
        [this](const nlohmann::json&) {
            // Removal may drop the last reference to the view, so keep holds it until the lambda
            // ends.
            RefPtr<Node> keep(this);
            removeFromParent();
        },
        NotifyTag::GOTO_MAINSCENE);
    if (View_Guide::isGuide()) {
        RefPtr<Node> keep(this);
        removeFromParent();
        return;
    }
    setVisible(true);
}

void TaskStateView::onExit()
{
    // The observer's lambda captures this, so it has to go before the view can be destroyed.
    NotifyCenter::getInstance()->removeObserver(this);
    if (touchListener_)
        engine::Director::getInstance()->getEventDispatcher().removeEventListener(touchListener_.get());
    touchListener_.reset();
    Layer::onExit();
}

void TaskStateView::build()
{
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    // onTouchBegan claims each touch and the listener swallows it, which keeps touches from what
    // lies below the dialog.
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [](engine::Touch&) { return true; };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        touchListener_.get(), this);

    // The quality frames and item icons.
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kItemFrames);
    RefPtr<Node> layout = engine::LayoutLoader::createNode(kLayout);
    if (!layout) {
        engine::logError("TaskStateView: the dialog layout is missing");
        return;
    }
    game_fitLayoutToScreen(layout.get());
    addChild(layout.get());
    Node* bg = engine::childOf(layout.get(), "bg_3");
    if (!bg) return;

    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    const tolv::TaskData* task = player ? player->getTaskDataWithID(taskID) : nullptr;
    // Without a player or a task the count is 0, and the dialog still gets its portrait and
    // button. A task with 7 gifts shows 5.
    const int rewards = task ? std::min(task->getGiftNum(), kMaxRewards) : 0;
    for (int i = 1; i <= rewards; ++i) {
        // Slots are numbered from 1 and gifts from 0: equip_bg_1 shows gift 0.
        const tolv::TaskGift* gift = task->getTaskGift(i - 1);
        auto* slot = engine::childOf<engine::ui::ImageView>(bg, "equip_bg_" + std::to_string(i));
        if (!gift || !slot) continue;
        slot->setVisible(true);
        // Frames exist here as numbers 1 to 6, so the quality is clamped first: 7 becomes 5 and
        // picks img_equipQuality_6.png, while -1 becomes 0 and picks img_equipQuality_1.png.
        const int quality = std::clamp(gift->getQuality(), 0, 5);
        slot->loadTexture("img_equipQuality_" + std::to_string(quality + 1) + ".png",
                          engine::ui::TextureResType::Plist);
        const tolv::ItemStaticInfo* item = tolv::LocalDataManager::getInstance()->lookupItemInfo(gift->getItemID());
        if (!item) continue; // no icon; the quality frame stays
        char frame[32];
        // Pads to at least four digits: picture 37 gives "itm0037.png". The buffer has room for
        // any int.
        std::snprintf(frame, sizeof frame, "itm%04d.png", item->getPicID());
        auto icon = engine::ui::Sprite::createWithSpriteFrameName(frame);
        if (!icon) continue;
        icon->setName("rewardIcon");
        icon->setPosition(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
        slot->addChild(icon.get());
        if (gift->getCount() > 1) {
            auto count = engine::ui::Label::createWithTTF(game_convertCount(gift->getCount()), "fonts/msyh.ttf", 18);
            count->setName("rewardCount");
            count->setAnchorPoint({1, 0});
            // The corner the layout gives for a 100-point icon, kept in proportion for ours.
            const engine::Size iconSize = icon->getContentSize();
            // With the anchor at the label's bottom right, a 50 by 50 icon puts that corner at
            // (48, 10).
            count->setPosition(iconSize.width * 0.96f, iconSize.height * 0.2f);
            icon->addChild(count.get());
        }
    }

    if (Node* holder = engine::childOf(bg, "node"))
        if (RefPtr<Node> portrait = TaskPortrait::createPortrait(npcID)) holder->addChild(portrait.get());

    if (auto* button = engine::childOf<engine::ui::Button>(bg, "Button_1")) {
        // Any other state keeps the title from the layout, and the button still answers the task.
        if (taskState == TaskState::TASK_STATE_ACCEPT) button->setTitleText("接受任务");
        if (taskState == TaskState::TASK_STATE_COMPLETE) button->setTitleText("完成任务");
        button->addClickEventListener([this](engine::Ref*) { onButton(); });
    }
}

void TaskStateView::onButton()
{
    if (answered_) return;
    // Set before anything else runs and not reset, so a second click cannot send the answer twice.
    answered_ = true;
    // taskState is still read after clickTask, and the removal at the end may drop the last
    // reference.
    RefPtr<Node> keep(this);
    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
    if (auto* player = tolv::MainPlayerModel::getInstance()) player->clickTask(taskID, transID);
    const char* animation = taskState == TaskState::TASK_STATE_COMPLETE ? kCompleteAnimation
                            : taskState == TaskState::TASK_STATE_ACCEPT ? kAcceptAnimation
                                                                         : nullptr;
    UIRootView* uiRoot = UIRootView::getInstance();
    if (animation && uiRoot)
        if (RefPtr<Node> played = createTimeline_autoRmoveSelf(animation)) {
            auto* director = engine::Director::getInstance();
            const engine::Vec2 origin = director->getVisibleOrigin();
            const engine::Size size = director->getVisibleSize();
            // The centre of the visible area, raised by 80: an origin of (0, 0) and a size of 1280
            // by 720 give (640, 440).
            played->setPosition(origin.x + size.width / 2, origin.y + size.height / 2 + kAnimationRise);
            // The parent is the UI root, not this dialog, because the dialog is removed right
            // after and would take the animation with it.
            uiRoot->addChild(played.get(), kAnimationZOrder,
                             taskState == TaskState::TASK_STATE_ACCEPT ? 0 : played->getTag());
        }
    removeFromParent();
}
