#pragma once
// The NPC script dialogue: the NPC's name and portrait and the window's text as rich
// text with the server's links. A tapped link with data, or a tap outside the
// background, closes it; while it is open the main player names its NPC as the one
// being talked to.
#include "engine/scene/Scene.h"

#include <string>

namespace engine {
class EventListenerTouchOneByOne;
} // namespace engine
namespace tolv {
class MsgObject;
} // namespace tolv

class NpcTalkView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/NpcTalk.csb";
    static constexpr float kTextFontSize = 20;

    static engine::RefPtr<NpcTalkView> create(const std::string& text, long long npcObjID, int portrait);
    bool init() override { return Layer::init(); }
    bool init(const std::string& text, long long npcObjID, int portrait);

    // "image/ui/NpcIcon/<portrait>.png".
    static std::string portraitFile(int portrait);

    const std::string& getText() const { return text_; }
    long long getNpcObjID() const { return npcID; }
    int getPortrait() const { return npcIcon; }
    engine::Node* getBackground() const { return bg; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "NpcTalkView"; }

private:
    void build();
    void onClickLinkNode(tolv::MsgObject* msg);
    void close();

    std::string text_;
    long long npcID = 0;
    int npcIcon = 0;
    engine::Node* bg = nullptr;
    bool listening_ = false;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
};
