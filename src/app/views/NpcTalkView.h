#pragma once
// The NPC script dialogue (main-game-screen subsystem): the text as rich text, the NPC's
// object id and its portrait number (0 for none).
#include "engine/scene/Scene.h"

#include <string>

class NpcTalkView : public engine::Layer {
public:
    static engine::RefPtr<NpcTalkView> create(const std::string& text, long long npcObjID, int portrait);
    bool init() override { return Layer::init(); }
    bool init(const std::string& text, long long npcObjID, int portrait);

    const std::string& getText() const { return text_; }
    long long getNpcObjID() const { return npcObjID_; }
    int getPortrait() const { return portrait_; }
    std::string typeName() const override { return "NpcTalkView"; }

private:
    std::string text_;
    long long npcObjID_ = 0;
    int portrait_ = 0;
};
