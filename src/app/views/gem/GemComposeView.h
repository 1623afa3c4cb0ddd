#pragma once
// The gem composition dialog opened from the item tip's merge button: the gem held and
// what five of it become, with the gold and the number the server's query reply names.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

namespace tolv {
class ItemInfo;
class MsgObject;
} // namespace tolv

class GemComposeView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/gem/gemCompose.csb";

    static engine::RefPtr<GemComposeView> create(tolv::ItemInfo* gem);
    bool init() override { return Layer::init(); }
    bool init(tolv::ItemInfo* gem);

    // The last query reply; null until one arrived.
    const nlohmann::json& getQueryReply() const { return reply_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "GemComposeView"; }

private:
    void onJsonMsg(tolv::MsgObject* msg);
    void onItemInfo(tolv::MsgObject* msg);
    void close();

    engine::RefPtr<tolv::ItemInfo> gem_;
    engine::RefPtr<engine::Node> layout_;
    nlohmann::json reply_;
    int destID_ = 0;
};
