#pragma once
// The underground mine's entry: its rules and rewards, and a few entries a day kept per
// character; an entry spends one.
#include "devserver/Feature.h"

#include <nlohmann/json.hpp>

namespace devserver {

class UnderGroundMine final : public GameFeature {
public:
    static constexpr int kTotalTimes = 3;
    static const std::vector<int>& rewards();

    void onEnter(PlayerContext& ctx) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;
    int leftTimes(PlayerContext& ctx);

private:
    void load(PlayerContext& ctx);
    void save(PlayerContext& ctx);
    void rollDay(PlayerContext& ctx);

    std::int64_t day_ = -1;
    int entries_ = 0;
};

} // namespace devserver
