#pragma once
// The server-merge events: double experience, all-people gifts opened step by step by the
// merged servers' logins (a seeded count), limited goods bought once with ingots,
// recharge steps from the character's recharge total, consumption steps from the ingots
// spent in the limited shop, and the castle-siege prizes. Claims and purchases are kept
// per character and made once, all or nothing.
#include "devserver/Feature.h"

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

class MergeEvents final : public GameFeature {
public:
    using Prizes = std::vector<std::pair<int, int>>;
    struct Good {
        int id;
        const char* pic;
        const char* name;
        const char* tipinfo;
        int needyb;
        Prizes prizes;
    };
    struct Step {
        int idx;
        int checkValue; // yuan recharged or ingots spent
        Prizes prizes;
    };
    static const std::vector<Prizes>& gifts();
    static const std::vector<Good>& goods();
    static const std::vector<Step>& rechargeSteps();
    static const std::vector<Step>& consumeSteps();
    // The gifts the merged servers have opened so far (1..gifts().size()).
    static constexpr int kGiftsOpened = 3;
    enum State { CanDraw = 0, NotDraw = 1, HaveDraw = 2 };

    void onEnter(PlayerContext& ctx) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

    static nlohmann::json activityList();

private:
    int giftState(std::size_t k) const;
    int stepState(const Step& step, bool recharge, std::int64_t amount) const;
    std::int64_t recharged(PlayerContext& ctx) const;
    nlohmann::json giftChange() const;
    nlohmann::json goodsChange() const;
    nlohmann::json stepsBase(bool recharge) const;
    nlohmann::json stepsChange(PlayerContext& ctx, bool recharge) const;
    nlohmann::json hotInfo(PlayerContext& ctx) const;
    void load(PlayerContext& ctx);
    bool record(PlayerContext& ctx, const std::string& claim);
    bool grant(PlayerContext& ctx, const Prizes& prizes, const std::string& claim);
    void drawGifts(PlayerContext& ctx);
    void buy(PlayerContext& ctx, const nlohmann::json& request);
    void drawStep(PlayerContext& ctx, const nlohmann::json& request, bool recharge);

    std::set<std::string> claims_; // "gift:k", "good:id", "recharge:idx", "consume:idx"
    std::int64_t spent_ = 0;
};

} // namespace devserver
