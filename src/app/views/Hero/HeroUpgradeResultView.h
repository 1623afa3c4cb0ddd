#pragma once
// A hero's values before and after an upgrade (heroes subsystem). The message is kept
// from setHeroUpgradeResultInfo, which comes before the dialog enters, until it leaves.
#include "engine/scene/Scene.h"

namespace tolv {
class SM_HeroAckUpgrade;
} // namespace tolv

class HeroUpgradeResultView : public engine::Layer {
public:
    static engine::RefPtr<HeroUpgradeResultView> create();
    bool init() override;
    void setHeroUpgradeResultInfo(tolv::SM_HeroAckUpgrade* msg);
    const tolv::SM_HeroAckUpgrade* getHeroUpgradeResultInfo() const { return info_.get(); }

    void onExit() override;
    std::string typeName() const override { return "HeroUpgradeResultView"; }

private:
    engine::RefPtr<tolv::SM_HeroAckUpgrade> info_;
};
