#pragma once
// The group-copy chooser: one item per copy of the server's configuration with its
// icon, up to three suits it yields, the openings left today and a goto button, enabled
// when the copy can be entered and the player has no team or a team for that copy. The
// goto asks the server for the copy's rooms; the room window opens through the router.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>
#include <string>

namespace tolv {
class MsgObject;
} // namespace tolv

class View_groupCopy : public engine::Layer {
public:
    static constexpr const char* kLayout = "mojie/View_groupCopy.csb";
    static constexpr const char* kItemLayout = "mojie/Item_groupCopy.csb";
    static constexpr const char* kGuideView = "guide_GroupCopy";
    static constexpr float kFirstX = 20;
    static constexpr float kItemGap = 16;
    static constexpr float kItemY = -6;
    static constexpr int kShownSuits = 3;
    // Copies built of one configuration.
    static constexpr std::size_t kMaxCopies = 20;

    static engine::RefPtr<View_groupCopy> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "View_groupCopy"; }

    // The red-dot predicate: marks the goto button of the copy whose room the player
    // captains while the server's join flag is set; always false.
    static bool hasNew();
    // The goto rule: a change record, its status 1, and no team copy or the same one.
    static bool canGoto(const nlohmann::json* change, int teamCopy);

    // The chooser in the scene; none otherwise.
    static View_groupCopy* _instance;

    const nlohmann::json& baseInfo() const { return info_base; }

private:
    void build();
    void close();
    void onRecvJson(tolv::MsgObject* msg);
    void onConfiguration(nlohmann::json records);
    void onChange(nlohmann::json records);
    void markGotoDots(int captainCopy);
    engine::Node* itemOf(long long copyID) const;

    engine::RefPtr<engine::Node> layout_;
    engine::Node* content_ = nullptr;
    nlohmann::json info_base;   // null until the first configuration reply
    nlohmann::json info_change; // null until the first change reply
};
