#pragma once
// The main scene root: the root layer (tag 1) of the scene "MainScene" that runs after
// start-up for the whole run. Everything the player sees from the login screen on is
// its child: the login stage, the loading screen, the reconnect view, the in-game UI
// root, server-window message boxes, the rename dialog and the debug window.
//
// It runs the stay in the game: SM_ENTERGAME creates the objects that live while the
// player is in the game, LM_EXIT_GAME removes the in-game layers and releases them.
// Kick-off and SDK logout end the stay and bring back a fresh login screen. It also
// shows the server's windows, reads three JSON replies, keeps the red-dot and
// module-widget registries with their per-frame update, asks for the store product list
// and connects the host's callbacks and the back key.
#include "engine/scene/Scene.h"
#include "src/app/Const.h"
#include "src/app/NamedTable.h"
#include "src/app/views/MainView_HotPoint.h"
#include "src/app/views/MainView_IAP.h"

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tolv {
class MsgObject;
class SM_OpenWindow;
} // namespace tolv
namespace engine::ui {
class Label;
} // namespace engine::ui
class Mgr_Voice;
class Player_MsgData;

class MainView : public engine::Layer {
public:
    static constexpr int kRootTag = 1;
    static constexpr int kDebugWindowZOrder = 4048;
    static constexpr int kVoiceRecordZOrder = 4048;
    static constexpr std::size_t kDebugRecords = 16;
    static constexpr float kHotPointInterval = 5;
    static constexpr int kRoleInfoFunc = 2;
    static constexpr long long kCreatedReportSeconds = 120;
    static constexpr const char* kRenameLayout = "csb/FriendRelated/ScriptInputView.csb";

    // The running scene's child with tag 1; none before the main scene runs.
    static MainView* getInstance();
    static engine::RefPtr<MainView> create();
    bool init() override;

    // --- debug window
    void setDebugInfo(const nlohmann::json& value);
    void setDebugWindowVisible(bool visible);
    engine::ui::Label* getDebugLabel() const { return lab_debugInfo; }

    // --- red dots and module widgets
    void registerHotPointWidget(int id, engine::Node* widget, HotPointRegistry::Predicate predicate = {});
    void unregisterHotPointWidget(int id, engine::Node* widget);
    void doAction_autoChangeModule(int id);
    void addModuleWidget(int moduleID, engine::Node* widget);
    // None for a module without entry.
    const nlohmann::json* getModuleInfo(int moduleID) const;
    HotPointRegistry& hotPoints() { return hotPointInfo; }
    const ModuleWidgetRegistry& moduleWidgets() const { return moduleInfo; }

    // --- product list
    void requestIAPProductInfo();
    bool isProductListRequestInFlight() const { return iapRequest_ && iapRequest_->inFlight(); }

    // --- state of the stay
    std::optional<bool> isEnterGame() const { return isEnterGame_; }
    bool canUpdateHasNew() const { return canUpdate_hasNew; }
    Mgr_Voice* getVoiceManager() const { return sdk_voice; }
    Player_MsgData* getPlayerMsgNode() const { return playerMsgNode; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "MainView"; }

private:
    void addListeners();
    void removeListeners();
    void addLoginView();
    void removeChildWithTag(int tag, bool stopMusic = false);
    void onBackKey();

    void onOpenWindowInfo(tolv::MsgObject* msg);
    void openTaskWindow(tolv::SM_OpenWindow* window);
    void showRenameDialog(tolv::SM_OpenWindow* window);
    void onKickOff();
    void onSDKLogoutCompleted(const nlohmann::json& data);
    void endStayWithFreshLogin();
    void onEnterGame();
    // The game link lost (or silent) before the stay began.
    void onGameServerLost();
    void onShowLoading(tolv::MsgObject* msg);
    void onShowUIRootView();
    void onExitGame();
    void onStartAutoConnect();
    void onReLogin();
    void onRecv_JsonMsg(tolv::MsgObject* msg);
    void getClientTips(tolv::MsgObject* msg);
    void submit_playerInfo(const nlohmann::json& roleID, const nlohmann::json& createTime);

    void resetModule();
    void release_module();

    std::optional<bool> isEnterGame_;
    bool canUpdate_hasNew = false;
    Mgr_Voice* sdk_voice = nullptr;          // a child while set
    Player_MsgData* playerMsgNode = nullptr; // a child while set
    engine::ui::Label* lab_debugInfo = nullptr;
    std::deque<std::string> debugTexts;
    ModuleWidgetRegistry moduleInfo;
    // The registries' lists, gathered every frame into room that stays.
    std::vector<std::vector<engine::RefPtr<engine::Node>>*> sweptLists_;
    HotPointRegistry hotPointInfo;
    double moduleChangeTime = 0;
    std::unique_ptr<IAPProductListRequest> iapRequest_;
    engine::RefPtr<engine::Ref> keyListener_;
};

// Creates the scene "MainScene" with the root (tag 1), runs it in place of the
// start-up screen's scene, then runs the first-run check.
void ShowMainView();

namespace MainViewStandIn {
// Calls of ShowMainView in this process (the start-up tests wait for it).
int showCount();
void resetShowCount();
} // namespace MainViewStandIn
