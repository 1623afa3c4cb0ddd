#pragma once
// The HP/MP strength tab of the character window (tab 2, shown as "命格"): the
// current and next level with up to two bonus rows each, the next level's cost in
// gold and the cost item with shortages in red, the counters, and one level-up
// button. Missing gold or items can be bought with ingots after the server's offer.
#include "engine/scene/Scene.h"

#include <array>
#include <nlohmann/json.hpp>

namespace tolv {
class MsgObject;
} // namespace tolv
namespace engine::ui {
class ImageView;
class Text;
class Widget;
} // namespace engine::ui

class HPMPStrengthView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/mingge/minggeView.csb";
    static constexpr const char* kEffect = "csb/Animation/minggeshengji/minggeshengji.csb";
    static constexpr int kEffectTag = 100;
    static constexpr float kIconScale = 0.66f;

    static engine::RefPtr<HPMPStrengthView> create();
    bool init() override { return Layer::init(); }

    // The red dot of HPMPStrengthPanel: gold and the cost item reach the cached needs.
    static bool showRedPoint();

    void onRecv_JsonMsg(int msgID, tolv::MsgObject* msg);
    void minggeBaseInfo(const nlohmann::json& info);
    void upLevelResult(const nlohmann::json& result);
    void createItemIcon(long long itemID, long long goldNeed, long long itemNeed);
    // Sends the upgrade: opertype 0 pays with what the player has, 1 buys what is missing.
    static void sendUpgrade(int opertype);

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "HPMPStrengthView"; }

private:
    void build();

    bool built_ = false;
    engine::Node* minggeView = nullptr;
    engine::Vec2 effect_pos;
    engine::RefPtr<engine::Node> _resPlusList;
    engine::ui::Text* text_curLv = nullptr;
    engine::ui::Text* text_nextLv = nullptr;
    engine::ui::Text* text_needMoney = nullptr;
    engine::ui::Text* text_needXueFu = nullptr;
    engine::ui::ImageView* item_icon = nullptr;
    std::array<engine::ui::Text*, 2> text_curLvDesc{}, text_curLvValue{}, text_nextLvDesc{},
        text_nextLvValue{};
    long long needItemID = 0;
};
