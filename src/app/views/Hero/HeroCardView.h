#pragma once
// One hero card of the hero panel's grid: its picture, name, level or stone count,
// and the recruit button (handbook use) or the onboard button (chooser use), with a
// relive countdown of its own while the hero waits to fight again.
#include "engine/scene/Scene.h"

#include <string>

namespace engine::ui {
class Text;
class Widget;
} // namespace engine::ui
namespace tolv {
class HeroCardInfo;
} // namespace tolv

class HeroCardView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/Hero/HeroCard.csb";
    enum DisplayType { pictorialHandbook = 0, onboard = 1 };

    static engine::RefPtr<HeroCardView> create();
    bool init() override;

    void setHeroCardInfo(tolv::HeroCardInfo* card);
    tolv::HeroCardInfo* getHeroCardInfo() const { return heroCardInfo.get(); }
    void showPictorialHandbookInfo() { displayInfoType = pictorialHandbook; }
    void showOnboardInfo() { displayInfoType = onboard; }
    void setReliveCountDownTime(int seconds) { reliveCountDownTime = seconds; }
    void setOnboardIndex(int slot) { onboardIndex = slot; }
    void updateHeroCardDisplay();
    engine::ui::Widget* recruitButton() const { return recruitButton_; }

    // "%02d:%02d:%02d" of the seconds.
    static std::string countDownText(int seconds);

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "HeroCardView"; }

private:
    void build();
    void stopCountDown();
    void tickCountDown();
    void sendStatus(int status);

    engine::RefPtr<tolv::HeroCardInfo> heroCardInfo;
    int displayInfoType = pictorialHandbook;
    int onboardIndex = 1;
    int reliveCountDownTime = 0;
    bool counting_ = false;

    engine::Node* layout_ = nullptr;
    engine::ui::Widget* recruitButton_ = nullptr;
    engine::ui::Widget* onboardButton_ = nullptr;
    engine::Node* waitNode_ = nullptr;
    engine::ui::Text* countDown_ = nullptr;
};
