/*
 * Drops or resets the process-wide state a game scenario leaves behind, so that the next one
 * builds it anew. It goes from the outside in: widget hooks and the game's models first, then the
 * core with its network and message services, then the engine's platform services, and last the
 * plain globals. GameScenario calls it both before startup and after its screens have left, so it
 * has to work when little or nothing has been created yet.
 */
#include "support/GameReset.h"

#include "core/game/AudioManager.h"
#include "core/game/CoreSetup.h"
#include "core/game/GameController.h"
#include "core/game/LocalSettingMgr.h"
#include "core/game/MainPlayerModel.h"
#include "core/game/MapModel.h"
#include "core/msg/MsgCenter.h"
#include "core/net/Loopback.h"
#include "core/net/NetManager.h"
#include "core/game/IAPManager.h"
#include "engine/host/HostApplication.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "src/app/GameEntry.h"
#include "src/app/models/IAPManagerModel.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/LoadingView.h"
#include "src/app/views/MainView_IAP.h"
#include "src/app/views/RoleJingMai.h"
#include "src/app/views/SharedWidgetHooks.h"
#include "src/app/views/auction/Model_Auction.h"
#include "src/app/views/gem/Model_Gem_Mountiong.h"
#include "src/app/views/guide/Model_Guide.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"

namespace testsupport {

void resetGameServices()
{
    SharedWidgetHooks::slots() = {};
    Model_Guide::destroyInstance();
    Model_ModuleSwitch::destroyInstance();
    Meridian_Controller::releaseInstance();
    Model_Gem_Mountiong::releaseInstance();
    Model_Auction::releaseInstance();
    IAPManagerModel::destroyInstance();
    tolv::IAPManager::destroyInstance();
    MainPlayerModelEx::destroyInstance();
    NotifyCenter::releaseInstance();
    LoadingView::resetLoadingTips();
    tolv::teardownCore();
    tolv::NetManager::resetInstance();
    tolv::MsgCenter::resetInstance();
    tolv::clearLoopbackEndpoints();
    tolv::MainPlayerModel::destroyInstance();
    tolv::MapModel::destroyInstance();
    tolv::LocalSettingMgr::destroyInstance();
    // This manager is not destroyed here, so a scenario that switched sound off would pass that
    // on; both switches are turned on again instead.
    tolv::AudioManager::getInstance()->setEffectsEnabled(true);
    tolv::AudioManager::getInstance()->setMusicEnabled(true);
    tolv::GameController::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::Application::destroyInstance();
    engine::HostApplication::setCurrent(nullptr);
    // An explicit empty object, since a default-made json value would be null.
    g_gameConfCache = nlohmann::json::object();
    g_iapProductInfoTable.clear();
    g_iapProductInfoVec.clear();
}

} // namespace testsupport
