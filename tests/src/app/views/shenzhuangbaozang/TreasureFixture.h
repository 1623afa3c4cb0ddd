#pragma once
// The in-game screen for the treasure windows: the exchanges they send.
#include "../GrowthTabsFixture.h"

namespace mainscenetest {

class TreasureTest : public GrowthTabsTest {
protected:
    static constexpr int kModule = ModuleID::MODULE_ID_EQUIP_LUCK_DRAW;

    // The data of the exchanges sent since the last look.
    std::vector<nlohmann::json> exchanges()
    {
        std::vector<nlohmann::json> out;
        for (const auto& m : take(NetMsgID::CM_REQ_JSONFUNCTION)) {
            auto req = tolv::CM_ReqJsonFunction::fromWire(m);
            if (req->getModuleID() == kModule && req->getFuncID() == EQUIP_LUCK_DRAW_FUNCID::FUN_SCORE_EXCHANGE_ITEM)
                out.push_back(nlohmann::json::parse(req->getJsonData(), nullptr, false));
        }
        return out;
    }
};

} // namespace mainscenetest
