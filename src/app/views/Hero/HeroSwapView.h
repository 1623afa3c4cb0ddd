#pragma once
// The called hero's strip on the in-game screen: its portrait, level, HP and relive
// countdown; the other onboard heroes to call out in its place; and its mode (attack,
// follow, guard). Hidden while no hero is called.
#include "engine/scene/Scene.h"

#include <array>

namespace engine {
class EventListenerTouchOneByOne;
} // namespace engine
namespace engine::ui {
class Widget;
} // namespace engine::ui
namespace tolv {
class HeroManager;
class MsgObject;
} // namespace tolv

class HeroSwapView : public engine::Node {
public:
    static constexpr const char* kLayout = "csb/Hero/HeroSwap.csb";
    // The modes that have a button, in place order.
    static constexpr std::array<int, 3> kModes = {1, 2, 4};

    static engine::RefPtr<HeroSwapView> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "HeroSwapView"; }

    // The hero each panel shows (0 for none): the called one, then the two others.
    int panelHero(int panel) const { return panels_[std::size_t(panel)].heroID; }

private:
    struct Panel {
        engine::Node* node = nullptr;
        int heroID = 0;
    };

    void build();
    void redraw();
    void fillPanel(Panel& panel, int heroID);
    void fillAlternatives();
    bool listOpen() const;
    void closeList();
    void onCalledHeroTapped();
    void onAlternativeTapped(int index);
    void collapseModes();
    bool modesOpen() const;
    void onModeTapped(int mode);
    void tickCountDown();
    void updateHP();
    tolv::HeroManager* heroes() const;

    engine::Node* layout_ = nullptr;
    std::array<Panel, 3> panels_{};
    engine::Node* noAlternative_ = nullptr;
    engine::Node* modeNode_ = nullptr;
    std::array<engine::ui::Widget*, 3> modeButtons_{};
    std::array<engine::Vec2, 3> modePlaces_{};
    engine::RefPtr<engine::EventListenerTouchOneByOne> outside_;
};
