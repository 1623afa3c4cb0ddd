#pragma once
// A hero's values before and after an upgrade, opened by the UI root for each answer.
// The message is kept from setHeroUpgradeResultInfo, which comes before the popup
// enters, until it leaves. A tap closes it; so do a running guide and the close-others
// notification.
#include "engine/scene/Scene.h"

namespace tolv {
class HeroAbility;
class SM_HeroAckUpgrade;
} // namespace tolv

class HeroUpgradeResultView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/Hero/HeroUpgrade.csb";
    static constexpr const char* kLight = "csb/Animation/beijingfangsheguang/beijingfangsheguang.csb";

    static engine::RefPtr<HeroUpgradeResultView> create();
    bool init() override;
    void setHeroUpgradeResultInfo(tolv::SM_HeroAckUpgrade* msg);
    const tolv::SM_HeroAckUpgrade* getHeroUpgradeResultInfo() const { return info_.get(); }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "HeroUpgradeResultView"; }

private:
    void build();
    void fill(engine::Node* panel, const tolv::HeroAbility& a);
    void close();

    engine::RefPtr<tolv::SM_HeroAckUpgrade> info_;
    engine::Node* layout_ = nullptr;
};
