/*
 * Defines the shared tables and loads modules on request. needModule and openModule both go
 * through ModuleRegistry and differ only for the paths in kReloadOnOpenModules.
 */
#include "src/app/GameEntry_Modules.h"

#include "src/app/ModuleRegistry.h"

#include <algorithm>

nlohmann::json g_gameConfCache = nlohmann::json::object();
nlohmann::json g_gameData = nlohmann::json::object();
nlohmann::json g_gameUiStyle = nlohmann::json::object();

namespace GameEntry {

const std::vector<std::string> kOnDemandModules = {
    "app/conf/meridian",
    "app/conf/conf_gem",
    "app/conf/conf_helper",
    "app/views/guide/Action_guide",
    "app/views/auction/Model_Auction",
    "app/views/gem/Gem_Mounting",
};

const std::vector<std::string> kReloadOnOpenModules = {
    "app/views/shop/ShopView",
    "app/views/singleCopy/View_SingleCopy",
    "app/views/equip/Widget_Equip_Shengxing",
    "app/views/equip/Widget_Equip_Zhuling",
    "app/views/roleBag/ResolveItemView",
};

void needModule(const std::string& path)
{
    ModuleRegistry::require(path);
}

void openModule(const std::string& path)
{
    const auto& reloaded = kReloadOnOpenModules;
    // The whole path must match exactly; a path written differently falls through to require and
    // is not loaded anew.
    if (std::find(reloaded.begin(), reloaded.end(), path) != reloaded.end())
        ModuleRegistry::reload(path);
    else
        ModuleRegistry::require(path);
}

} // namespace GameEntry
