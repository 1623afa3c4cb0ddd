/*
 * Shows the result of an arena fight and returns the player's choice for the transaction. The
 * transaction id and hint are set first; entering the scene then builds the face once and starts a
 * one-second timer. Both buttons and the timer end in answer(), which lets a single result through
 * and removes the view. Missing hint fields leave parts of the layout unchanged or hidden, but the
 * countdown runs regardless.
 */
#include "src/app/views/Arena/ArenaFinishView.h"

#include "core/game/LocalDataManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Arena/ArenaCommon.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/CentredLayout.h"

#include <cstdio>

using engine::Node;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/Arena/ArenaFinishView", [] {});

// Names the timer for both schedule and unschedule; the two calls have to use the same key.
constexpr const char* kTimerKey = "ArenaFinishView.autoExit";

void show(Node* root, const char* name, bool on)
{
    if (Node* node = engine::seekChild(root, name)) node->setVisible(on);
}

void setFrame(Node* panel, const char* name, const std::string& frame)
{
    if (auto* image = engine::seekChild<engine::ui::ImageView>(panel, name)) {
        image->ignoreContentAdaptWithSize(true);
        image->loadTexture(frame, engine::ui::TextureResType::Plist);
    }
}
} // namespace

engine::RefPtr<ArenaFinishView> ArenaFinishView::create()
{
    return engine::createNode<ArenaFinishView>();
}

bool ArenaFinishView::init()
{
    if (!Layer::init()) return false;
    setName("ArenaFinishView");
    return true;
}

// Keeps the raw text for the log and the decoded form for the display. info_ is forced to be an
// object because build() calls value() on it, which throws on other types.
void ArenaFinishView::setInfoJsonStr(const std::string& hint)
{
    infoJsonStr = hint;
    info_ = JsonMsg_decode(hint);
    if (!info_.is_object()) info_ = json::object();
}

void ArenaFinishView::onEnter()
{
    Layer::onEnter();
    // The face is built on the first entry; a later entry reuses it, with its listeners already in
    // place.
    if (!layout_) {
        engine::logInfo("竞技场挑战结算信息: ", infoJsonStr);
        build();
    }
    // The flag prevents a second timer, and answered_ keeps a view that has already replied from
    // counting again.
    if (!autoExitCountDownScheduleEntry && !answered_) {
        autoExitCountDownScheduleEntry = true;
        schedule([this](float) { tick(); }, 1.0f, kTimerKey);
    }
}

// Stops the timer but leaves the seconds as they are, so a view that enters again goes on from
// where it stopped.
void ArenaFinishView::onExit()
{
    if (autoExitCountDownScheduleEntry) {
        autoExitCountDownScheduleEntry = false;
        unschedule(kTimerKey);
    }
    Layer::onExit();
}

void ArenaFinishView::build()
{
    auto layout = loadCentredLayout(this, kLayout);
    if (!layout) {
        // Without its face the dialog still answers, by itself.
        engine::logError("ArenaFinishView: layout ", kLayout, " is missing");
        // layout_ stays null here, which tick() allows for; the timer started by onEnter still
        // sends the leave result.
        return;
    }
    layout->setPosition(screenCentre());
    layout_ = layout.get();
    if (auto timeline = engine::LayoutLoader::createTimeline(kLayout)) {
        layout_->runAction(timeline.get());
        timeline->play("open", false);
    }
    // Only a hint that says false shows the failure; an undecodable one keeps the layout's art.
    const json success = info_.value("IsSuccess", json());
    // The type is tested before get<bool>(), which throws on other types.
    if (success.is_boolean()) {
        const bool won = success.get<bool>();
        show(layout_, "ui_failed_bg", !won);
        show(layout_, "ui_succeeded_bg", won);
        show(layout_, "ProjectNode_1", won);
        if (Node* rays = won ? engine::seekChild(layout_, "ProjectNode_1") : nullptr)
            if (auto glow = engine::LayoutLoader::createTimeline(kRays)) {
                rays->runAction(glow.get());
                glow->play("animation0", true);
            }
    }
    const json prizes = info_.value("PrizeInfo", json());
    for (int i = 1; i <= 2; ++i)
        fillPrize(i, prizes.is_array() && prizes.size() >= static_cast<std::size_t>(i) ? prizes[i - 1] : json());

    auto* again = engine::seekChild<engine::ui::Button>(layout_, "Button_Rechallenge");
    // Without a readable number, both the text and the button keep the state given by the layout.
    if (const auto left = JsonMsg_int(info_, "LeftTimes")) {
        if (auto* text = engine::seekChild<engine::ui::Text>(layout_, "Text_LeftTimes")) {
            text->setString(std::to_string(*left));
            text->setTextColor(*left == 0 ? arena::kRed : arena::kWhite);
        }
        // With no challenges left the player can still leave; the other button is disabled, so its
        // result cannot be sent by a click.
        if (again && *left == 0) again->setEnabled(false);
    }
    if (again) again->addClickEventListener([this](engine::Ref*) { answer(kResultAgain); });
    if (auto* exit = engine::seekChild<engine::ui::Button>(layout_, "Button_Exit"))
        exit->addClickEventListener([this](engine::Ref*) { answer(kResultLeave); });
}

void ArenaFinishView::fillPrize(int index, const json& prize)
{
    Node* panel = engine::seekChild(layout_, "Panel_PrizeItemInfo" + std::to_string(index));
    if (!panel) return;
    const json id = prize.is_object() ? prize.value("id", json()) : json();
    const tolv::ItemStaticInfo* item =
        id.is_number_integer() ? tolv::LocalDataManager::getInstance()->lookupItemInfo(id.get<int>()) : nullptr;
    if (!item) {
        panel->setVisible(false); // a missing prize hides its panel
        return;
    }
    char frame[48];
    std::snprintf(frame, sizeof frame, "ui_itm%04d.png", item->getPicID());
    setFrame(panel, "Image_ItemIcon", frame);
    const long long quality = JsonMsg_int(prize, "qualityLv").value_or(0);
    // Quality 0 to 5 maps to pictures 1 to 6. A missing quality gives picture 1 and a quality of 9
    // is held at picture 6, so the name stays within that range.
    std::snprintf(frame, sizeof frame, "img_equipQuality_%lld.png", std::clamp<long long>(quality, 0, 5) + 1);
    setFrame(panel, "Image_Quality", frame);
    if (auto* count = engine::seekChild<engine::ui::Text>(panel, "Text_ItemCnt"))
        count->setString(game_convertCount(prize.value("num", json())));
}

// Runs once a second. Starting from 5, the tip shows 4, 3, 2 and 1, and the fifth call sends the
// leave result instead of showing 0.
void ArenaFinishView::tick()
{
    --autoExitCountDownTime;
    if (autoExitCountDownTime <= 0) {
        answer(kResultLeave);
        // Returns at once, because the view has been removed and may be gone after answer().
        return;
    }
    if (auto* tip = layout_ ? engine::seekChild<engine::ui::Text>(layout_, "Text_AutoExitTip") : nullptr)
        tip->setString(std::to_string(autoExitCountDownTime) + kAutoExitSuffix);
}

void ArenaFinishView::answer(int result)
{
    if (answered_) return;
    // Set before sending, so a call that comes back here during the send or the removal finds the
    // answer already given.
    answered_ = true;
    sendTranCommit(transID, result);
    // Holds the view until the end of this method, since its parent may own the last reference and
    // the removal would otherwise destroy it while it is still running.
    engine::RefPtr<Node> keep(this);
    removeFromParent();
}
