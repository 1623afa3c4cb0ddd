#pragma once
// The recharge and consumption ranking event: two tabs, each with the event's time and
// rules, the rewards of its tiers, the least amount for a place, the top five and the
// player's own place, and a button to the recharge panel.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>
#include <string>

namespace engine::ui {
class CheckBox;
} // namespace engine::ui
namespace tolv {
class MsgObject;
} // namespace tolv

class rankImperialView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/leaderBoard/rankImperialView.csb";
    static constexpr long long kDefaultMinValue = 10000;
    static constexpr int kShownPlaces = 5;
    static constexpr int kAwardSlots = 3;
    // Tier slots looked for in the layout.
    static constexpr int kMaxTiers = 10;

    static engine::RefPtr<rankImperialView> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "rankImperialView"; }

    void onRecvJsonMsg(tolv::MsgObject* msg);
    void initLeftView();
    // Tab 1 recharge, 2 consumption.
    void selTab(int n);
    void initMidView(const nlohmann::json& configuration);
    void initRightView(int n);

    // "最低需要充值" + minValue / 10 + "元" on tab 1, "最低需要消耗" + minValue + "元宝" on tab 2;
    // the default minimum when the configuration gives no number.
    static std::string needText(int n, const nlohmann::json& configuration);
    // "我的排名：" + myRank for 1 to 5, else "我的排名：未上榜".
    static std::string myRankText(const nlohmann::json& ranking);
    // Tenths written as a decimal without a trailing ".0": 10000 gives "1000", 15 "1.5".
    static std::string tenths(long long value);

    int shownTab() const { return tab_; }

private:
    void build();
    void close();
    const nlohmann::json& configurationOf(int n) const { return n == 1 ? rechargeBaseInfo : consumeBaseInfo; }
    const nlohmann::json& rankingOf(int n) const { return n == 1 ? rechargeRankInfo : consumeRankInfo; }
    engine::ui::CheckBox* tabBox(int n) const;

    nlohmann::json rechargeBaseInfo = nlohmann::json::object();
    nlohmann::json rechargeRankInfo = nlohmann::json::object();
    nlohmann::json consumeBaseInfo = nlohmann::json::object();
    nlohmann::json consumeRankInfo = nlohmann::json::object();
    engine::RefPtr<engine::Node> layout_;
    int tab_ = 0; // none until the first recharge ranking
};
