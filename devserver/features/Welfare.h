#pragma once
// The welfare centre: its tab list and red dots, online-time gifts on the game's
// calendar, level gifts, the month's sign-in with paid make-up days, the fund bought
// with ingots, the VIP packs and the four recharge and spending events. Every claim is
// kept per (character, module, row, period), pays all or nothing and is followed by
// the next change record.
#include "devserver/Feature.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace devserver {

class Welfare final : public GameFeature {
public:
    using Awards = std::vector<std::pair<int, int>>; // (item id, count)
    struct OnlineRow {
        int id;
        int seconds;
        Awards awards;
    };
    struct LevelRow {
        int id;
        int needlv;
        Awards awards;
    };
    struct TotalSign {
        int times;
        Awards awards;
    };
    struct FundRow {
        int idx;
        int need; // level (fund rows) or buyers (welfare rows)
        Awards awards;
    };
    struct EventRow {
        int idx;
        std::int64_t goal; // yuan recharged or ingots spent
        Awards awards;
    };
    struct Event {
        int moduleId;
        const char* rule;
        const char* goalCaption;
        std::vector<EventRow> rows;
    };
    static constexpr int kOnlineCap = 4500;
    static constexpr int kFundPrice = 1000;
    static constexpr int kSeededBuyers = 37;
    static constexpr int kMakeUpIngots = 10;
    static const std::vector<OnlineRow>& onlineRows();
    static const std::vector<LevelRow>& levelRows();
    static const std::vector<TotalSign>& totalSigns();
    static const std::vector<FundRow>& fundRows();
    static const std::vector<FundRow>& welfareRows();
    static const std::vector<Event>& events();
    static const Event* eventOf(int moduleId);
    // The award of a day of the month and the VIP level that doubles it (0: none).
    static std::pair<Awards, int> dayAward(int day);

    void onEnter(PlayerContext& ctx) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;
    void onLeave(PlayerContext& ctx) override;

    // Seconds online today by the game's clock, not capped.
    int onlineSeconds(PlayerContext& ctx) const;

    // Awards as the client reads them: {id, num}.
    static nlohmann::json awardsJson(const Awards& awards);
    // The request's whole-number field; none otherwise.
    static std::optional<long long> intField(const nlohmann::json& request, const char* key);

private:
    struct Month {
        int year, month, day, daysInMonth;
        int period() const { return year * 100 + month; }
    };
    static Month monthOf(PlayerContext& ctx);

    bool claimed(PlayerContext& ctx, int moduleId, int row, std::int64_t period) const;
    // Whether the bag takes the item awards all together (money always fits).
    static bool fits(PlayerContext& ctx, const Awards& awards);
    static void pay(PlayerContext& ctx, const Awards& awards);
    // The claims kept, all or none.
    static bool keep(PlayerContext& ctx, int moduleId, const std::vector<std::pair<int, std::int64_t>>& rows);
    // Marks the claim and gives the awards in one go; false (nothing kept) when it was
    // claimed already or the bag cannot hold them all.
    bool grant(PlayerContext& ctx, int moduleId, int row, std::int64_t period, const Awards& awards);
    void saveOnline(PlayerContext& ctx);

    nlohmann::json tabList() const;
    nlohmann::json redDots(PlayerContext& ctx);
    void sendRedDots(PlayerContext& ctx);

    nlohmann::json onlineBase() const;
    nlohmann::json onlineChange(PlayerContext& ctx);
    int onlineState(PlayerContext& ctx, const OnlineRow& row);
    nlohmann::json levelBase() const;
    nlohmann::json levelChange(PlayerContext& ctx);
    int levelState(PlayerContext& ctx, const LevelRow& row);
    bool onOnline(PlayerContext& ctx, int funcId, const nlohmann::json& request);
    bool onLevel(PlayerContext& ctx, int funcId, const nlohmann::json& request);

    nlohmann::json signBase() const;
    nlohmann::json signChange(PlayerContext& ctx);
    std::uint32_t signFlag(PlayerContext& ctx, const Month& m) const;
    bool signedToday(PlayerContext& ctx, const Month& m) const;
    std::vector<int> missedDays(PlayerContext& ctx, const Month& m) const;
    // Signs the days together (the day awards and any cumulative row they complete);
    // the number of the completed row, 0 for none; none when nothing was kept.
    std::optional<int> signDays(PlayerContext& ctx, const Month& m, const std::vector<int>& days, bool today);
    bool onSign(PlayerContext& ctx, int funcId, const nlohmann::json& request);

    static const char* schema();
    bool fundBought(PlayerContext& ctx) const;
    int investCount(PlayerContext& ctx) const;
    int fundState(PlayerContext& ctx, int gifttype, const FundRow& row);
    nlohmann::json fundsBase() const;
    nlohmann::json fundsChange(PlayerContext& ctx, int gifttype);
    void sendFundsChange(PlayerContext& ctx);
    bool onFunds(PlayerContext& ctx, int funcId, const nlohmann::json& request);

    nlohmann::json vipBase() const;
    int vipState(PlayerContext& ctx, int level);
    nlohmann::json vipChange(PlayerContext& ctx);
    bool onVip(PlayerContext& ctx, int funcId, const nlohmann::json& request);
    std::int64_t eventValue(PlayerContext& ctx, const Event& e) const;
    int eventState(PlayerContext& ctx, const Event& e, const EventRow& row);
    nlohmann::json eventBase(const Event& e) const;
    nlohmann::json eventChange(PlayerContext& ctx, const Event& e);
    bool onRechargeEvent(PlayerContext& ctx, const Event& e, int funcId, const nlohmann::json& request);

    // The day the stay's online time is counted from, and since when.
    std::int64_t onlineDay_ = -1;
    int onlineBefore_ = 0; // seconds of that day before this stay's count
    std::chrono::system_clock::time_point countFrom_{};
};

} // namespace devserver
