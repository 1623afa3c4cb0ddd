#pragma once
// The activity centre: the server's activity groups on the left and the panel of
// the selected activity on the right. Base records are kept in g_gameConfCache for
// the stay in the game; change records live with the centre. Each activity kind
// plugs its build and update steps into the frame (ActivityInfoView_<kind>.cpp).
#include "engine/scene/Scene.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class ListView;
class Widget;
} // namespace engine::ui
namespace tolv {
class MsgObject;
} // namespace tolv

class ActivityInfoView : public engine::Layer {
public:
    static constexpr const char* kLayout = "Activity/ActivityInfo";
    static constexpr const char* kGuideView = "guide_ActivityView";
    static constexpr const char* kGuides[] = {"guide_activity_1", "guide_activity_2", "guide_activity_3"};
    static constexpr float kPrizeCell = 85;

    enum class Style { None, List, Desc, Entry, Layout };
    struct Module {
        int moduleID;
        Style style;
        std::optional<int> switchID; // listed only while this switch is open
    };
    // The activity modules the centre reads, group list first.
    static const Module* findModule(int moduleID);
    // "activityInfo_base_<moduleID>".
    static std::string baseKey(int moduleID);

    static engine::RefPtr<ActivityInfoView> create(std::optional<int> moduleID = std::nullopt);
    bool init() override { return init(std::nullopt); }
    bool init(std::optional<int> moduleID);

    // --- what the kinds call
    void postMsg_queryInfo_activity(int moduleID);
    void postMsg_play_activity(int moduleID, std::optional<int> id);
    void postMsg_quickplay_activity(int moduleID, std::optional<int> id);
    // The cached base record; null when there is none.
    const nlohmann::json& getActivityStaticInfo(int moduleID) const;
    // The last change record of the module; null when none came.
    const nlohmann::json& dynamicInfo(int moduleID) const;
    void onUpdate_setHasNew(int moduleID, bool show);
    // The prize strip: [{ItemID, QualityLv}] up to the first item the table does not hold.
    void fillPrizeStrip(engine::ui::ListView* list, const nlohmann::json& prizes);
    static void playSound(const char* path);
    // Closes the centre (its exit does the rest).
    void close();

    // The module id the centre was opened on.
    std::optional<int> getModuleID() const { return openedWith_; }
    int selectedModuleID() const { return selected_; }
    engine::Node* activityPanel(int moduleID) const;
    std::string typeName() const override { return "ActivityInfoView"; }

    void onEnter() override;
    void onExit() override;

private:
    void build();
    void buildGroupList();
    void selectIndex(int index);
    void onSelect_activity(int moduleID);
    void onUpdate_activity(int moduleID, const nlohmann::json& base, const nlohmann::json& change);
    void onRecvJson(tolv::MsgObject* msg);
    void handleReply(int moduleID, int funcID, const nlohmann::json& data);
    void keepChange(int moduleID, const nlohmann::json& change);
    void armRequery(int moduleID, const nlohmann::json& record);
    void cancelRefresh();
    engine::Node* createStylePanel(const Module& module);
    engine::ui::Widget* groupCell(int moduleID) const;
    void setGroupLook(engine::Node* cell, bool selected);

    // A rich-text rule label (font size 18) at the top-left of the area, as large as the
    // area or, without areaHeight, as high as its text; none without an area.
    static engine::Node* addRuleLabel(engine::Node* area, const std::string& markup, bool areaHeight);

    // --- kinds
    void onCreate_activity_singlecopy(engine::Node* panel, const nlohmann::json& base);
    void onUpdate_activity_singlecopy(engine::Node* panel, const nlohmann::json& base, const nlohmann::json& change);
    void onTapDailyCopy(int copyID);
    void onCreate_activity_yanhuo(engine::Node* panel, const nlohmann::json& base);
    void onUpdate_activity_yanhuo(engine::Node* panel, const nlohmann::json& base);
    void onUpdate_activity_bossTimer(engine::Node* panel, const nlohmann::json& base, const nlohmann::json& change);
    void selectBoss(int index);
    void showBossDetails(int position);
    void showBossStatus(const nlohmann::json& leftSeconds);
    void onUpdate_activity_question(engine::Node* panel, const nlohmann::json& record);
    void onCreate_activity_desc(engine::Node* panel, const nlohmann::json& base, int moduleID);
    void onUpdate_activity_desc(engine::Node* panel, const nlohmann::json& base, const nlohmann::json& change);
    void buildFloorBosses(engine::Node* area, const nlohmann::json& base, const nlohmann::json& bosses);
    void onCreate_activity_fmjd(engine::Node* panel, const nlohmann::json& base, int moduleID);
    void onUpdate_activity_fmjd(engine::Node* panel, const nlohmann::json& base, const nlohmann::json& change);
    void onCreate_activity_dbqb(engine::Node* panel, const nlohmann::json& base, int moduleID);
    void onUpdate_activity_dbqb(engine::Node* panel, const nlohmann::json& base, const nlohmann::json& change);
    void onUpdate_activity_castle(engine::Node* panel, const nlohmann::json& base, const nlohmann::json& change);
    void onUpdate_activity_dxdb(engine::Node* panel, const nlohmann::json& base, const nlohmann::json& change);
    void onUpdate_activity_castle_showListGuilds(const std::vector<std::vector<std::string>>& rows);
    void onUpdate_activity_castle_applyFight(const nlohmann::json& reply);
    void onUpdate_activity_castle_gotoCCB(const nlohmann::json& reply);

public:
    // A castle figure from its "|" record: the placeholder for an empty one.
    static engine::RefPtr<engine::Node> castleFigure(const std::string& record, bool chief);

private:
    // The entry style's build step shared by the single boss and the treasure raid.
    void buildEntryPanel(engine::Node* panel, const nlohmann::json& base, int moduleID, int enterFuncID);
    void showQuestion(engine::Node* subPanel, const nlohmann::json& record);

public:
    // The boss countdown: lowers the waiting bosses' LeftSeconds by dt; the timer
    // stops when none waits.
    void bossRefreshTimeCountDownUpdate(float dt);
    // The drop dialog over the centre.
    void openDialog_bossItems(const nlohmann::json& prizes);

private:

    std::optional<int> openedWith_;
    std::optional<int> preselect_;
    int selected_ = -1;
    std::map<int, nlohmann::json> m_dynamicInfo;
    nlohmann::json _model_dynamicInfo;
    bool refreshArmed_ = false;
    engine::Node* layout_ = nullptr;
    engine::Node* panelActivity_ = nullptr;
    engine::ui::ListView* groupList_ = nullptr;
    bool entered_ = false;
    engine::Node* bossPanel_ = nullptr;
    int bossSelected_ = -1;
};

// The tile grid of the list-style panels: tiles of size w x h in two columns in a
// view of width W and height H, 8 apart. The inner height and each tile's position.
struct ActivityTileGrid {
    float innerHeight;
    std::vector<engine::Vec2> positions;
};
ActivityTileGrid activityTileGrid(int count, const engine::Size& tile, const engine::Size& view);
