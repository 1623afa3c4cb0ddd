// The in-game screen's buttons that come and go with the server: extension buttons, the
// challenge and boss buttons with their countdowns and bubble, the collection bar and
// the top loading bar.
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/MainUIView_Parts.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/SpriteBar.h"

#include <algorithm>
#include <memory>

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

// --- extension buttons

ExtendButtonView* MainUIView::getExtendButton(const std::string& key) const
{
    // Looked up with find, so asking for an unknown key adds nothing to the table. The result is
    // null when the key is absent, so callers must check it.
    auto it = extendButtonTable.find(key);
    return it != extendButtonTable.end() ? mainui::asExtendButton(it->second.get()) : nullptr;
}

// Shows, replaces or removes one server-driven button, identified by the key in its record. Both
// functions first take away the button already held under that key, so showing a key twice leaves
// one button on screen, and hiding an unknown key does nothing.
void MainUIView::onExtendButtonMsg(int funcID, const json& data)
{
    // onUiMsg passes on every UI function it does not handle itself, so ids unrelated to extension
    // buttons arrive here and must be dropped before the record is read.
    if (funcID != MODULE_UI_FUNCTION_ID::SHOW_BUTTON && funcID != MODULE_UI_FUNCTION_ID::HIDE_BUTTON) return;
    // Whole records only: one that cannot be read leaves the screen as it was.
    const auto made = mainui::readExtendButton(data, funcID == MODULE_UI_FUNCTION_ID::SHOW_BUTTON);
    if (!made) return;
    if (auto old = extendButtonTable.find(made->key); old != extendButtonTable.end()) {
        old->second->removeFromParent();
        extendButtonTable.erase(old);
    }
    // A record without a button ends here, with the old one already gone. That is how a hide
    // request finishes.
    if (!made->button) return;
    addChild(made->button.get(), 10);
    // The table entry must follow the child link: it is what the next message for this key uses to
    // find and remove the button.
    extendButtonTable[made->key] = made->button;
}

// --- challenge and boss buttons

void MainUIView::buildEventButtons()
{
    // Both buttons start hidden. onChallengeMsg and onBossMsg reveal them when the server says so.
    for (Node* b : {btn_limit, btn_boss})
        if (b) b->setVisible(false);
    // The two starting positions become shared slots. pos_1 is used by a button that stands alone,
    // pos_2 by one that arrives while the other is showing, so they must be read before anything
    // moves the buttons.
    if (btn_limit) pos_1 = btn_limit->getPosition();
    if (btn_boss) pos_2 = btn_boss->getPosition();
    // Centres a layout inside a button and returns it, or null when the button or the layout is
    // missing. The raw pointer stays valid after the local reference goes because the button owns
    // the child by then.
    auto inner = [](Node* button, const char* layout) -> Node* {
        if (!button) return nullptr;
        RefPtr<Node> node = engine::LayoutLoader::createNode(layout);
        if (!node) return nullptr;
        node->setAnchorPoint({0.5f, 0.5f});
        const engine::Size size = button->getContentSize();
        node->setPosition(size.width / 2, size.height / 2);
        button->addChild(node.get());
        return node.get();
    };
    if (Node* limit = inner(btn_limit, kLimitBtnLayout)) {
        limitBtnTimelineAction = engine::LayoutLoader::createTimeline(kLimitBtnLayout);
        // The timeline has to be running on the node before playLimitAnimation starts an animation
        // on it.
        if (limitBtnTimelineAction) limit->runAction(limitBtnTimelineAction.get());
        playLimitAnimation("animation1");
        text_limitTime = engine::seekChild<engine::ui::Text>(limit, "text_limit");
        if (auto* tapArea = engine::seekChild<engine::ui::Widget>(limit, "btn_limit"))
            tapArea->addClickEventListener([this](engine::Ref*) {
                // The panel is looked up at each tap, not captured, because onChallengeMsg removes
                // and recreates it. Without a panel the tap does nothing.
                UIRootView* uiRoot = UIRootView::getInstance();
                Node* panel = uiRoot ? uiRoot->getLimitTaskView() : nullptr;
                if (!panel) return;
                const float height = engine::Director::getInstance()->getVisibleSize().height;
                panel->setVisible(true);
                // The button's y is raised by the visible height before it is handed over: -80 on
                // a screen 640 high becomes 560. onChallengeMsg passes the same sum when it
                // creates the panel, so the two must change together.
                mainui::reopenLimitTask(panel, btn_limit->getPositionX(), btn_limit->getPositionY() + height);
            });
    }
    if (Node* boss = inner(btn_boss, kBossBtnLayout)) {
        text_time = engine::seekChild<engine::ui::Text>(boss, "Text_1");
        if (auto* tapArea = engine::seekChild<engine::ui::Widget>(boss, "btn_boss"))
            tapArea->addClickEventListener([this](engine::Ref*) { openBossPanel(); });
    }
}

// Loops the named animation. A missing timeline or an unknown name leaves the button as it is, so
// callers need not check whether the layout loaded.
void MainUIView::playLimitAnimation(const char* name)
{
    if (limitBtnTimelineAction && limitBtnTimelineAction->hasAnimation(name)) limitBtnTimelineAction->play(name, true);
}

// Puts a button in the first slot, or in the second when the other button is visible. If the
// challenge button is showing when the boss arrives, the boss button goes to pos_2; alone it goes
// to pos_1. Call it before relying on the other button's visibility changing, since it looks only
// at the present state.
void MainUIView::placeEventButton(Node* button, Node* other)
{
    if (button) button->setPosition(other && other->isVisible() ? pos_2 : pos_1);
}

// Opens a fresh boss panel, replacing one that is already open, so that two never stack. It runs
// both on a tap and when the boss arrival finishes.
void MainUIView::openBossPanel()
{
    UIRootView* uiRoot = UIRootView::getInstance();
    if (!uiRoot || !btn_boss) return;
    if (Node* open = uiRoot->getRandomBossView()) open->removeFromParent();
    uiRoot->addRandomBossView(mainui::makeRandomBoss(btn_boss->getPositionX(), btn_boss->getPositionY()).get());
}

// Handles the challenge module. The base message shows the button, rebuilds the panel and starts
// the countdown; the delete message undoes all three; the other two change only the bubble or the
// animation.
void MainUIView::onChallengeMsg(int funcID, const json& data)
{
    UIRootView* uiRoot = UIRootView::getInstance();
    if (funcID == CHALLENGE_FUNCID::SEND_CHALLENGE_BASE) {
        if (!btn_limit) return;
        placeEventButton(btn_limit, btn_boss);
        playLimitAnimation("animation1");
        btn_limit->setVisible(true);
        if (uiRoot) {
            // A panel left from an earlier challenge is removed first, so the view holds only the
            // one built for this message.
            if (Node* open = uiRoot->getLimitTaskView()) open->removeFromParent();
            const float height = engine::Director::getInstance()->getVisibleSize().height;
            uiRoot->addLimitTaskView(
                mainui::makeLimitTask(btn_limit->getPositionX(), btn_limit->getPositionY() + height).get());
        }
        // The remaining time comes from the player model, not from this message, and counts as 0
        // while no model exists.
        const long long left =
            MainPlayerModelEx::hasInstance() ? MainPlayerModelEx::getInstance()->getCooperateTimeCountDown() : 0;
        limitTaskTimeCountDown(left);
        // Sets the text at once, so the button does not show an old time until the countdown's
        // first tick.
        if (left > 0 && text_limitTime) text_limitTime->setString(Time_sencondToHHMMSS(left));
    } else if (funcID == CHALLENGE_FUNCID::DELETE_CHALLENGE) {
        playLimitAnimation("animation1");
        if (btn_limit) btn_limit->setVisible(false);
        // The boss button may be standing in the second slot. With the challenge button gone it
        // moves up to the first.
        if (btn_boss && btn_boss->isVisible()) btn_boss->setPosition(pos_1);
        if (uiRoot)
            if (Node* open = uiRoot->getLimitTaskView()) open->removeFromParent();
        if (limitTaskCountDown) unschedule(limitTaskCountDown);
        // Zero means that no countdown is scheduled. Each place that cancels one clears the id as
        // well, so a stale id is not cancelled later.
        limitTaskCountDown = 0;
    } else if (funcID == CHALLENGE_FUNCID::SEND_TIP_INFO) {
        showBubbleMessage(data);
    } else if (funcID == CHALLENGE_FUNCID::SEND_CHALLENGE_INFO) {
        // A loop over a plain JSON value would still run: null gives no rounds, which would read
        // as all finished, so anything but a list or object is refused.
        if (!data.is_array() && !data.is_object()) {
            engine::logWarn("MainUIView: challenge members are not a collection");
            return;
        }
        bool allDone = true;
        // One member with IsFinished false is enough to keep "animation1". A member without the
        // field counts as finished, entries that are not objects are passed over, and an empty
        // collection plays "animation0".
        for (const json& member : data)
            if (member.is_object() && member.value("IsFinished", json(true)) == false) allDone = false;
        playLimitAnimation(allDone ? "animation0" : "animation1");
    }
}

// Handles the boss module. A trigger plays the arrival and then shows the button and panel; a time
// update shows or hides the button without opening a panel. Both restart the countdown when time
// is left.
void MainUIView::onBossMsg(int funcID, const json& data)
{
    // A missing or non-numeric lefttime is kept apart from a real 0, because an update with 0 ends
    // the boss while one without a time is ignored.
    const auto left = data.is_object() ? data.find("lefttime") : data.end();
    const bool hasLeft = data.is_object() && left != data.end() && left->is_number();
    const long long seconds = hasLeft ? left->get<long long>() : 0;
    UIRootView* uiRoot = UIRootView::getInstance();
    if (funcID == BOSS_COPY_FUNCID::FUNC_BOSS_TIGGER) {
        if (uiRoot)
            if (Node* open = uiRoot->getRandomBossView()) open->removeFromParent();
        auto* director = engine::Director::getInstance();
        const engine::Vec2 origin = director->getVisibleOrigin();
        const engine::Size visible = director->getVisibleSize();
        // Shared by both paths below: it is handed to the arrival animation as its callback, or
        // called directly when that animation cannot be created, so the boss still appears.
        auto arrive = [this] {
            placeEventButton(btn_boss, btn_limit);
            if (btn_boss) btn_boss->setVisible(true);
            openBossPanel();
        };
        if (auto action = createTimeline_autoRmoveSelf(kBossActionLayout, arrive)) {
            action->setName("bossAction");
            action->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
            addChild(action.get());
        } else {
            arrive();
        }
        // The countdown starts with the message and does not wait for the arrival animation, so
        // the time shown on the button already allows for it.
        if (hasLeft && seconds > 0) showRandomBossCountDown(seconds);
    } else if (funcID == BOSS_COPY_FUNCID::FUNC_UPDATE_LEFTTIME) {
        if (!hasLeft) return;
        if (randomBossCountDown) unschedule(randomBossCountDown);
        randomBossCountDown = 0;
        // No time left ends the boss: button and panel go, and a visible challenge button moves to
        // the first slot.
        if (seconds <= 0) {
            if (btn_boss) btn_boss->setVisible(false);
            if (btn_limit && btn_limit->isVisible()) btn_limit->setPosition(pos_1);
            if (uiRoot)
                if (Node* open = uiRoot->getRandomBossView()) open->removeFromParent();
            return;
        }
        placeEventButton(btn_boss, btn_limit);
        if (btn_boss) btn_boss->setVisible(true);
        showRandomBossCountDown(seconds);
    }
}

// Starts the challenge countdown, replacing a running one. Each tick writes the time and then
// subtracts one, so 3 shows 3, 2 and 1, and the button is hidden on the tick that showed 1.
void MainUIView::limitTaskTimeCountDown(long long seconds)
{
    if (limitTaskCountDown) unschedule(limitTaskCountDown);
    // The counter lives on the heap because the callback is not mutable and may be copied. All
    // copies then share one count.
    auto left = std::make_shared<long long>(seconds);
    limitTaskCountDown = schedule(
        [this, left](float) {
            if (text_limitTime) text_limitTime->setString(Time_sencondToHHMMSS(*left));
            if (--*left <= 0) {
                unschedule(limitTaskCountDown);
                limitTaskCountDown = 0;
                playLimitAnimation("animation1");
                if (btn_limit) btn_limit->setVisible(false);
            }
        },
        1);
}

// Starts the boss countdown, replacing a running one. It tests before it subtracts, unlike the
// challenge countdown, so 3 shows 3, 2, 1 and 0, and the button is hidden on the tick that shows
// 0.
void MainUIView::showRandomBossCountDown(long long seconds)
{
    if (randomBossCountDown) unschedule(randomBossCountDown);
    auto left = std::make_shared<long long>(seconds);
    randomBossCountDown = schedule(
        [this, left](float) {
            if (text_time) text_time->setString(Time_sencondToHHMMSS(*left));
            if (*left <= 0) {
                unschedule(randomBossCountDown);
                randomBossCountDown = 0;
                if (btn_boss) btn_boss->setVisible(false);
            }
            --*left;
        },
        1);
}

// Shows a speech bubble on the challenge button for kBubbleSeconds. The old bubble is cleared
// before the record is checked, so a record without an info string simply removes it.
void MainUIView::showBubbleMessage(const json& record)
{
    if (!btn_limit) return;
    // Tag 100 is the bubble's background with its text and 101 its tail. They are separate
    // children of the button, so both must be removed.
    for (int tag : {100, 101})
        if (Node* old = btn_limit->getChildByTag(tag)) old->removeFromParent();
    // The previous bubble's timer would otherwise fire during the new bubble's time and remove it
    // early.
    if (bubbleEntry) unschedule(bubbleEntry);
    bubbleEntry = 0;
    const auto info = record.is_object() ? record.find("info") : record.end();
    if (!record.is_object() || info == record.end() || !info->is_string()) return; // no bubble
    auto label = tolv::HTMLLabel::create(info->get<std::string>(), {0, 0}, 16);
    auto holder = engine::ui::Layout::create();
    // The holder takes the text's real size so that its centre anchor centres the text. The label
    // hangs from the holder's top left corner.
    holder->setContentSize(label->getRealContentSize());
    label->setAnchorPoint({0, 1});
    label->setPosition(0, label->getRealContentSize().height);
    holder->addChild(label.get());
    auto background = engine::ui::Scale9Sprite::createWithSpriteFrameName("interaction_qipao_2.png");
    // An empty sprite stands in for a missing frame, so the text still has a parent to sit on.
    if (!background) background = engine::ui::Scale9Sprite::create();
    background->setPreferredSize({180, 30});
    background->setAnchorPoint({0, 0});
    background->setPosition(20, 20);
    holder->setAnchorPoint({0.5f, 0.5f});
    // The middle of the 180 by 30 background. A change to that size must be followed here.
    holder->setPosition(90, 15);
    background->addChild(holder.get());
    btn_limit->addChild(background.get(), 0, 100);
    auto tail = engine::ui::Sprite::createWithSpriteFrameName("interaction_qipao_1.png");
    if (!tail) tail = engine::ui::Sprite::create();
    tail->setAnchorPoint({0, 1});
    tail->setPosition(20, 20);
    btn_limit->addChild(tail.get(), 0, 101);
    bubbleEntry = scheduleOnce(
        [this](float) {
            bubbleEntry = 0;
            if (!btn_limit) return;
            for (int tag : {100, 101})
                if (Node* old = btn_limit->getChildByTag(tag)) old->removeFromParent();
        },
        kBubbleSeconds);
}

// --- collection bar and top bar

void MainUIView::showCollectionBar(const json& data)
{
    // Only one collection bar exists at a time, found by its tag. It is removed before the data is
    // checked, so a refused record also ends the old bar.
    if (Node* old = getChildByTag(kCollectionBarTag)) old->removeFromParent();
    if (!data.is_object()) {
        engine::logWarn("MainUIView: a collection bar that is not an object, skipped");
        return;
    }
    RefPtr<Node> bar = engine::LayoutLoader::createNode(kProtectBarLayout);
    if (!bar) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    bar->setAnchorPoint({0.5f, 0.5f});
    bar->setPosition(visible.width / 2, visible.height / 2);
    addChild(bar.get(), 0, kCollectionBarTag);
    Node* background = engine::seekChild(bar.get(), "bar_bg");
    if (!background) return;
    // The layout's own bar is hidden and an animated one put in its place.
    if (Node* own = engine::seekChild(background, "bar")) own->setVisible(false);
    auto picture = engine::ui::Sprite::createWithSpriteFrameName("common_progressBar1.png");
    if (!picture) picture = engine::ui::Sprite::create();
    auto progress = createSpriteBar(picture.get(), "CollectionProgress");
    progress->setPosition(123, 15);
    background->addChild(progress.get());
    const auto left = data.find("lefttime");
    // A missing, non-numeric or negative time becomes 0. With 12, the bar runs from 0 to 100 over
    // 12 seconds.
    const float seconds = left != data.end() && left->is_number() ? std::max(0.f, left->get<float>()) : 0.f;
    progress->runAction(engine::ProgressFromTo::create(seconds, 0, 100).get());
    if (auto* title = engine::seekChild<engine::ui::Text>(background, "title")) {
        // Holds the title through the move: removeFromParent could otherwise drop its last
        // reference and free it before it is added again.
        RefPtr<Node> keep(title);
        title->removeFromParent();
        background->addChild(title); // above the new bar
        title->setString(JsonMsg_text(data, "caption"));
    }
}

// Shows, updates or hides the loading bar from a script message. The bar is built on the first
// request that shows it and then only hidden, so later requests find it by its tag.
void MainUIView::doAction_topUI_loadingBar(tolv::MsgObject* msg)
{
    const json request = recvScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_TOP_UI_LOADINGBAR, msg);
    if (!request.is_object() || !node_bar) return;
    const json status = request.value("status", json(0));
    // Only a numeric 0, or a missing status, hides the bar. Any other value shows it.
    const bool shown = !(status.is_number() && status.get<double>() == 0);
    node_bar->setVisible(shown);
    if (!shown) return;
    Node* bar = node_bar->getChildByTag(1);
    if (!bar) {
        RefPtr<Node> made = engine::LayoutLoader::createNode("Activity/Activity_Protect_bar.csb");
        if (!made) return;
        const engine::Size size = made->getContentSize();
        // Shifts the layout by half its size to centre it on node_bar's origin: a 200 by 40 layout
        // goes to -100, -20.
        made->setPosition(-size.width / 2, -size.height / 2);
        node_bar->addChild(made.get(), 0, 1);
        bar = made.get();
    }
    const json percent = request.value("percent", json(0));
    // The percentage is held between 0 and 100, so 130 fills the bar and a value that is not a
    // number empties it.
    if (Node* background = engine::seekChild(bar, "bar_bg"))
        if (auto* loading = engine::seekChild<engine::ui::LoadingBar>(background, "bar"))
            loading->setPercent(percent.is_number() ? std::clamp(percent.get<float>(), 0.f, 100.f) : 0.f);
}

