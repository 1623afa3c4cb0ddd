#pragma once
// One skill of the hero skills tab: learned (its level and, for a skill that is
// switched, the on/off switch) or not yet (the hero level it comes at, or the skill
// book that teaches it with a learn button once the book is in the bag).
#include "engine/scene/Scene.h"

#include <memory>

namespace engine::ui {
class Widget;
}
namespace tolv {
class HeroAbility;
class MagicData;
class SkillStaticInfo;
} // namespace tolv
class Widget_Switch;

class HeroMagicListCellView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/Hero/HeroMagicInfoCell.csb";
    static constexpr float kWidth = 380, kHeight = 110;

    static engine::RefPtr<HeroMagicListCellView> create();
    bool init() override;
    std::string typeName() const override { return "HeroMagicListCellView"; }

    void setClientMagicInfo(const tolv::SkillStaticInfo* info) { clientMagicInfo = info; }
    const tolv::SkillStaticInfo* getClientMagicInfo() const { return clientMagicInfo; }
    // None while the skill is not learned.
    void setServerMagicInfo(tolv::MagicData* info);
    tolv::MagicData* getServerMagicInfo() const { return serverMagicInfo.get(); }
    // A copy: the hero's record goes when the hero rests or leaves the list.
    void setHeroAbility(const tolv::HeroAbility* ability);
    const tolv::HeroAbility* getHeroAbility() const { return heroAbility.get(); }
    bool getIsMagicLearned() const { return serverMagicInfo != nullptr; }

    void updateDisplay();
    void setIsSelected(bool selected);
    // While a touch on the on/off switch ends (the list hears it first).
    bool isSwitchPressed() const;

private:
    void build();
    void onLearn();
    void onSwitch(bool on);

    const tolv::SkillStaticInfo* clientMagicInfo = nullptr;
    engine::RefPtr<tolv::MagicData> serverMagicInfo;
    std::shared_ptr<const tolv::HeroAbility> heroAbility;
    engine::Node* layout_ = nullptr;
    Widget_Switch* switch_ = nullptr;
};
