#pragma once
// The chat window. Until chat is built it is an empty layer that the UI root holds
// hidden.
#include "engine/scene/Scene.h"

class ChatView : public engine::Layer {
public:
    static engine::RefPtr<ChatView> create();
    bool init() override;
    std::string typeName() const override { return "ChatView"; }
};
