#include "src/app/views/Login/ThirdPartySDK/AutoReconnectView.h"

#include "src/ServerParametor.h"
#include "src/app/Game_Helper_Plat.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Login/LoginHandshake.h"
#include "src/app/views/SharedWidgetHooks.h"

using engine::RefPtr;

namespace ThirdPartySDK {
namespace {

const ModuleRegistry::Registrar kModule("app/views/Login/ThirdPartySDK/AutoReconnectView", [] {
    SharedWidgetHooks::slots().createAutoReconnectView = [] {
        return RefPtr<engine::Node>(AutoReconnectView::create());
    };
});

} // namespace

RefPtr<AutoReconnectView> AutoReconnectView::create()
{
    return engine::createNode<AutoReconnectView>();
}

bool AutoReconnectView::init()
{
    if (!ReconnectRoad::init()) return false;
    setName("AutoReconnectView");
    return true;
}

std::string AutoReconnectView::sdkLoginText(const UserAccountInfo& record)
{
    return LoginInfo::join({record.userName, record.passWord, getPhoneID(), record.isTemp() ? "1" : "0",
                            std::to_string(getDeviceType()), std::to_string(CHANNEL_ID)});
}

void AutoReconnectView::startRoad()
{
    ServerRoad::connectGateway();
}

std::optional<std::string> AutoReconnectView::loginText() const
{
    if (!lastLoginUserAccountInfoTable) return std::nullopt;
    return sdkLoginText(*lastLoginUserAccountInfoTable);
}

} // namespace ThirdPartySDK
