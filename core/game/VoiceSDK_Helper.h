#pragma once
// The voice-chat service as the game calls it. This stand-in times recordings on the
// director's clock, uploads a placeholder clip to the voice service's address and
// reports every outcome as LM_VOICE ({funcID, data} in an LM_GeneralInfo), a frame
// later, as the real service reports from its own thread. Tests script the outcomes.
#include "engine/scene/Node.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tolv {

class VoiceSDK_Helper {
public:
    // funcID of LM_VOICE.
    static constexpr int kSwitchStatus = 1, kLogin = 2, kRecord = 3, kUpload = 4, kPlay = 5;
    static constexpr int kStatusLogin = 2;
    // What the upload sends when no recorder gives a clip: a silent placeholder.
    static constexpr std::size_t kPlaceholderBytes = 512;

    static engine::RefPtr<engine::Node> createNewSDK();
    static void sendString_init(engine::Node* sdk, const std::string& appId, bool debug);
    static void sendString_login(engine::Node* sdk, const std::string& name, const std::string& uniqueId);
    static void sendString_record(engine::Node* sdk, const std::string& ext);
    static void sendString_stop(engine::Node* sdk);
    // "upload" the last recording; "logout".
    static void sendString(engine::Node* sdk, const std::string& command);
    static void sendString_play(engine::Node* sdk, const std::string& url, bool stopOthers);

    // Where uploads go ("" refuses them with retCode 1).
    static void setServiceUrl(const std::string& url);
    // Replaces the upload: called with the clip's length and prefix, it answers with the
    // upload result's data ({retCode, url, time, ext}) through `done`. Empty restores HTTP.
    using Uploader = std::function<void(int timeMs, const std::string& ext,
                                        std::function<void(const nlohmann::json& data)> done)>;
    static void setUploader(Uploader uploader);
    // The calls made so far ("record:!$", "stop", "upload", "play:<url>", ...), oldest first.
    static const std::vector<std::string>& calls();
    static void reset();
};

} // namespace tolv
