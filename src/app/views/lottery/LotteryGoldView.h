#pragma once
// The gold fortune panel: free draws separated by a waiting time and ingot draws
// whose count grows with the VIP level, any of them possibly critical. It shows the
// server's base and change records, guards the ingot draw against exhausted draws
// and a shortage of ingots, sends the draws and plays their effects.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace tolv {
class MsgObject;
} // namespace tolv
namespace engine::ui {
class Text;
class Widget;
} // namespace engine::ui

class LotteryGoldView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/lottery/lotteryGold.csb";
    static constexpr const char* kDecoration = "csb/Animation/zhaocaijinbao/ui_animation_zhaocai03.csb";
    static constexpr const char* kFreeEffect = "csb/Animation/zhaocaijinbao/ui_animation_zhaocai01.csb";
    static constexpr const char* kIngotEffect = "csb/Animation/zhaocaijinbao/ui_animation_zhaocai02.csb";
    static constexpr const char* kCritEffect = "csb/Animation/zhaocaijinbao/ui_animation_zhaocai_baoji.csb";
    static constexpr const char* kCountdownSuffix = " 后可招财";
    static constexpr const char* kVipPrompt = "提升vip等级可获得更多招财次数，是否立即前往？";

    static engine::RefPtr<LotteryGoldView> create();
    bool init() override;

    void onRecv_JsonMsg(int msgID, tolv::MsgObject* msg);
    void LotteryGoldConfigInfo(const nlohmann::json& info);
    void LotteryGoldChangeInfo(const nlohmann::json& info);
    void runGetGoldAction(int funcID, long long iscrit);
    void TimeCountDown();
    void removeTimeUpdate();
    void showLessTimesMessageBoxView();

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "LotteryGoldView"; }

private:
    void build();
    void close();
    void onIngotDraw();
    // The effect layout on the button, gone at its "lastFrameAction" event.
    void playEffect(engine::ui::Widget* button, const char* layout);

    engine::RefPtr<engine::Node> layout_;
    engine::ui::Widget* free_btn = nullptr;
    engine::ui::Widget* yb_btn = nullptr;
    engine::ui::Text* free_times = nullptr;
    engine::ui::Text* time = nullptr;
    engine::ui::Text* yb_num = nullptr;
    engine::ui::Text* yb_times = nullptr;
    engine::Color4B ybNumColour_; // the layout's own colour of the price
    std::optional<long long> needyb_, ybtimes_;
    long long leftSeconds_ = 0;
    bool counting_ = false;
};
