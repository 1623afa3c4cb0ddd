#pragma once
// The room window of one group copy: the player's team for that copy (kick, ready,
// entry and its countdown), the rooms other players opened for it (apply to one or
// all) and, for the captain, the join requests (accept, asked again every 5 s). It
// keeps no team state: the team model draws it through the team-view operations.
#include "engine/layout/Timeline.h"
#include "engine/scene/Scene.h"
#include "src/app/views/sns/Model_SNS_Team.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine::ui {
class ListView;
class RadioButtonGroup;
class Text;
} // namespace engine::ui
namespace tolv {
class MsgObject;
class SM_TextMessage;
} // namespace tolv

class Window_GroupCopy_Team : public engine::Layer, public SnsTeamView {
public:
    enum Tab { myTeam = 0, nearTeam = 1, joinReq = 2, MaxTab = 3 };
    static constexpr const char* kLayout = "sns_team_window_copy.csb";
    static constexpr const char* kRoomRowLayout = "csb/sns_item_info_groupCopy.csb";
    static constexpr const char* kMemberRowLayout = "csb/sns_item_info_groupCopy_myTeam.csb";
    static constexpr const char* kGuideView = "guide_GCT_View";
    static constexpr float kJoinReqSeconds = 5;
    static constexpr int kRefreshSeconds = 5;
    static constexpr long long kMaxCountdown = 24 * 3600;

    // None without an icon.
    static engine::RefPtr<Window_GroupCopy_Team> create(const nlohmann::json& copyid, const nlohmann::json& ico);
    bool init() override;
    // A window made but never shown leaves the model's list too.
    ~Window_GroupCopy_Team() override;

    // --- team-view operations
    void onSwtich(int code) override;
    void onAction_addTeamMember(const SnsTeamMember& member) override;
    void onAction_removeTeamMember(const std::string& name) override;
    bool onAction_changeReadyStatus(const SnsTeamMember& info) override;
    void onAction_visitPlayer(const std::string& name) override;

    void onSelectRadioItem(int index);
    void onRefresh_tabView(int tab);
    int selectedTab() const;
    void showTxt(const std::string& text, bool show);

    // --- rooms and join requests
    const nlohmann::json& copyGroupList() const { return _copyGroupList; }
    const nlohmann::json& joinGroupMemberList() const { return _joinGroupMemberList; }
    // Header h (1 level, 2 career, 3 members) of the tab's header row was tapped.
    void onClick_sortHeader(int tab, int header);

    // --- the chat button and its bubble
    static constexpr const char* kTalkAnimation = "csb/Animation/zhuduiliaotian/zhuduiliaotian.csb";
    static constexpr const char* kTalkHolder = "mojie_liaotiankuang_1";
    static constexpr float kTalkWidth = 300;
    enum TalkStatus { talkIdle = 1, talkFadeIn = 2, talkShown = 3, talkFadeOut = 4 };
    void setTalkButtonHasNewStatus(bool show);
    void doAction_gotoTeamTalk();
    void showChatMessage(tolv::MsgObject* msg);
    // The bubble's state; 0 when the room has no bubble.
    int talkStatus() const { return _talkActionInfo ? _talkActionInfo->status : 0; }

    long long copyID() const { return _copyID; }
    const std::string& copyName() const { return _copyName; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Window_GroupCopy_Team"; }

private:
    engine::Node* seek(const std::string& name) const;
    engine::Node* headerRow(int tag) const;
    engine::ui::ListView* listOf(int tab) const;
    void hideBottomButtons();
    void setButton(const char* name, const std::string& title, std::function<void()> fn,
                   std::optional<int> seconds = std::nullopt);
    void addMemberRow(const SnsTeamMember& info, Model_SNS_Team::RowHandler handler, const engine::Color3B& colour,
                      bool flag, bool kick);
    void applyReadyButton();

    void onRecvJson(tolv::MsgObject* msg);
    void onRefresh_myTeam();
    void onRefresh_groupCopyTeam();
    void onRefresh_joinReq();
    void onRefresh_leaveTime(const nlohmann::json& data);
    void queryRooms();
    void queryJoinReq();
    void applyTo(const nlohmann::json& groupIds);
    void onJoinReply(const nlohmann::json& data);
    void acceptRequest(long long tranID);
    // The key and direction the tab's header arrows show; level ascending when none.
    std::pair<int, bool> arrowOrder(int tab) const;
    void sortList(nlohmann::json& list, int tab) const;
    void close();

    void setUpTalk();
    void showTalk(int type, const tolv::SM_TextMessage& msg);
    void showTalk_fadein();
    void showTalk_normal();
    void showTalk_fadeout();
    // The fade-out's end: the bubble idles, empty.
    void onLastFrameEvent_talkAni_fadeout();

    struct TalkActionInfo {
        int status = talkIdle;
        engine::RefPtr<engine::Timeline> act;
        engine::Node* txtLayout = nullptr;
    };
    std::optional<TalkActionInfo> _talkActionInfo;

    long long _copyID = 0;
    std::string _copyName;
    Model_SNS_Team* _model = nullptr;
    engine::RefPtr<engine::Node> root_;
    engine::Node* _uiLayout = nullptr;
    engine::RefPtr<engine::ui::RadioButtonGroup> _radioButtonGroup;
    engine::RefPtr<engine::Node> _itemTemplate;
    engine::RefPtr<engine::Node> _itemTemplate_myTeam;
    nlohmann::json _copyGroupList = nlohmann::json::array();
    nlohmann::json _joinGroupMemberList = nlohmann::json::array();
    engine::Node* _reqWidget_hot = nullptr;
    engine::Node* txt_info = nullptr;
    engine::Node* txt_info_bg = nullptr;
    engine::Node* txt_info_bg_bg = nullptr;
    engine::Node* txt_info_bg_bg_ex = nullptr;
    bool listening_ = false;
};
