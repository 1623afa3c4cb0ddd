/*
 * Keeps one shared record of the voice calls made, the recording under way and the last clip, and
 * turns outcomes into LM_VOICE messages. Record stores the start time and prefix, stop turns the
 * start into a length, and upload passes on both, so the calls belong in that order. Outcomes go
 * through report(), which waits on the node's schedule, and then post(). The state is not kept per
 * node, so a second node's recording overwrites the first's.
 */
#include "core/game/VoiceSDK_Helper.h"

#include "core/msg/CoreMsgIds.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "engine/network/HttpRequest.h"
#include "engine/scene/Director.h"

#include <cmath>

namespace tolv {

namespace {

struct State {
    std::string serviceUrl;
    VoiceSDK_Helper::Uploader uploader;
    std::vector<std::string> calls;
    bool recording = false;
    double startedAt = 0;
    std::string ext;
    // Milliseconds; kept until the next stop that ends a recording, so a repeated upload gives the
    // same length.
    int lastTime = 0;
};

State& state()
{
    static State s;
    return s;
}

void post(int funcId, const nlohmann::json& data)
{
    auto info = LM_GeneralInfo::create();
    info->setContentString(nlohmann::json{{"funcID", funcId}, {"data", data}}.dump());
    MsgCenter::getInstance()->postLocalMsg(CoreLocalMsg::LM_VOICE, info.get());
}

// Reports on a later frame, on the service node (none once the node is gone).
void report(engine::Node* sdk, int funcId, nlohmann::json data)
{
    if (!sdk) return;
    sdk->scheduleOnce([funcId, data = std::move(data)](float) { post(funcId, data); }, 0);
}

// The length and prefix are not sent to the service; they are only handed back through done with
// the result.
void httpUpload(int timeMs, const std::string& ext, std::function<void(const nlohmann::json&)> done)
{
    const std::string& url = state().serviceUrl;
    auto request = engine::HttpRequest::create();
    if (url.empty() || !request->open("POST", url + "/upload")) {
        done({{"retCode", 1}, {"url", ""}, {"time", timeMs}, {"ext", ext}});
        return;
    }
    request->setRequestHeader("Content-Type", "application/octet-stream");
    request->setTimeout(10);
    request->setOnReadyStateChange([timeMs, ext, done](engine::HttpRequest& r) {
        // With exceptions off, a body that is not JSON gives a discarded value, which fails
        // is_object() below.
        nlohmann::json reply = nlohmann::json::parse(r.getResponseText(), nullptr, false);
        // is_object() has to come before value(), which throws on other kinds. A 200 reply of
        // {"retCode":0} without a url still ends as retCode 1.
        const bool ok = r.getStatus() == 200 && reply.is_object() && reply.value("retCode", 1) == 0 &&
                        reply.value("url", nlohmann::json()).is_string();
        done({{"retCode", ok ? 0 : 1}, {"url", ok ? reply["url"] : nlohmann::json("")}, {"time", timeMs},
              {"ext", ext}});
    });
    request->send(std::string(VoiceSDK_Helper::kPlaceholderBytes, '\0'));
}

} // namespace

engine::RefPtr<engine::Node> VoiceSDK_Helper::createNewSDK()
{
    auto node = engine::Node::create();
    node->setName("voiceSDK");
    return node;
}

void VoiceSDK_Helper::sendString_init(engine::Node*, const std::string&, bool)
{
    state().calls.push_back("init");
}

void VoiceSDK_Helper::sendString_login(engine::Node* sdk, const std::string& name, const std::string&)
{
    state().calls.push_back("login:" + name);
    // Success is reported under kSwitchStatus, not kLogin, so a listener has to look for funcID 1
    // with status 2.
    report(sdk, kSwitchStatus, {{"status", kStatusLogin}});
}

void VoiceSDK_Helper::sendString_record(engine::Node*, const std::string& ext)
{
    State& s = state();
    s.calls.push_back("record:" + ext);
    s.recording = true;
    s.ext = ext;
    s.startedAt = engine::Director::getInstance()->getTotalTime();
}

void VoiceSDK_Helper::sendString_stop(engine::Node* sdk)
{
    State& s = state();
    s.calls.push_back("stop");
    // A stop with no recording is listed in the calls but reports nothing and leaves lastTime
    // alone.
    if (!s.recording) return;
    s.recording = false;
    const double seconds = engine::Director::getInstance()->getTotalTime() - s.startedAt;
    // Seconds become whole milliseconds: 1.2346 gives 1235, and a negative span gives 0.
    s.lastTime = static_cast<int>(std::lround(std::max(0.0, seconds) * 1000));
    report(sdk, kRecord, {{"time", s.lastTime}});
}

void VoiceSDK_Helper::sendString(engine::Node* sdk, const std::string& command)
{
    State& s = state();
    s.calls.push_back(command);
    if (command != "upload" || !sdk) return;
    // The answer may come after the caller has let go of the node, so done carries its own
    // reference.
    engine::RefPtr<engine::Node> keep(sdk);
    auto done = [keep](const nlohmann::json& data) { report(keep.get(), kUpload, data); };
    if (s.uploader)
        s.uploader(s.lastTime, s.ext, done);
    else
        httpUpload(s.lastTime, s.ext, done);
}

void VoiceSDK_Helper::sendString_play(engine::Node* sdk, const std::string& url, bool)
{
    state().calls.push_back("play:" + url);
    report(sdk, kPlay, nlohmann::json::object());
}

void VoiceSDK_Helper::setServiceUrl(const std::string& url)
{
    state().serviceUrl = url;
}

void VoiceSDK_Helper::setUploader(Uploader uploader)
{
    state().uploader = std::move(uploader);
}

const std::vector<std::string>& VoiceSDK_Helper::calls()
{
    return state().calls;
}

void VoiceSDK_Helper::reset()
{
    // Also drops the service address and the uploader; reports already scheduled still arrive.
    state() = State{};
}

} // namespace tolv
