/*
 * Reads a server record into ExtendButtonInfo, and shows it as a button placed against the edges
 * of the visible area. build picks the layout by type and starts the countdown of type 0 at once,
 * whereas type 1 starts its timer from onClick. Both types count coldTime down in tick, once a
 * second, through the single handle timer_. The type decides there whether the end leaves a zero
 * on show or makes the button usable again.
 */
#include "src/app/views/common/ExtendButtonView.h"

#include "src/app/views/Widget_Common.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"

#include <cmath>
#include <cstdio>

using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/common/ExtendButtonView", [] {});

// A missing, non-numeric or non-finite value gives 0. The clamp comes before the cast because
// casting a double outside the target's range is undefined; fractions are cut off, so 3.9 becomes
// 3.
long long wholeField(const json& record, const char* key)
{
    auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return 0;
    const double v = it->get<double>();
    return std::isfinite(v) ? static_cast<long long>(std::clamp(v, -1e15, 1e15)) : 0;
}

// Same rules as wholeField, but fractions are kept and the range is narrower, as the results end
// up as float screen positions.
double numberField(const json& record, const char* key)
{
    auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return 0;
    const double v = it->get<double>();
    return std::isfinite(v) ? std::clamp(v, -1e6, 1e6) : 0;
}
} // namespace

std::optional<ExtendButtonInfo> ExtendButtonInfo::fromJson(const json& record)
{
    if (!record.is_object()) {
        engine::logWarn("extension button: the record is not an object, refused");
        return std::nullopt;
    }
    auto id = record.find("btnid");
    if (id == record.end() || !(id->is_number() || id->is_string())) {
        engine::logWarn("extension button: a record without btnid, refused");
        return std::nullopt;
    }
    ExtendButtonInfo info;
    info.btnid = *id;
    info.btntype = wholeField(record, "btntype");
    info.posx = numberField(record, "posx");
    info.posy = numberField(record, "posy");
    if (auto c = record.find("caption"); c != record.end() && c->is_string()) info.caption = c->get<std::string>();
    info.lefttime = wholeField(record, "lefttime");
    return info;
}

std::string ExtendButtonInfo::key() const
{
    // Text is taken as it is, since dump would put quotes around it; a number such as 7 becomes
    // "7".
    return btnid.is_string() ? btnid.get<std::string>() : btnid.dump();
}

engine::RefPtr<ExtendButtonView> ExtendButtonView::create(const ExtendButtonInfo& info)
{
    auto view = engine::createNode<ExtendButtonView>();
    // The record is filled in after the node is made but before it can enter the stage, where
    // build reads it.
    view->info_ = info;
    view->coldTime = info.lefttime;
    view->setName("ExtendButtonView_" + info.key());
    return view;
}

// Minutes are not folded into hours: 125 gives 02:05 and 3725 gives 62:05.
std::string ExtendButtonView::countdownText(long long seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

std::string ExtendButtonView::cooldownText(long long seconds)
{
    char text[48];
    std::snprintf(text, sizeof text, "冷却(%lld)秒", seconds);
    return text;
}

void ExtendButtonView::onEnter()
{
    Layer::onEnter();
    if (!layout_) build();
}

void ExtendButtonView::onExit()
{
    stopTimer();
    Layer::onExit();
}

// 0 stands for no timer, so a repeated call does nothing.
void ExtendButtonView::stopTimer()
{
    if (timer_) unschedule(timer_);
    timer_ = 0;
}

void ExtendButtonView::build()
{
    if (info_.btntype != 0 && info_.btntype != 1) return; // shows nothing
    layout_ = engine::LayoutLoader::createNode(info_.btntype == 0 ? kLayoutCountdown : kLayoutCooldown);
    if (!layout_) {
        engine::logError("extension button: its layout is missing");
        return;
    }
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    // Only the size of posy counts, as a distance down from the top: 30 and -30 both give 610 on a
    // visible height of 640 with origin 0.
    const float top = origin.y + visible.height - static_cast<float>(std::abs(info_.posy));
    if (info_.posx >= 0) {
        layout_->setAnchorPoint({0, 1});
        layout_->setPosition(static_cast<float>(info_.posx), top);
    } else {
        // A negative posx is measured from the right edge to the layout's right side: -20 on a
        // visible width of 960 with origin 0 puts that side at 940.
        layout_->setAnchorPoint({1, 1});
        layout_->setPosition(origin.x + visible.width + static_cast<float>(info_.posx), top);
    }
    addChild(layout_.get());
    button_ = engine::seekChild<engine::ui::Button>(layout_.get(), "Button_1");
    if (button_) {
        button_->setTitleText(info_.caption);
        addClickEventListenerEx(
            button_, [this](engine::Ref*) { onClick(); }, 104);
    }
    if (info_.btntype == 0) {
        Node* group = engine::seekChild(layout_.get(), "Node_ColdTimeInfo");
        coldText_ = group ? engine::seekChild<engine::ui::Text>(group, "Text_ColdTime") : nullptr;
        // Without time left the countdown group is hidden and no timer starts, but the button
        // itself stays usable.
        if (group) group->setVisible(info_.lefttime > 0);
        if (info_.lefttime > 0) {
            if (coldText_) coldText_->setString(countdownText(coldTime));
            timer_ = schedule([this](float) { tick(); }, 1);
        }
    }
}

void ExtendButtonView::onClick()
{
    // Posted before the cooldown check, so each click that arrives is reported, for both types.
    // The id goes back with its own JSON type.
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_UI, MODULE_UI_FUNCTION_ID::CLICK_BUTTON, {{"btnid", info_.btnid}});
    // A type 1 button whose lefttime is 0 or less has no cooldown and can be clicked again at
    // once.
    if (info_.btntype != 1 || coldTime <= 0 || !button_) return;
    button_->setEnabled(false);
    button_->setTitleText(cooldownText(coldTime));
    stopTimer();
    timer_ = schedule([this](float) { tick(); }, 1);
}

// For type 1 with a lefttime of 3, the click shows 3, the first two ticks show 2 and 1, and the
// third enables the button again.
void ExtendButtonView::tick()
{
    --coldTime;
    if (info_.btntype == 0) {
        if (coldTime <= 0) {
            coldTime = 0;
            stopTimer();
        }
        if (coldText_) coldText_->setString(countdownText(coldTime));
        return;
    }
    if (coldTime > 0) {
        if (button_) button_->setTitleText(cooldownText(coldTime));
        return;
    }
    stopTimer();
    // Refilled for the next click, which starts its cooldown from coldTime.
    coldTime = info_.lefttime;
    if (button_) {
        button_->setEnabled(true);
        button_->setTitleText(info_.caption);
    }
}
