#pragma once
// The storage keeper: until the world has a keeper to talk to, a development button
// ("仓库") on the in-game screen opens the storage window as the keeper's dialogue
// would, when the backend's option asks for it. The storage itself, deposits and
// take-outs are the items feature's.
#include "devserver/Feature.h"

namespace devserver {

class StorageKeeper final : public GameFeature {
public:
    static constexpr const char* kStorageButton = "dev_storage";

    void onEnter(PlayerContext& ctx) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;
};

} // namespace devserver
