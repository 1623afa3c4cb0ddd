#pragma once
// The chat preview box of the in-game screen. Until chat is built it is an empty box
// that slides in and out with the screen's modes.
#include "engine/scene/Scene.h"

class ChatMsgView : public engine::Node {
public:
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kWidth = 360;
    static constexpr float kHeight = 110;

    static engine::RefPtr<ChatMsgView> create();
    bool init() override;

    // true slides the box in to its shown place; false slides it out and hides it.
    void chatPanelIsShow(bool show);
    engine::Vec2 getShownPosition() const { return shownPos_; }
    engine::Vec2 getHiddenPosition() const { return hiddenPos_; }

    std::string typeName() const override { return "ChatMsgView"; }

private:
    engine::Vec2 shownPos_, hiddenPos_;
};
