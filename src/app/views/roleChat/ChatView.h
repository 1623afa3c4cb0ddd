#pragma once
// The chat window: six tabs of received lines (all, world, guild, team, whisper,
// system), a text input with a send-channel chooser, the emoji picker and the voice
// buttons. One window lives hidden under the UI root for the whole stay and keeps
// listening, so its tabs fill while it is hidden.
#include "core/msg/NetMessages.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"

#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine::ui {
class Button;
class CheckBox;
class ListView;
class TextField;
class Widget;
} // namespace engine::ui

class ChatView : public engine::Layer {
public:
    static constexpr int kTabs = 6;
    static constexpr int kChannels = 5;
    static constexpr std::size_t kMaxLines = 100;
    static constexpr const char* kLayout = "csb/ChatBoxView.csb";
    static constexpr const char* kChooserLayout = "csb/ChatType.csb";
    static constexpr const char* kWorldPrompt = "世界频道发言每次需要消耗2万金币\n是否继续发言？";
    static constexpr int kWorldPromptFreeVip = 5;
    static constexpr int kEmojiCount = 25;
    static constexpr const char* kTooLongTip = "输入内容过长！";

    static engine::RefPtr<ChatView> create();
    bool init() override;

    void setVisible(bool visible) override;
    // Selects tab n (1..6) without showing the window.
    void showWhichChatType(int n);

    // Handlers of what the window hears.
    void showChatMessage(const tolv::SM_TextMessage& msg);
    void showPrivateChatView(const std::string& name);
    void recvMsg_uploadVoice(const nlohmann::json& payload);
    void recvMsg_playVoice(const nlohmann::json& payload);

    // The send button and the keypad's Enter.
    void sendInput();
    // Sets send channel n (1..5).
    void setSendChannel(int n);

    int getCurChatType() const { return curChatType; }
    int getShowChatMsg() const { return showChatMsg; }
    std::optional<int> getSeledIndex() const { return seledIndex; }
    std::string getInputText() const;
    void setInputText(const std::string& text);
    // The lines of tab n, oldest first.
    std::size_t lineCount(int n) const;
    const tolv::SM_TextMessage* line(int n, std::size_t i) const;
    engine::ui::ListView* listView(int n) const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "ChatView"; }

private:
    struct Line {
        engine::RefPtr<tolv::SM_TextMessage> msg;
        engine::ui::Widget* row = nullptr; // none for a blocked speaker
    };

    void build();
    void selectTab(int n);
    void onTabTapped(int n);
    void onAutoPlay(int n, bool ticked);
    void switchAutoPlayOff(bool tip);
    void toggleChooser();
    void closeChooser();
    void openEmojiPicker();
    void sendContent(const std::string& content);
    void sendWorld(const std::string& text);
    void addLine(int n, const engine::RefPtr<tolv::SM_TextMessage>& msg, const std::string& caption);
    void restoreAfterWhisper();

    int curChatType = 0;
    int showChatMsg = 1;
    std::optional<std::string> content_text;
    std::optional<int> seledIndex;
    engine::Vec2 msgTypeBtnPos;
    std::deque<Line> tabs_[kTabs];

    engine::RefPtr<engine::Node> layout_;
    engine::ui::ListView* lists_[kTabs] = {};
    engine::ui::CheckBox* tabBoxes_[kTabs] = {};
    engine::ui::CheckBox* autoBoxes_[kTabs] = {};
    engine::Node* autoFlags_[kTabs] = {};
    engine::ui::Button* channelButton_ = nullptr;
    engine::ui::TextField* input_ = nullptr;
    engine::ui::Widget* recordButton_ = nullptr;
    engine::RefPtr<engine::Node> chooser_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touch_;
    engine::RefPtr<engine::EventListenerKeyboard> keys_;
};
