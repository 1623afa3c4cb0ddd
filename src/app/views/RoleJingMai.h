#pragma once
// Meridians: the controller that holds the record last reported by the game server,
// and the meridian tab of the character window that shows it.
//
// Meridian_Controller is an invisible node of the main scene root from SM_ENTERGAME
// to exit game. It sends the info and upgrade requests, applies the replies and tells
// the one tab that shows them. It also answers the in-game red dot (hasNew) and the
// game helper's progress pair (getUpgradeLoadingData).
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <map>
#include <optional>
#include <utility>

namespace tolv {
class MsgObject;
} // namespace tolv
namespace engine::ui {
class Button;
class Widget;
} // namespace engine::ui

// The meridian record; every id is 0..120.
struct JingMaiInfo {
    long long retCode = -1;
    long long OpenXueWeiID = 0; // opened points, also the id of the last opened one
    long long QueryXueWeiID = 0;
    long long NeedGoldNum = 0;
    long long NeedBloodStoneNum = 0;
    long long PrizeSkillID = 0;
    std::map<long long, long long> ability; // ability id -> bonus
    long long NeedLevel = 12;
};

class RoleJingMai;

class Meridian_Controller : public engine::Node {
public:
    static constexpr int _maxSkillCount = 120;
    static constexpr int _countOfRoad = 10;
    // Bonus entries kept of one reply.
    static constexpr std::size_t kMaxAbilities = 64;

    // Created on the first call and held; may give none when creation fails.
    static Meridian_Controller* getInstance();
    // When it exists: out of its parent, released and forgotten.
    static void releaseInstance();
    static bool hasInstance();

    // The red dot of MeridianPanel: the next point can be opened now.
    static bool hasNew();
    // (opened points, 120); (0, 120) while the switch is closed or no controller exists.
    static std::pair<int, int> getUpgradeLoadingData();

    void addNotifyWidget(RoleJingMai* view);
    void removeNotifyWidget(RoleJingMai* view);
    RoleJingMai* getNotifyWidget() const { return _notifyWidget.get(); }

    void postMsg_query(long long pointID);
    void postMsg_upgrade(bool buy);

    // Applies a reply (none resets the record); false when the reply was refused.
    bool parseJingMaiInfo(const JingMaiInfo* reply, bool infoReply);
    void onRecvMsg_queryInfo(int msgID, tolv::MsgObject* msg);
    void onRecvMsg_upgrade(int msgID, tolv::MsgObject* msg);

    const JingMaiInfo& curInfo() const { return _curInfo; }
    const std::optional<JingMaiInfo>& willOpenInfo() const { return _willOpenInfo; }
    long long curSkill() const { return _curSkill; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Meridian_Controller"; }

private:
    void showBuyDialog(long long ingots, long long gold, long long stones);

    JingMaiInfo _curInfo;
    std::optional<JingMaiInfo> _willOpenInfo;
    long long _curSkill = 0;
    engine::RefPtr<RoleJingMai> _notifyWidget;
};

// The meridian tab (tab 4 of the character window): the road of ten points the player
// works on, the selected point's panel, the road's skill and the resource counters.
class RoleJingMai : public engine::Layer {
public:
    static constexpr const char* kLayout = "meridian_body.csb";
    static constexpr const char* kSheet = "ui_meridian.plist";
    static constexpr const char* kSkillDialog = "meridian_dialog_skillInfo.csb";
    static constexpr const char* kSuccessDialog = "meridian_dialog_success.csb";
    static constexpr const char* kSelectAni = "Animation/jingmaitexiao/jingmaixuanzhong.csb";
    static constexpr const char* kHitAni = "Animation/jingmaitexiao/jingmaijizhong.csb";
    static constexpr const char* kFlightAni = "Animation/jingmaitexiao/nenglianglizhi.csb";
    static constexpr const char* kPageAni = "Animation/jingmaitexiao/fanyedatexiao.csb";
    static constexpr const char* kGainAni = "Animation/jingmaitexiao/huodedaojubeiguang.csb";
    static constexpr float kNameScale = 0.8f;
    static constexpr float kFlightTime = 0.8f;
    static constexpr float kSuccessDialogTime = 5.0f;
    static constexpr int kPointImageTag = 1;
    static constexpr int kNameImageTag = 2;

    static engine::RefPtr<RoleJingMai> create();
    bool init() override { return Layer::init(); }

    // What the controller calls.
    void update_panel_left();
    void update_panel_right();
    void update_panel_skillInfo();
    void update_panel_myRes();
    void playAni_openMeridian(long long pointID);

    void update_selectAni();
    void openDialog_skillInfo(engine::Node* button);
    void playAni_completeLevel(const std::string& skillName, const std::string& skillIcon);

    // The road segment into a point is tagged -10 - that point.
    static int roadTag(long long laterPoint) { return static_cast<int>(-10 - laterPoint); }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "RoleJingMai"; }

private:
    void build();
    void lightUp(long long pointID); // the final step of a light-up
    void setPointLit(long long pointID, bool lit);
    engine::Node* pointImage(long long pointID) const;

    bool built_ = false;
    Meridian_Controller* _ctrl = nullptr;
    engine::Node* _uiLayout = nullptr;
    engine::Node* panel_touch = nullptr;
    engine::Node* panel_ani = nullptr;
    engine::RefPtr<engine::Node> _ani_select;
    engine::RefPtr<engine::Node> _resPlusList;
    long long finishSkillID = 0;
};
