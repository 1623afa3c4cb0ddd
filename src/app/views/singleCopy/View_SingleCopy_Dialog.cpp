// The fight-result dialog of a solo copy: victory or defeat, the stars won, then the
// gifts one burst after another; fight again, leave, or leave by itself after 5 s.
#include "src/app/views/singleCopy/View_SingleCopy.h"

#include "core/game/AudioManager.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/Game_Helper.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/RewardPopup.h"
#include "src/app/views/guide/View_guide.h"

#include <algorithm>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;
using nlohmann::json;

namespace {
// Passed to the guide on entering and on leaving; both calls have to use the same name.
constexpr const char* kGuideView = "guide_SingleCopy";
// Names the timer, so that close() and onExit() can stop the one that show() starts.
constexpr const char* kCountDownKey = "autoExit";

// A null root or a missing child is passed over, so the layout may lack any of these parts.
void setShown(Node* root, const char* name, bool shown)
{
    if (Node* n = root ? engine::seekChild(root, name) : nullptr) n->setVisible(shown);
}
} // namespace

RefPtr<Dialog_SingleCopy> Dialog_SingleCopy::create()
{
    // Only required: loading again would drop the controller of an open panel.
    GameEntry::needModule("app/views/singleCopy/View_SingleCopy");
    return engine::createNode<Dialog_SingleCopy>();
}

bool Dialog_SingleCopy::init()
{
    if (!Layout::init()) return false;
    setName("Dialog_SingleCopy");
    return true;
}

// Builds the whole dialog and then joins the UI root. Each call adds another layout as a child, so
// one instance serves one result.
void Dialog_SingleCopy::show(const json& result)
{
    UIRootView* root = UIRootView::getInstance();
    if (!root) return;
    // Kept as a copy because starStep and giftStep read it later, after animations have played.
    result_ = result;
    // Only a true boolean counts as victory; a missing field or a number such as 1 is shown as
    // defeat.
    const bool success = result.is_object() && result.value("success", json()) == true;
    const long long status = JsonMsg_int(result, "status").value_or(0);
    const long long copyid = JsonMsg_int(result, "copyid").value_or(0);
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    setContentSize(screen);
    setPosition(engine::Director::getInstance()->getVisibleOrigin());
    setTouchEnabled(true);
    // The dialog covers the visible screen, so swallowing touches keeps them from the widgets
    // beneath it.
    setSwallowTouches(true);

    RefPtr<Node> layout = engine::LayoutLoader::createNode(kLayout);
    if (layout) {
        content_ = layout.get();
        const engine::Size size = layout->getContentSize();
        // Centres the layout: a 960 wide layout on a 1280 wide screen starts at x = 160.
        layout->setPosition((screen.width - size.width) / 2, (screen.height - size.height) / 2);
        addChild(layout.get());
    }
    Node* bg = content_ ? engine::seekChild(content_, "Node_ChallengeResultBG") : nullptr;
    // Hides the picture of the opposite outcome and leaves the other as the layout has it.
    setShown(bg, success ? "ui_failed_bg" : "ui_succeeded_bg", false);
    // Both parts stay hidden until starStep and giftStep reveal them in turn.
    setShown(content_, "star", false);
    setShown(content_, "reward", false);

    if (auto* again = content_ ? engine::seekChild<Widget>(content_, "btn_Rechallenge") : nullptr) {
        // A result with status 0, or without one, cannot be fought again from here.
        again->setTouchEnabled(status != 0);
        again->addClickEventListener([this, copyid](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            close();
            SingleCopy_Controller::postMsg_query_entryCopy(copyid);
        });
    }
    if (auto* leave = content_ ? engine::seekChild<Widget>(content_, "btn_Exit") : nullptr) {
        leave->setTouchEnabled(true);
        leave->addClickEventListener([this](engine::Ref*) { exitAction(); });
    }
    autoExitCountDownTime_ = kAutoExitSeconds;
    // Ticks once a second: the counter goes 4, 3, 2, 1, and the fifth tick reaches 0 and leaves.
    schedule([this](float) { countDown(); }, 1.0f, kCountDownKey);

    // A layout without "open" shows no stars and no gifts.
    open_ = content_ ? engine::LayoutLoader::createTimeline(kLayout) : nullptr;
    // Start of the chain: the end of "open" calls starStep, which goes on to giftStep after a
    // victory.
    if (open_ && open_->hasAnimation("open")) {
        content_->runAction(open_.get());
        open_->setLastFrameCallFunc([this] {
            open_->setLastFrameCallFunc(nullptr);
            starStep();
        });
        open_->play("open", false);
    }
    if (Node* glowAt = bg ? engine::seekChild(bg, "ProjectNode_1") : nullptr)
        if (RefPtr<Node> glow = createTimeline_repeatePlay(kGlowLayout)) glowAt->addChild(glow.get());
    root->addDialog(this);
}

void Dialog_SingleCopy::starStep()
{
    Node* star = content_ ? engine::seekChild(content_, "star") : nullptr;
    if (!star) return;
    star->setVisible(true);
    const bool success = result_.value("success", json()) == true;
    // Limited to the range of the star clips: 5 becomes 3 and -1 becomes 0.
    const long long stars = std::clamp<long long>(JsonMsg_int(result_, "starcount").value_or(0), 0, 3);
    // Without stars there is no clip to wait for: a victory goes straight to the gifts, a defeat
    // ends here.
    if (stars == 0) {
        if (success) giftStep();
        return;
    }
    RefPtr<Node> node = engine::LayoutLoader::createNode(kStarLayout);
    // A star layout that fails to load must not hold back the gifts of a victory.
    if (!node) {
        if (success) giftStep();
        return;
    }
    star->addChild(node.get());
    if (!success) return; // a defeat keeps the stars still
    RefPtr<engine::Timeline> play = engine::LayoutLoader::createTimeline(kStarLayout);
    // Two stars play "an_star02". If the clip is missing, the gifts follow at once.
    const std::string clip = "an_star0" + std::to_string(stars);
    if (!play || !play->hasAnimation(clip)) {
        giftStep();
        return;
    }
    node->runAction(play.get());
    // The callback is stored in the timeline itself. Capturing the RefPtr there would make the
    // timeline own itself, so a plain pointer is used.
    engine::Timeline* raw = play.get();
    play->setLastFrameCallFunc([this, raw] {
        raw->setLastFrameCallFunc(nullptr);
        giftStep();
    });
    play->play(clip, false);
}

void Dialog_SingleCopy::giftStep()
{
    Node* reward = content_ ? engine::seekChild(content_, "reward") : nullptr;
    if (!reward) return;
    reward->setVisible(true);
    std::vector<RewardItem> gifts;
    const json list = result_.value("gifts", json());
    if (list.is_array())
        for (const json& g : list) gifts.push_back({JsonMsg_int(g, "id").value_or(0), JsonMsg_int(g, "num").value_or(0)});
    // The cells are kept in gift order, and revealGift walks through them by index.
    cells_ = refresh_propListView(engine::seekChild(reward, "panel"), gifts, true, false);
    revealGift(0);
}

void Dialog_SingleCopy::revealGift(std::size_t i)
{
    // Ends the chain. With three gifts, index 3 stops it; with none, the first call returns at
    // once.
    if (i >= cells_.size()) return;
    Widget* cell = cells_[i];
    cell->setVisible(true);
    // The next gift waits for the end of this burst, which is what makes them appear one after
    // another.
    RefPtr<Node> burst = createTimeline_autoRmoveSelf(kBurstLayout, [this, i] { revealGift(i + 1); });
    // Without a burst, or a parent to put it in, no callback would come, so the next gift is
    // revealed directly.
    if (!burst || !cell->getParent()) return revealGift(i + 1);
    burst->setPosition(cell->getPosition());
    // Added beside the cell, not inside it, so the cell's position fits as it is; order 100 draws
    // it over siblings of lower order.
    cell->getParent()->addChild(burst.get(), 100);
}

void Dialog_SingleCopy::countDown()
{
    --autoExitCountDownTime_;
    // Zero leaves at once without writing the tip, so the last number shown is 1.
    if (autoExitCountDownTime_ <= 0) return exitAction();
    if (auto* tip = content_ ? engine::seekChild<engine::ui::Text>(content_, "lab_AutoExitTip") : nullptr)
        tip->setString(std::to_string(autoExitCountDownTime_) + "秒后自动退出");
}

// Shared by the exit button and the countdown. The server is told before the dialog goes away.
void Dialog_SingleCopy::exitAction()
{
    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
    SingleCopy_Controller::postMsg_exitCopy();
    close();
}

void Dialog_SingleCopy::close()
{
    // The timer is stopped first so that no tick follows, and the reference below keeps the dialog
    // alive until removal has finished.
    unschedule(kCountDownKey);
    RefPtr<Node> keep(this);
    removeFromParent();
}

void Dialog_SingleCopy::onEnter()
{
    Layout::onEnter();
    View_Guide::onEnter_GuideView(kGuideView);
    // Going to the main scene closes the dialog through close() alone, so no exit request is sent
    // on this path.
    NotifyCenter::getInstance()->addObserver(this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
}

void Dialog_SingleCopy::onExit()
{
    // Repeats the stop in close(), because the dialog can also leave the scene without close(),
    // for instance when its parent is removed.
    unschedule(kCountDownKey);
    View_Guide::onExit_GuideView(kGuideView);
    // The observer's callback holds a plain this, so it must not outlast the dialog's time in the
    // scene.
    NotifyCenter::getInstance()->removeObserver(this);
    Layout::onExit();
}
