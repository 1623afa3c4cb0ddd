#pragma once
// The player's team during a stay: the own record, the other members with the captain,
// the group record, the players and teams nearby and the names already looked at. It
// hears the server's team messages, sends team requests through the action registry
// and tells every registered view what changed (switch codes 1..7).
#include "engine/scene/Node.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct SnsTeamMember {
    std::string name;
    int objID = 0;
    int level = 1;
    int career = 1;
    std::string gang;
    int status = 0;
};
using SnsTeamMemberPtr = std::shared_ptr<SnsTeamMember>;

struct SnsNearbyTeam {
    std::string name; // the leader
    int count = 0;
    std::string gang;
};

struct SnsGroupInfo {
    int copyID = 0;
    int groupID = 0;
    int groupType = 0;
};

// What a view of the model answers.
class SnsTeamView {
public:
    virtual ~SnsTeamView() = default;
    virtual void onSwtich(int code) = 0;
    virtual void onAction_visitPlayer(const std::string&) {}
    virtual void onAction_addTeamMember(const SnsTeamMember&) {}
    virtual void onAction_removeTeamMember(const std::string&) {}
    // False when the view has no such operation.
    virtual bool onAction_changeReadyStatus(const SnsTeamMember&) { return false; }
};

class Model_SNS_Team : public engine::Node {
public:
    static constexpr int kNoTeam = 1, kLeader = 4, kMember = 5;
    static constexpr const char* kSheet = "sns_team.plist";
    static constexpr const char* kInviteTip = "邀请信息已发出！";

    static Model_SNS_Team* getInstance();
    static void releaseInstance();
    static bool hasInstance();

    // The team window's opening, installed by the window's module.
    static void installOpenWindows(std::function<void(int tab)> open);

    // --- views
    void addWidget(SnsTeamView* view);
    void removeWidget(SnsTeamView* view);
    void onSwtich(int code);
    void onAction_refresh() { onSwtich(1); }

    // --- queries
    int getMyTeamStatus() const;
    const SnsTeamMember& heroInfo() const { return *_heroInfo; }
    // The other members; none before the first member message or after a team ended.
    const std::optional<std::vector<SnsTeamMemberPtr>>& members() const { return _members; }
    const std::string& captainName() const { return _captainName; }
    SnsTeamMemberPtr getMyTeamCaptainInfo() const;
    const std::optional<std::vector<SnsTeamMemberPtr>>& players() const { return _players; }
    const std::optional<std::vector<SnsNearbyTeam>>& teams() const { return _teams; }
    const std::optional<SnsGroupInfo>& groupInfo() const { return _groupInfo; }
    bool hasVisitPlayer(const std::string& name) const { return _visitList.count(name) > 0; }
    // False on a first visit (now marked), true when visited before.
    bool visitPlayer(const std::string& name);
    // The copy id of the team the player leads for a group copy with new join requests; 0 otherwise.
    int hasNew_JoinGroupCopyTeam(bool query);

    void onAction_changeTeamLeader(const std::string& name);

    // --- button handlers
    void onClick_gotoMyTeam();
    void onClick_createTeam();
    void onClick_getPlayers();
    void onClick_getTeams();
    void onClick_inviteAll();
    void onClick_apply();
    void onClick_quitTeam();
    void onClick_dismissTeam();

    // --- row handlers: the widget's name is the player's (leader's, guild's) name
    void onClick_freePlayers(engine::Node* w);
    void onClick_freeTeams(engine::Node* w);
    void onClick_hitMe_inMyTeam(engine::Node* w);
    void onClick_hitOther_inMyTeam(engine::Node* w);
    void onClick_hitMe_inOtherTeam(engine::Node* w);
    void onClick_hitOther_inOtherTeam(engine::Node* w);
    void onClick_applyGang(engine::Node* w);
    void onClick_hitOtherRoom(engine::Node* w);
    void onAction_visitPlayer(engine::Node* w);

    using RowHandler = void (Model_SNS_Team::*)(engine::Node*);
    // Makes the widget run the handler when a touch on it ends.
    static void bindRow(engine::Node* widget, RowHandler handler);

    std::string typeName() const override { return "Model_SNS_Team"; }

private:
    Model_SNS_Team();
    void listen();
    void removeAllMsgListener();
    void onRecvMsg_mainPlayerCome();
    void readNearbyPlayers();
    void teamGone();
    void forEachView(const std::function<void(SnsTeamView&)>& fn);
    void menu(engine::Node* w, const std::vector<std::string>& keys);

    SnsTeamMemberPtr _heroInfo = std::make_shared<SnsTeamMember>();
    std::optional<std::vector<SnsTeamMemberPtr>> _members;
    std::string _captainName;
    std::optional<SnsGroupInfo> _groupInfo;
    std::optional<std::vector<SnsTeamMemberPtr>> _players;
    std::optional<std::vector<SnsNearbyTeam>> _teams;
    std::set<std::string> _visitList;
    std::vector<SnsTeamView*> _widgetList;
    std::vector<int> _serverHandleIDs;
};
