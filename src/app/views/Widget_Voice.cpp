/*
 * Turns a held button into an uploaded voice clip, and a clip's record into a bubble that plays on
 * a tap. Touch phases start, end or cancel a recording; the service answers later through the
 * LM_VOICE local message, where a record report leads to the upload command and a successful
 * upload report is posted on to the rest of the program. The recording status joins these two
 * halves, since it decides what a late report may still do. The manager has to be in the scene
 * with its service node made before a login or a recording can reach the service, and it steers
 * the pop-up through one static call.
 */
#include "src/app/views/Widget_Voice.h"

#include "core/game/GameController.h"
#include "core/game/VoiceSDK_Helper.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/SceneRootHooks.h"
#include "src/app/views/guide/View_guide.h"
#include "src/ServerParametor.h"
#include "src/config.h"

#include <algorithm>
#include <cmath>

namespace {

// One key for the countdown tick, so that whichever path ends a recording can drop the pending
// tick by name.
constexpr const char* kCountdownKey = "recordLeaveTime";

// The table is built on first use and shared by every manager, so a replacement set before a
// manager enters is already used to create its service node.
VoiceServiceCalls& service()
{
    static VoiceServiceCalls calls = VoiceServiceCalls::defaults();
    return calls;
}

std::string leftText(int seconds)
{
    return "剩余时间：" + std::to_string(seconds) + "”";
}

using Popup = PopupDialog_Voice_Record;

} // namespace

VoiceServiceCalls VoiceServiceCalls::defaults()
{
    using tolv::VoiceSDK_Helper;
    // The order must follow the fields of the struct. Some neighbours, such as sendString and
    // sendString_record, have the same signature, so a swap would still compile.
    return {VoiceSDK_Helper::createNewSDK,     VoiceSDK_Helper::sendString_init,   VoiceSDK_Helper::sendString_login,
            VoiceSDK_Helper::sendString,       VoiceSDK_Helper::sendString_record, VoiceSDK_Helper::sendString_stop,
            VoiceSDK_Helper::sendString_play};
}

Mgr_Voice* Mgr_Voice::_instance = nullptr;

engine::RefPtr<Mgr_Voice> Mgr_Voice::create()
{
    return engine::createNode<Mgr_Voice>();
}

bool Mgr_Voice::init()
{
    if (!Layer::init()) return false;
    setName("Mgr_Voice");
    setVisible(false);
    return true;
}

// Replaces the whole table: a call left empty goes back to the default, even if an earlier
// replacement had set it. Filling the gaps here lets the callers invoke each entry unchecked, as
// calling an empty std::function throws.
void Mgr_Voice::setVoiceService(VoiceServiceCalls calls)
{
    VoiceServiceCalls fallback = VoiceServiceCalls::defaults();
    if (!calls.createNewSDK) calls.createNewSDK = fallback.createNewSDK;
    if (!calls.sendString_init) calls.sendString_init = fallback.sendString_init;
    if (!calls.sendString_login) calls.sendString_login = fallback.sendString_login;
    if (!calls.sendString) calls.sendString = fallback.sendString;
    if (!calls.sendString_record) calls.sendString_record = fallback.sendString_record;
    if (!calls.sendString_stop) calls.sendString_stop = fallback.sendString_stop;
    if (!calls.sendString_play) calls.sendString_play = fallback.sendString_play;
    service() = std::move(calls);
}

const VoiceServiceCalls& Mgr_Voice::voiceService()
{
    return service();
}

void Mgr_Voice::onEnter()
{
    Layer::onEnter();
    _instance = this;
    allBindExtInfo.clear();
    recordLeaveTime = -1;
    _status = -1;
    // Registered before startService, so that a report posted while the service starts is heard.
    // The manager is hidden before that call too, as hiding it afterwards could undo a login
    // report that had just shown it.
    tolv::MsgCenter::getInstance()->addLocalMsgListener(
        LocalMsgID::LM_VOICE, this, [this](int id, tolv::MsgObject* msg) { onVoice(recvScriptMsg(id, msg)); });
    setVisible(false);
    startService();
    // Made once and kept over re-entry. It is enabled by startRecord and disabled by a cancel
    // through doAction_stop or by the service's record report, so a tap can still cancel between
    // the release of the button and that report.
    if (!touch_) {
        // Only while a recording runs: a tap beside the button cancels it.
        touch_ = engine::EventListenerTouchOneByOne::create();
        touch_->setSwallowTouches(true);
        touch_->setEnabled(false);
        touch_->onTouchBegan = [this](engine::Touch&) { return isVisible(); };
        touch_->onTouchEnded = [this](engine::Touch&) { doAction_stop(); };
        engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touch_.get(),
                                                                                                  this);
    }
    // Going to the main scene cancels a running recording; so does entering while the guide runs,
    // just below.
    NotifyCenter::getInstance()->addObserver(
        this, [this](const nlohmann::json&) { doAction_stop(); }, NotifyTag::GOTO_MAINSCENE);
    if (View_Guide::isGuide()) doAction_stop();
}

void Mgr_Voice::onExit()
{
    tolv::MsgCenter::getInstance()->removeLocalMsgListener(LocalMsgID::LM_VOICE, this);
    NotifyCenter::getInstance()->removeObserver(this);
    // Another manager may have entered before this one leaves; its registration must then stay.
    if (_instance == this) _instance = nullptr;
    Layer::onExit();
}

// Once per manager: a manager that re-enters keeps its service.
void Mgr_Voice::startService()
{
    if (sdkNode_) return;
    auto sdk = service().createNewSDK();
    // Without a node sdkNode_ stays null, the calls that need it do nothing, and the next onEnter
    // tries again.
    if (!sdk) {
        engine::logError("voice manager: the voice service gave no node");
        return;
    }
    // The child list keeps the node alive once the local reference ends; sdkNode_ only borrows it.
    addChild(sdk.get());
    sdkNode_ = sdk.get();
    service().sendString_init(sdkNode_, YAYA_APPID, false);
}

void Mgr_Voice::login()
{
    if (!_instance || !_instance->sdkNode_) return;
    // The development voice service stands beside the account service.
    tolv::VoiceSDK_Helper::setServiceUrl(LOGIN_SERVER_URL.empty() ? "" : LOGIN_SERVER_URL + "/voice");
    const std::string& name = tolv::GameController::getInstance()->getSelectedCharacterName();
    service().sendString_login(_instance->sdkNode_, name, MainPlayerModelEx::getInstance()->getUniqueID());
}

void Mgr_Voice::logout()
{
    if (!_instance || !_instance->sdkNode_) return;
    service().sendString(_instance->sdkNode_, "logout");
}

void Mgr_Voice::debug(const std::string& text)
{
    SceneRootHooks::setDebugInfo(text);
}

// --- buttons and the prefix

void Mgr_Voice::bindRecordButton(engine::ui::Widget* button)
{
    if (!_instance || !button) return;
    auto& bound = _instance->list_recordBtns;
    // A second bind of the same button is ignored. The list holds plain pointers that are only
    // compared, so unbind a button before it is destroyed: a new one at the same address would
    // count as bound.
    if (std::find(bound.begin(), bound.end(), button) != bound.end()) return;
    bound.push_back(button);
    // The manager is looked up at touch time, not captured, so the button outlives a manager's
    // exit and works with the next one.
    button->addTouchEventListener([button](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (_instance) _instance->doAction_record(button, static_cast<int>(type));
    });
}

void Mgr_Voice::unbindRecordButton(engine::ui::Widget* button)
{
    if (!_instance) return;
    auto& bound = _instance->list_recordBtns;
    bound.erase(std::remove(bound.begin(), bound.end(), button), bound.end());
    if (button) button->addTouchEventListener(nullptr);
}

void Mgr_Voice::setAllBindRecordButtonInfo(const std::string& text)
{
    // onEnter empties the prefix, so it has to be set after the manager has entered the scene.
    if (_instance) _instance->allBindExtInfo = text;
}

// --- recording

void Mgr_Voice::setTakesTouches(bool on)
{
    if (touch_) touch_->setEnabled(on);
}

void Mgr_Voice::doAction_record(engine::ui::Widget* button, int phase)
{
    using Type = engine::ui::Widget::TouchEventType;
    switch (static_cast<Type>(phase)) {
    case Type::Began:
        isTouchInButton = true;
        // Must be set before startRecord, whose first countdown step returns at once when no
        // recording runs.
        isRecording = true;
        recordingButton_ = button;
        startRecord();
        Popup::onAction(Popup::cmd_beginRecord, Popup::code_touchIn, kSlideToCancel);
        break;
    case Type::Moved: {
        // The countdown may have ended the recording while the finger is still down; the later
        // phases of that touch are then ignored.
        if (!isRecording) break;
        const bool inside = button && button->isHighlighted();
        // The pop-up changes only when the finger crosses the button's edge, judged by the
        // button's highlight. Back inside with 12 seconds left it shows the slide hint again, with
        // 4 left the remaining time.
        if (inside == isTouchInButton) break;
        isTouchInButton = inside;
        if (inside)
            Popup::onAction(Popup::cmd_recording, Popup::code_touchIn,
                            recordLeaveTime > kHintSeconds ? std::string(kSlideToCancel) : leftText(recordLeaveTime));
        else
            Popup::onAction(Popup::cmd_recording, Popup::code_touchOut, kReleaseToCancel);
        break;
    }
    case Type::Ended:
        if (!isRecording) break;
        isRecording = false;
        upload();
        Popup::onAction(Popup::cmd_hide, Popup::code_default, std::nullopt);
        break;
    case Type::Cancelled:
        if (!isRecording) break;
        isRecording = false;
        // Unlike upload, this sets the status to idle, so the record report that follows sends no
        // upload command.
        stopRecord();
        Popup::onAction(Popup::cmd_hide, Popup::code_default, std::nullopt);
        break;
    }
}

void Mgr_Voice::startRecord()
{
    setTakesTouches(true);
    _recordInfo.status = kRecording;
    if (sdkNode_) service().sendString_record(sdkNode_, allBindExtInfo);
    debug("record");
    recordLeaveTime = kRecordSeconds;
    // Called directly, so the count drops from 28 to 27 at once and reaches 0 after 27 further
    // one-second ticks.
    onTime_recordLeaveTime();
}

// One countdown step, which re-arms itself while time is left. From 5 down to 1 it shows the
// remaining seconds, unless the finger is off the button, where the release hint must stay. At 0
// it ends the recording as a release would, and clearing isRecording keeps the real release from
// doing it again.
void Mgr_Voice::onTime_recordLeaveTime()
{
    if (!isRecording) return;
    unschedule(kCountdownKey);
    --recordLeaveTime;
    if (recordLeaveTime > 0) scheduleOnce([this](float) { onTime_recordLeaveTime(); }, 1, kCountdownKey);
    if (recordLeaveTime > 0 && recordLeaveTime <= kHintSeconds && isTouchInButton)
        Popup::onAction(Popup::cmd_recording, Popup::code_touchIn, leftText(recordLeaveTime));
    if (recordLeaveTime <= 0) {
        upload();
        Popup::onAction(Popup::cmd_hide, Popup::code_default, std::nullopt);
        isRecording = false;
    }
}

void Mgr_Voice::upload()
{
    unschedule(kCountdownKey);
    recordLeaveTime = -1;
    // Only a running recording can be ended for upload, so a repeated call sends no second stop.
    // kEnded then tells the record report that a result is awaited.
    if (_recordInfo.status != kRecording) return;
    _recordInfo.status = kEnded;
    if (sdkNode_) service().sendString_stop(sdkNode_);
    debug("doAction_upload");
}

void Mgr_Voice::stopRecord()
{
    unschedule(kCountdownKey);
    _recordInfo.status = kIdle;
    recordLeaveTime = -1;
    if (sdkNode_) service().sendString_stop(sdkNode_);
    debug("stopRecord");
}

// Cancels whatever the state. The stop goes to the service even when nothing is being recorded,
// and the idle status keeps a late record report from uploading.
void Mgr_Voice::doAction_stop()
{
    setTakesTouches(false);
    isRecording = false;
    stopRecord();
    Popup::onAction(Popup::cmd_hide, Popup::code_default, std::nullopt);
}

void Mgr_Voice::stop()
{
    if (isRecording) {
        doAction_stop();
        return;
    }
    if (sdkNode_) service().sendString_stop(sdkNode_);
}

// --- the service's reports

void Mgr_Voice::onVoice(const nlohmann::json& message)
{
    // value() on JSON that is not an object throws, so other messages are dropped here.
    if (!message.is_object()) return;
    debug(message.dump());
    const nlohmann::json data = message.value("data", nlohmann::json::object());
    switch (JsonMsg_int(message, "funcID").value_or(0)) {
    case tolv::VoiceSDK_Helper::kSwitchStatus:
        _status = static_cast<int>(JsonMsg_int(data, "status").value_or(-1));
        if (_status == tolv::VoiceSDK_Helper::kStatusLogin) setVisible(true);
        break;
    case tolv::VoiceSDK_Helper::kRecord:
        _recordInfo.time = static_cast<int>(JsonMsg_int(data, "time").value_or(0));
        setTakesTouches(false);
        // The player ended the recording. A time of 320 ms gives the tip and goes back to idle;
        // 500 ms is long enough and is uploaded.
        if (_recordInfo.status == kEnded) {
            if (_recordInfo.time < kShortestMs) {
                _recordInfo.status = kIdle;
                postTipNormal(kTooShortTip);
                debug("doAction_endRecord  time to small");
            } else if (sdkNode_) {
                service().sendString(sdkNode_, "upload");
                debug("doAction_endRecord");
            }
        } else if (_recordInfo.status == kRecording && sdkNode_) {
            service().sendString(sdkNode_, "upload");
            debug("doAction_endRecord  player stop");
        }
        break;
    case tolv::VoiceSDK_Helper::kUpload: {
        // A report without a retCode reads as -1 and so counts as failed.
        const bool ok = JsonMsg_int(data, "retCode").value_or(-1) == 0;
        const std::string url = JsonMsg_text(data, "url");
        // Leaves before the status is touched, so a repeat that arrives late cannot reset a
        // recording begun since.
        if (ok && url == _lastUploadUrl) break; // the same upload reported again
        _recordInfo.status = kIdle;
        if (!ok) {
            debug("doAction_endUpload  false");
            break;
        }
        _lastUploadUrl = url;
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_SUCCESS_UPLOAD_VOICE, data);
        debug("doAction_endUpload  ok");
        break;
    }
    default:
        break;
    }
}

// --- contents and bubbles

std::string Mgr_Voice::formatVoiceInfo(const std::string& ext, const nlohmann::json& info)
{
    std::string prefix = ext;
    if (!prefix.empty() && prefix[0] == '/') {
        const std::size_t blank = prefix.find(' ');
        prefix = blank == std::string::npos ? prefix + " " : prefix.substr(0, blank + 1);
    }
    return std::string(1, '\x04') + prefix + info.dump();
}

engine::RefPtr<engine::Node> Mgr_Voice::createVoiceImage(const nlohmann::json& info)
{
    if (!info.is_object()) return nullptr;
    auto layout = engine::LayoutLoader::createNode(kBubbleLayout);
    engine::Node* style = layout ? engine::childOf(layout.get(), "style") : nullptr;
    if (!style) return nullptr;
    // Takes a reference before the node leaves its layout, as removal could otherwise free it.
    engine::RefPtr<engine::Node> bubble(style);
    style->removeFromParent();
    const double ms = static_cast<double>(JsonMsg_int(info, "time").value_or(0));
    // A record of 12000 ms gives 85 * 12 / 30 = 34, so the bar is 64 wide and the label moves 34
    // to the right.
    const float extra = static_cast<float>(85 * (ms / 1000) / 30);
    if (auto* bar = engine::seekChild(style, "img_time")) bar->setContentSize({30 + extra, bar->getContentSize().height});
    auto* label = engine::seekChild<engine::ui::Text>(style, "lab_time");
    if (label) {
        // Rounds to the nearest second: 1499 ms shows 1 and 1500 ms shows 2.
        label->setString(std::to_string(static_cast<long long>(std::floor(0.5 + ms / 1000))) + "\"");
        label->setPosition(label->getPosition() + engine::Vec2(extra, 0));
        // The label's right edge, whatever its anchor: x plus the full width for anchor 0, plus
        // half of it for 0.5. The bubble ends there, so the text and the shift must be set first.
        const float right = label->getPosition().x + label->getContentSize().width * (1 - label->getAnchorPoint().x);
        bubble->setContentSize({right, bubble->getContentSize().height});
    }
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(bubble.get())) {
        widget->setTouchEnabled(true);
        bindPlayButton(widget, info);
    }
    return bubble;
}

void Mgr_Voice::bindPlayButton(engine::ui::Widget* widget, const nlohmann::json& info)
{
    if (!widget) return;
    // The listener keeps its own copy of the address, so the record need not outlive this call.
    const std::string url = JsonMsg_text(info, "url");
    widget->addClickEventListener([url](engine::Ref*) {
        if (_instance) _instance->play(url);
    });
}

void Mgr_Voice::play(const std::string& url)
{
    if (!sdkNode_) return;
    // Stops what is playing before the new clip starts.
    service().sendString_stop(sdkNode_);
    service().sendString_play(sdkNode_, url, true);
    debug("hit and play , url:" + url);
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_PLAY_VOICE, {{"url", url}, {"isEndAutoPlay", true}});
}

// --- the pop-up

PopupDialog_Voice_Record* PopupDialog_Voice_Record::instance_ = nullptr;

engine::RefPtr<PopupDialog_Voice_Record> PopupDialog_Voice_Record::create()
{
    auto popup = engine::createNode<PopupDialog_Voice_Record>();
    if (popup) popup->setName("PopupDialog_Voice_Record");
    return popup;
}

void PopupDialog_Voice_Record::onEnter()
{
    Node::onEnter();
    instance_ = this;
    // The dialog is built once and kept for re-entry. If its layout failed to load, dlg_ is still
    // null and the next onEnter tries again; until then commands change only the visibility.
    if (dlg_) return;
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kChatSheet);
    auto layout = engine::LayoutLoader::createNode(kLayout);
    engine::Node* dlg = layout ? engine::childOf(layout.get(), "dlg") : nullptr;
    if (!dlg) return;
    // dlg_ holds the dialog while it moves from the layout to this node. With a centred anchor at
    // 0,0 its middle lies on the pop-up's origin.
    dlg_ = dlg;
    dlg->removeFromParent();
    dlg->setAnchorPoint({0.5f, 0.5f});
    dlg->setPosition({0, 0});
    addChild(dlg);
    tips_ = engine::seekChild<engine::ui::Text>(dlg, "tips");
    if (engine::Node* ani = engine::childOf(dlg, "ani"))
        if (auto anim = createTimeline_repeatePlay(kAnimation)) ani->addChild(anim.get());
}

void PopupDialog_Voice_Record::onExit()
{
    if (instance_ == this) instance_ = nullptr;
    Node::onExit();
}

void PopupDialog_Voice_Record::onAction(int cmd, int, const std::optional<std::string>& info)
{
    if (instance_) instance_->apply(cmd, info);
}

void PopupDialog_Voice_Record::apply(int cmd, const std::optional<std::string>& info)
{
    stopAllActions();
    // Any other command, cmd_endRecord included, hides the pop-up. A command without text leaves
    // the last tip in place.
    setVisible(cmd == cmd_showInfo || cmd == cmd_beginRecord || cmd == cmd_recording);
    if (info && tips_) tips_->setString(*info);
}

std::string PopupDialog_Voice_Record::getTips() const
{
    return tips_ ? tips_->getString() : std::string();
}
