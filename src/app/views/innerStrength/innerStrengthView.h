#pragma once
// The inner-strength tab of the character window (tab 3, built afresh on every
// visit): the current and next level with their damage reduction and shield, the
// experience against the next level's need, and one level-up button. The server
// decides every upgrade; the tab shows its answer.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

namespace tolv {
class MsgObject;
} // namespace tolv
namespace engine::ui {
class LoadingBar;
class Text;
class Widget;
} // namespace engine::ui

class innerStrengthView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/innerStrength/innerStrengthView.csb";
    static constexpr const char* kEffect = "csb/Animation/xiuliantexiao/xiulianchenggong.csb";
    static constexpr int kEffectTag = 100;

    static engine::RefPtr<innerStrengthView> create();
    bool init() override { return Layer::init(); }

    // The red dot of InnerStrengthPanel: the cached experience reaches the next level.
    static bool showRedPoint();
    // "12.3%" for 1234 hundredths of a per cent.
    static std::string reduceDamageText(long long hundredths);
    // The bar in per cent: capped at 100; a need of 0 is full with experience, else empty.
    static float expPercent(long long exp, long long need);

    void onRecv_JsonMsg(int msgID, tolv::MsgObject* msg);
    void innerStrengthBaseInfo(const nlohmann::json& info);
    void returnUpLvResult(const nlohmann::json& result);

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "innerStrengthView"; }

private:
    void build();

    bool built_ = false;
    engine::Node* view_ = nullptr; // the loaded node
    engine::ui::Text* text_curLv = nullptr;
    engine::ui::Text* text_cur_neigongjianshang = nullptr;
    engine::ui::Text* text_cur_neigonghudun = nullptr;
    engine::ui::Text* text_nextLv = nullptr;
    engine::ui::Text* text_next_neigongjianshang = nullptr;
    engine::ui::Text* text_next_neigonghudun = nullptr;
    engine::ui::Text* text_percent = nullptr;
    engine::ui::Widget* btn_upLv = nullptr;
    engine::ui::LoadingBar* loadBar = nullptr;
    engine::Vec2 effect_pos;
};
