#pragma once
// Voice chat: the voice manager, one full-screen node of the main scene that owns the
// voice service while a character is in the game and drives hold-to-record buttons,
// and the recording pop-up that guides the gesture.
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class Text;
class Widget;
} // namespace engine::ui

// The chat pictures' sheet: voice bubbles and the recording pop-up use it with chat.
inline constexpr const char* kChatSheet = "res/image/ui/ui_chat.plist";

// The voice service as the manager calls it (the core's VoiceSDK_Helper by default).
// Replaceable, so that a test's recorder can stand in; a call left empty keeps the default.
struct VoiceServiceCalls {
    std::function<engine::RefPtr<engine::Node>()> createNewSDK;
    std::function<void(engine::Node* sdk, const std::string& appId, bool)> sendString_init;
    std::function<void(engine::Node* sdk, const std::string& name, const std::string& uniqueId)>
        sendString_login;
    std::function<void(engine::Node* sdk, const std::string& command)> sendString;
    std::function<void(engine::Node* sdk, const std::string& ext)> sendString_record;
    std::function<void(engine::Node* sdk)> sendString_stop;
    std::function<void(engine::Node* sdk, const std::string& url, bool)> sendString_play;

    static VoiceServiceCalls defaults();
};

class Mgr_Voice : public engine::Layer {
public:
    // A recording: idle, running, ended and waiting for the service's record result.
    enum RecordStatus { kIdle = 0, kRecording = 1, kEnded = 4 };
    static constexpr int kRecordSeconds = 28;
    static constexpr int kShortestMs = 500;
    static constexpr int kHintSeconds = 5;
    static constexpr const char* kTooShortTip = "录音时间太短！";
    static constexpr const char* kSlideToCancel = "手指上滑，取消发送";
    static constexpr const char* kReleaseToCancel = "手指松开，取消发送";
    static constexpr const char* kBubbleLayout = "RecordPlayStyle.csb";

    static engine::RefPtr<Mgr_Voice> create();
    // The manager that is in the scene; none otherwise.
    static Mgr_Voice* getInstance() { return _instance; }

    static void login();
    static void logout();

    // Hold-to-record buttons, each bound once; nothing without a manager.
    static void bindRecordButton(engine::ui::Widget* button);
    static void unbindRecordButton(engine::ui::Widget* button);
    // The prefix handed to the service with every new recording.
    static void setAllBindRecordButtonInfo(const std::string& text);
    // The voice chat content: 0x04, the prefix (a whisper set-up cut after its first
    // blank, or given one), then the record {time, url} as JSON.
    static std::string formatVoiceInfo(const std::string& ext, const nlohmann::json& info);
    // The bubble of a record {time, url}: a bar 85 px longer per 30 s and the seconds;
    // a tap plays it. None without its layout.
    static engine::RefPtr<engine::Node> createVoiceImage(const nlohmann::json& info);
    static void bindPlayButton(engine::ui::Widget* widget, const nlohmann::json& info);

    // The touch handler of every bound button.
    void doAction_record(engine::ui::Widget* button, int phase);
    void play(const std::string& url);
    // Stops playback, or cancels a running recording.
    void stop();
    void doAction_stop();

    static void setVoiceService(VoiceServiceCalls calls);
    static const VoiceServiceCalls& voiceService();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Mgr_Voice"; }

    engine::Node* getSdkNode() const { return sdkNode_; }
    int getRecordStatus() const { return _recordInfo.status; }
    int getRecordLeaveTime() const { return recordLeaveTime; }
    const std::string& getAllBindExtInfo() const { return allBindExtInfo; }
    std::size_t boundButtons() const { return list_recordBtns.size(); }

private:
    void startService();
    void onVoice(const nlohmann::json& message);
    void startRecord();
    void onTime_recordLeaveTime();
    void upload();
    void stopRecord();
    void setTakesTouches(bool on);
    void debug(const std::string& text);

    struct RecordInfo {
        int status = kIdle;
        int time = 0;
    };
    engine::Node* sdkNode_ = nullptr; // a child
    int _status = -1;
    RecordInfo _recordInfo;
    int recordLeaveTime = -1;
    bool isRecording = false;
    bool isTouchInButton = false;
    engine::ui::Widget* recordingButton_ = nullptr;
    std::string allBindExtInfo;
    std::vector<engine::ui::Widget*> list_recordBtns;
    std::string _lastUploadUrl;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touch_;
    static Mgr_Voice* _instance;
};

// The pop-up that guides a recording; the voice manager shows it while one runs.
class PopupDialog_Voice_Record : public engine::Node {
public:
    enum Cammand { cmd_showInfo = 0, cmd_beginRecord = 1, cmd_recording = 2, cmd_endRecord = 4, cmd_hide = 8 };
    enum Code { code_default = 0, code_touchIn = 1, code_touchOut = 2 };
    static constexpr const char* kLayout = "csb/RecordDialog.csb";
    static constexpr const char* kAnimation = "csb/Animation/yuyin/yuyin.csb";

    static engine::RefPtr<PopupDialog_Voice_Record> create();
    // Passes the command to the pop-up in the scene, if there is one.
    static void onAction(int cmd, int code, const std::optional<std::string>& info);
    static PopupDialog_Voice_Record* getInstance() { return instance_; }
    std::string getTips() const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "PopupDialog_Voice_Record"; }

private:
    void apply(int cmd, const std::optional<std::string>& info);

    engine::RefPtr<engine::Node> dlg_;
    engine::ui::Text* tips_ = nullptr;
    static PopupDialog_Voice_Record* instance_;
};
