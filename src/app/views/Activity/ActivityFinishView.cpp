/*
 * Shows the result of an activity copy and sends one answer for its transaction. The caller hands
 * over the transaction id and the JSON text first; entering the scene then builds the layout from
 * info_ once and starts a countdown. The two buttons and the countdown all end in answer(), where
 * answered_ lets only the first of them through. Leaving the scene stops the timer and removes the
 * observer.
 */
#include "src/app/views/Activity/ActivityFinishView.h"

#include "core/game/AudioManager.h"
#include "core/game/LocalDataManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/guide/View_guide.h"

#include <cstdio>

using engine::Node;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/Activity/ActivityFinishView", [] {});

constexpr const char* kTimerKey = "autoExit";
constexpr const char* kRays = "Animation/beijingfangsheguang/beijingfangsheguang";

// A layout without the named node is accepted and nothing is shown or hidden.
void show(Node* root, const char* name, bool on)
{
    if (Node* node = engine::seekChild(root, name)) node->setVisible(on);
}
} // namespace

engine::RefPtr<ActivityFinishView> ActivityFinishView::create()
{
    return engine::createNode<ActivityFinishView>();
}

bool ActivityFinishView::init()
{
    if (!Layer::init()) return false;
    setName("ActivityFinishView");
    return true;
}

void ActivityFinishView::setInfoJsonStr(const std::string& hint)
{
    info_ = JsonMsg_decode(hint);
    // Text that does not decode to an object becomes an empty one, because json::value() throws on
    // any other type. The lookups in isSweep() and build() depend on this, so it has to run before
    // the view enters.
    if (!info_.is_object()) info_ = json::object();
}

bool ActivityFinishView::isSweep() const
{
    // Only the JSON boolean true counts; a 1 or the text "true" is no sweep. The json default lets
    // a value of any type be compared without a conversion that could throw.
    return info_.value("QuickFinish", json()) == true;
}

void ActivityFinishView::onEnter()
{
    Layer::onEnter();
    setName(kGuideName);
    if (!built_) {
        built_ = true;
        // Stays hidden until the guide check in onEnter has passed, so a view that a guide turns
        // away is never seen.
        setVisible(false);
        build();
    }
    View_Guide::onEnter_GuideView(kGuideName);
    NotifyCenter::getInstance()->addObserver(
        this,
        [this](const json&) {
            // Removal from the parent may drop the last reference while this callback still runs.
            engine::RefPtr<Node> keep(this);
            removeFromParent();
        },
        NotifyTag::GOTO_MAINSCENE);
    if (View_Guide::isGuide()) {
        engine::RefPtr<Node> keep(this);
        removeFromParent();
        return;
    }
    setVisible(true);
}

void ActivityFinishView::onExit()
{
    unschedule(kTimerKey);
    View_Guide::onExit_GuideView(kGuideName);
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void ActivityFinishView::build()
{
    const bool sweep = isSweep();
    // A missing count reads as 0, which also disables the button for another try and colours the
    // number red.
    const long long leftTimes = JsonMsg_int(info_, "LeftTimes").value_or(0);
    auto layout = loadCentredLayout(this, kLayout);
    if (layout) {
        layout->setPosition(screenCentre());
        layout_ = layout.get();
        if (auto timeline = engine::LayoutLoader::createTimeline(kLayout)) {
            layout_->runAction(timeline.get());
            timeline->play("open", false);
        }
        auto* again = engine::seekChild<engine::ui::Button>(layout_, "Button_Rechallenge");
        auto* exit = engine::seekChild<engine::ui::Button>(layout_, "Button_Exit");
        // A sweep swaps the roles of the two buttons: Button_Rechallenge closes and Button_Exit
        // sweeps again. Titles, results and the disabled state below must all follow the same
        // swap.
        if (sweep) {
            if (again) again->setTitleText("关  闭");
            if (exit) exit->setTitleText("再次扫荡");
        }
        wire(again, sweep ? kResultLeave : kResultAgain);
        wire(exit, sweep ? kResultAgain : kResultLeave);
        if (engine::ui::Button* goAgain = sweep ? exit : again; goAgain && leftTimes == 0) goAgain->setEnabled(false);

        // A sweep counts as won whatever Status says. Of the three backgrounds below exactly one
        // is then visible: failed, succeeded or quick.
        const bool won = sweep || JsonMsg_int(info_, "Status").value_or(0) != 0;
        show(layout_, "ui_activity_challenge_failed_bg", !won);
        show(layout_, "ui_activity_challenge_succeeded_bg", won && !sweep);
        show(layout_, "ui_activity_quick_succeeded_bg", sweep);
        if (Node* rays = engine::seekChild(layout_, "ProjectNode_1")) {
            rays->setVisible(won);
            if (won)
                if (auto glow = engine::LayoutLoader::createTimeline(kRays)) {
                    rays->runAction(glow.get());
                    glow->play("animation0", true);
                }
        }
        const json prizes = info_.value("PrizeInfo", json());
        // The panels are numbered from 1 and the array from 0. With one prize, panel 1 gets
        // prizes[0] and panel 2 gets null, which hides it.
        for (int i = 1; i <= 2; ++i)
            fillPrize(i, prizes.is_array() && prizes.size() >= static_cast<std::size_t>(i) ? prizes[i - 1] : json());
        if (auto* left = engine::seekChild<engine::ui::Text>(layout_, "Text_LeftTimes")) {
            left->setString(std::to_string(leftTimes));
            left->setTextColor(leftTimes == 0 ? engine::Color4B{255, 0, 0, 255} : engine::Color4B{255, 255, 255, 255});
        }
    } else {
        engine::logError("ActivityFinishView: layout ", kLayout, " is missing");
    }
    if (sweep)
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_ACTIVITY_SINGLECOPY, MODULE_ACTIVITY_FUNCTION::SEND_CHANGEINFO);
    // Started even when the layout is missing, so that the transaction is still answered by the
    // timer.
    schedule([this](float) { tick(); }, 1.0f, kTimerKey);
}

void ActivityFinishView::fillPrize(int index, const json& prize)
{
    Node* panel = layout_ ? engine::seekChild(layout_, "Panel_PrizeItemInfo" + std::to_string(index)) : nullptr;
    if (!panel) return;
    // [name, item id, count, quality]; a prize that cannot be shown leaves its panel empty.
    const bool whole = prize.is_array() && prize.size() >= 4 && prize[0].is_string() &&
                       prize[1].is_number_integer() && prize[3].is_number_integer();
    const tolv::ItemStaticInfo* item =
        whole ? tolv::LocalDataManager::getInstance()->lookupItemInfo(prize[1].get<int>()) : nullptr;
    if (!item) {
        panel->setVisible(false);
        return;
    }
    char frame[48];
    if (auto* icon = engine::seekChild<engine::ui::ImageView>(panel, "Image_ItemIcon")) {
        // The picture id is padded to four digits: 37 gives ui_itm0037.png.
        std::snprintf(frame, sizeof frame, "ui_itm%04d.png", item->getPicID());
        icon->loadTexture(frame, engine::ui::TextureResType::Plist);
    }
    if (auto* quality = engine::seekChild<engine::ui::ImageView>(panel, "Image_Quality")) {
        // The quality frames are numbered one higher than the quality: 0 gives
        // img_equipQuality_1.png.
        std::snprintf(frame, sizeof frame, "img_equipQuality_%d.png", prize[3].get<int>() + 1);
        quality->loadTexture(frame, engine::ui::TextureResType::Plist);
    }
    if (auto* count = engine::seekChild<engine::ui::Text>(panel, "Text_ItemCnt")) count->setString(game_convertCount(prize[2]));
    if (auto* name = engine::seekChild<engine::ui::Text>(panel, "Text_PrizeName")) name->setString(prize[0].get<std::string>());
}

void ActivityFinishView::wire(engine::ui::Button* button, int result)
{
    if (!button) return;
    button->addTouchEventListener([this, result](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type != engine::ui::Widget::TouchEventType::Ended) return;
        tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
        answer(result);
    });
}

void ActivityFinishView::tick()
{
    // Counting from 5 at one tick a second, the tip shows 4, 3, 2 and 1, and the fifth tick
    // leaves.
    --counter_;
    if (counter_ <= 0) {
        unschedule(kTimerKey);
        answer(kResultLeave);
        return;
    }
    if (auto* tip = layout_ ? engine::seekChild<engine::ui::Text>(layout_, "Text_AutoExitTip") : nullptr)
        tip->setString(std::to_string(counter_) + "秒后自动退出");
}

void ActivityFinishView::answer(int result)
{
    if (answered_) return;
    // Set before sending, so a second tap or a tick that comes meanwhile finds the answer given.
    // The reference below keeps the view alive until its removal is done.
    answered_ = true;
    sendTranCommit(transID_, result);
    engine::RefPtr<Node> keep(this);
    removeFromParent();
}
