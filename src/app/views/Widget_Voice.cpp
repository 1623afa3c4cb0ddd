#include "src/app/views/Widget_Voice.h"

#include "core/game/GameController.h"
#include "core/msg/MsgCenter.h"
#include "engine/base/Log.h"
#include "src/app/LocalMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/config.h"

#include <algorithm>

namespace {

VoiceServiceCalls& service()
{
    static VoiceServiceCalls calls = VoiceServiceCalls::defaults();
    return calls;
}

} // namespace

VoiceServiceCalls VoiceServiceCalls::defaults()
{
    return {
        [] {
            auto node = engine::Node::create();
            node->setName("voiceSDK");
            return node;
        },
        [](engine::Node*, const std::string&, bool) {},
        [](engine::Node*, const std::string&, const std::string&) {},
        [](engine::Node*, const std::string&) {},
    };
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

void Mgr_Voice::setVoiceService(VoiceServiceCalls calls)
{
    VoiceServiceCalls fallback = VoiceServiceCalls::defaults();
    if (!calls.createNewSDK) calls.createNewSDK = fallback.createNewSDK;
    if (!calls.sendString_init) calls.sendString_init = fallback.sendString_init;
    if (!calls.sendString_login) calls.sendString_login = fallback.sendString_login;
    if (!calls.sendString) calls.sendString = fallback.sendString;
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
    // The service's reports concern recording and playback, which chat drives.
    tolv::MsgCenter::getInstance()->addLocalMsgListener(LocalMsgID::LM_VOICE, this,
                                                        [](int, tolv::MsgObject*) {});
    startService();
}

void Mgr_Voice::onExit()
{
    tolv::MsgCenter::getInstance()->removeLocalMsgListener(LocalMsgID::LM_VOICE, this);
    if (_instance == this) _instance = nullptr;
    Layer::onExit();
}

// Once per manager: a manager that re-enters keeps its service.
void Mgr_Voice::startService()
{
    if (sdkNode_) return;
    auto sdk = service().createNewSDK();
    if (!sdk) {
        engine::logError("voice manager: the voice service gave no node");
        return;
    }
    addChild(sdk.get());
    sdkNode_ = sdk.get();
    service().sendString_init(sdkNode_, YAYA_APPID, false);
}

void Mgr_Voice::login()
{
    if (!_instance || !_instance->sdkNode_) return;
    const std::string& name = tolv::GameController::getInstance()->getSelectedCharacterName();
    service().sendString_login(_instance->sdkNode_, name, MainPlayerModelEx::getInstance()->getUniqueID());
}

void Mgr_Voice::logout()
{
    if (!_instance || !_instance->sdkNode_) return;
    service().sendString(_instance->sdkNode_, "logout");
}

void Mgr_Voice::bindRecordButton(engine::ui::Widget* button)
{
    if (!_instance || !button) return;
    auto& bound = _instance->list_recordBtns;
    if (std::find(bound.begin(), bound.end(), button) == bound.end()) bound.push_back(button);
}

void Mgr_Voice::unbindRecordButton(engine::ui::Widget* button)
{
    if (!_instance) return;
    auto& bound = _instance->list_recordBtns;
    bound.erase(std::remove(bound.begin(), bound.end(), button), bound.end());
}

void Mgr_Voice::setAllBindRecordButtonInfo(const std::string& text)
{
    if (_instance) _instance->allBindExtInfo = text;
}

std::string Mgr_Voice::formatVoiceInfo(const std::string& ext, const nlohmann::json& info)
{
    std::string prefix = ext;
    if (!prefix.empty() && prefix[0] == '/') {
        const std::size_t blank = prefix.find(' ');
        prefix = blank == std::string::npos ? prefix + " " : prefix.substr(0, blank + 1);
    }
    return std::string(1, '\x04') + prefix + info.dump();
}

void Mgr_Voice::stop()
{
    // The service has no playback to stop until voice messages are played.
}

engine::RefPtr<PopupDialog_Voice_Record> PopupDialog_Voice_Record::create()
{
    auto popup = engine::createNode<PopupDialog_Voice_Record>();
    if (popup) popup->setName("PopupDialog_Voice_Record");
    return popup;
}
