#pragma once
// The social panel: a friend group of tabs (friend list, requests, kill history,
// blacklist) and a guild group (the guild list without a guild; members, join requests
// and the guild boss in one), one view per tab made on its first showing and then only
// hidden, the tab row kept in line with the player's guild standing as the server
// reports it, and the red dots of friend requests, join requests and the guild boss.
//
// A tab's number is its frame id, its check box "btn_N" and its view's tag in the host.
#include "engine/scene/Scene.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>

namespace engine::ui {
class CheckBox;
class Widget;
} // namespace engine::ui
namespace tolv {
class MsgObject;
} // namespace tolv

class RelatedView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/FriendRelated/RelatedView.csb";
    static constexpr int kTabCount = 8;
    static constexpr int kKillHistoryTab = 7;
    static constexpr int kBlackListTab = 8;

    // The view of a tab, made with no arguments; none for a tab whose view does not exist
    // in this build (its tab then shows the host's empty area).
    using TabMaker = engine::RefPtr<engine::Node> (*)();
    static TabMaker tabMaker(int tab);

    static engine::RefPtr<RelatedView> create(std::optional<int> frameID = std::nullopt);
    bool init(std::optional<int> frameID);

    // The view kept for the tab, made or not; none before its first showing.
    engine::Node* tabView(int tab) const;
    engine::ui::CheckBox* tab(int n) const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "RelatedView"; }

private:
    void build();
    void hookTabs(std::initializer_list<int> group, bool guild);
    void showTab(int n);
    void selectTab(int n, std::initializer_list<int> shown);
    void showFriendGroup(std::optional<int> frameID);
    void showGuildGroup(std::optional<int> frameID);
    void switchToGuildList();
    void refreshFriendDot();
    void refreshGuildDots();
    void close();
    void listen();
    void onGuildOpResult(tolv::MsgObject* msg);
    void onPlayerGuildInfo(tolv::MsgObject* msg);

    std::optional<int> frameID_;
    bool built_ = false;
    engine::Node* host_ = nullptr;
    engine::ui::CheckBox* friendGroup_ = nullptr;
    engine::ui::CheckBox* guildGroup_ = nullptr;
    std::array<engine::ui::CheckBox*, kTabCount + 1> tabs_{}; // by tab number, [0] unused
    engine::Node* friendApplyDot_ = nullptr;
    engine::Node* guildGroupDot_ = nullptr;
    engine::Node* memberApplyDot_ = nullptr;
    engine::Node* guildBossDot_ = nullptr;
};
