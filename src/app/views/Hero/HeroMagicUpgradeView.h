#pragma once
// The two popups that feed skill experience to a learned hero skill with an item
// of the bag: the skill at its level and the next, what a point costs and what the
// bag holds. The own-skill popup asks one point a click or, while its hold button
// is held, an accelerating stream; below level 3 it fills an experience bar, from
// level 3 on it takes clicks only. The combo popup takes clicks. Both are full-screen
// and close on a touch that none of their buttons took.
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>

namespace engine::ui {
class Widget;
}
namespace tolv {
class HeroAbility;
class MagicData;
class MsgObject;
class SkillStaticInfo;
} // namespace tolv

class HeroMagicUpgradeView : public engine::Layer {
public:
    static constexpr const char* kNeedLevelTip = "英雄等级小于技能修炼所需等级";
    static constexpr const char* kNeedItemTip = "升级技能所需物品不足";

    void setClientMagicInfo(const tolv::SkillStaticInfo* info) { clientMagicInfo = info; }
    void setServerMagicInfo(tolv::MagicData* info);
    // Kept for the next request, as a copy (the hero's record goes when the hero rests); no redraw.
    void setHeroAbility(const tolv::HeroAbility* ability);
    void setCloseCallback(std::function<void()> fn) { closeCallback = std::move(fn); }
    virtual void updateDisplay() = 0;

    bool init() override;
    void onEnter() override;
    void onExit() override;

protected:
    virtual const char* layoutFile() const = 0;
    virtual void build() = 0;
    // The need-item line after a bag change.
    virtual void updateNeedItem() = 0;
    virtual void onMagicReplaced() {}
    virtual void onAckAddSkillExp(tolv::MsgObject*) {}
    virtual bool checksHeroLevel() const = 0;

    bool ready() const { return clientMagicInfo && serverMagicInfo && heroAbility; }
    // Both level panels; false while a record is missing.
    bool showLevels();
    // Each failure posts its tip.
    bool isConditionMeeted() const;
    void sendAddExp(int points) const;
    int ownedItemCnt() const;
    void close();

    const tolv::SkillStaticInfo* clientMagicInfo = nullptr;
    engine::RefPtr<tolv::MagicData> serverMagicInfo;
    std::shared_ptr<const tolv::HeroAbility> heroAbility;
    std::function<void()> closeCallback;
    engine::Node* layout_ = nullptr;
};

class HeroNormalMagicUpgradeView final : public HeroMagicUpgradeView {
public:
    static constexpr const char* kLayout = "csb/Hero/HeroNormalMagicUpgrade.csb";
    static constexpr float kHoldSeconds = 0.25f, kRepeatSeconds = 0.05f, kStepSeconds = 0.5f;
    // From this skill level on the popup takes clicks only.
    static constexpr int kClickLevel = 3;

    static engine::RefPtr<HeroNormalMagicUpgradeView> create();
    std::string typeName() const override { return "HeroNormalMagicUpgradeView"; }
    void updateDisplay() override;
    void onExit() override;

    // The points the next repeated request asks: n squared, but no more than the bag
    // pays and the level takes (at least 1).
    int repeatParam() const;
    int getUpgradeExpCnt() const { return upgradeExpCnt; }

private:
    const char* layoutFile() const override { return kLayout; }
    void build() override;
    void updateNeedItem() override;
    void onMagicReplaced() override;
    void onAckAddSkillExp(tolv::MsgObject* msg) override;
    bool checksHeroLevel() const override { return true; }

    void updateExp();
    void onHoldTouch(int type);
    void startRepeat();
    void repeatTick(float dt);
    void stopRepeat();

    int upgradeExpCnt = 1;
    float upgradeSpeedChangeTimeCnt = 0;
    bool holdPending_ = false, repeating_ = false;
};

class HeroComboMagicUpgradeView final : public HeroMagicUpgradeView {
public:
    static constexpr const char* kLayout = "csb/Hero/HeroComboMagicUpgrade.csb";

    static engine::RefPtr<HeroComboMagicUpgradeView> create();
    std::string typeName() const override { return "HeroComboMagicUpgradeView"; }
    void updateDisplay() override;

private:
    const char* layoutFile() const override { return kLayout; }
    void build() override;
    void updateNeedItem() override;
    bool checksHeroLevel() const override { return false; }
};
