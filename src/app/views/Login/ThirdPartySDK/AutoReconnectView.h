#pragma once
// Automatic reconnection, channel-SDK build: straight to the gateway with the SDK identity
// kept in the last login record, then the walk to the game server that both builds share.
// Same class name as the account-centre build; game entry loads one of the two.
#include "src/app/views/Login/ReconnectRoad.h"

namespace ThirdPartySDK {

class AutoReconnectView : public ReconnectRoad {
public:
    static engine::RefPtr<AutoReconnectView> create();
    bool init() override;

    // "%s/%s/%s/%d/%d/%d": SDK session id, SDK user id, phone id, 1 for a guest record
    // (0 otherwise), device type and CHANNEL_ID; none when a field holds "/".
    static std::string sdkLoginText(const UserAccountInfo& record);

    std::string typeName() const override { return "AutoReconnectView"; }

protected:
    void startRoad() override;
    std::optional<std::string> loginText() const override;
};

} // namespace ThirdPartySDK
