#pragma once
// The mini chat box of the in-game screen: the newest lines of every channel, a
// hold-to-record button, and a tap that opens the chat window on its last tab.
#include "core/msg/NetMessages.h"
#include "engine/scene/Scene.h"

#include <deque>
#include <vector>

namespace engine::ui {
class Widget;
} // namespace engine::ui

class ChatMsgView : public engine::Layer {
public:
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kHideDrop = 200;
    // Lines kept before a new one joins, and how high rows may rise above the bottom.
    static constexpr std::size_t kKeptLines = 10;
    static constexpr float kMaxRowTop = 208;
    static constexpr const char* kLayout = "csb/ChatMesBox.csb";

    static engine::RefPtr<ChatMsgView> create();
    bool init() override;

    // true slides the box in to its shown place; false hides it and moves it down.
    void chatPanelIsShow(bool show);
    engine::Vec2 getShownPosition() const { return appearPos; }
    engine::Vec2 getHiddenPosition() const { return disappearPos; }
    engine::Node* getBoxRoot() const { return boxRoot_; }
    engine::Node* getLinePanel() const { return linePanel_; }

    void showChatMessage(const tolv::SM_TextMessage& msg);
    std::size_t lineCount() const { return ComplexTb.size(); }
    const std::vector<engine::ui::Widget*>& rows() const { return chatMsgTb; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "ChatMsgView"; }

private:
    void build();
    void showMsgInfoView(const tolv::SM_TextMessage& line, const char* caption);
    void removeMsgOverH();

    std::deque<engine::RefPtr<tolv::SM_TextMessage>> ComplexTb;
    std::vector<engine::ui::Widget*> chatMsgTb; // rows shown, oldest first
    engine::RefPtr<engine::Node> layout_;
    engine::Node* boxRoot_ = nullptr;
    engine::Node* linePanel_ = nullptr;
    engine::ui::Widget* recordButton_ = nullptr;
    engine::Vec2 appearPos, disappearPos;
};
