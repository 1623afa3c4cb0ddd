#pragma once
// Voice chat: the voice manager, one invisible full-screen node of the main scene that
// owns the voice service while a character is in the game, and the recording pop-up.
#include "engine/scene/Scene.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine::ui {
class Widget;
} // namespace engine::ui

// The voice service as the manager calls it. Replaceable, so that the service behind
// it (or a test's recorder) can change; the default keeps a plain node as the service's
// node and sends nothing anywhere.
struct VoiceServiceCalls {
    std::function<engine::RefPtr<engine::Node>()> createNewSDK;
    std::function<void(engine::Node* sdk, const std::string& appId, bool)> sendString_init;
    std::function<void(engine::Node* sdk, const std::string& name, const std::string& uniqueId)>
        sendString_login;
    std::function<void(engine::Node* sdk, const std::string& command)> sendString;

    static VoiceServiceCalls defaults();
};

class Mgr_Voice : public engine::Layer {
public:
    static engine::RefPtr<Mgr_Voice> create();
    // The manager that is in the scene; none otherwise.
    static Mgr_Voice* getInstance() { return _instance; }

    // Log in with the selected character's name and the account's unique id; nothing
    // without a manager in the scene.
    static void login();
    // Log out of the voice service; nothing without a manager in the scene.
    static void logout();

    // Hold-to-record buttons, each bound once; nothing without a manager.
    static void bindRecordButton(engine::ui::Widget* button);
    static void unbindRecordButton(engine::ui::Widget* button);
    // The prefix handed to the service with every new recording.
    static void setAllBindRecordButtonInfo(const std::string& text);
    // The voice chat content: 0x04, the prefix (a whisper set-up cut after its first
    // blank, or given one), then the record {time, url} as JSON.
    static std::string formatVoiceInfo(const std::string& ext, const nlohmann::json& info);
    // Stops playback or a running recording.
    void stop();

    static void setVoiceService(VoiceServiceCalls calls);
    static const VoiceServiceCalls& voiceService();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Mgr_Voice"; }

    engine::Node* getSdkNode() const { return sdkNode_; }

private:
    void startService();

    engine::Node* sdkNode_ = nullptr; // a child
    std::string allBindExtInfo;
    std::vector<engine::ui::Widget*> list_recordBtns;
    static Mgr_Voice* _instance;
};

// The pop-up that guides a recording; the voice manager shows it while one runs.
class PopupDialog_Voice_Record : public engine::Node {
public:
    static engine::RefPtr<PopupDialog_Voice_Record> create();
    std::string typeName() const override { return "PopupDialog_Voice_Record"; }
};
