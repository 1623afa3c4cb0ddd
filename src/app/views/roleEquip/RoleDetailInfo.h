#pragma once
// The attribute sheet of the main player on the character window's first tab: level,
// experience, HP and MP with their bars, attack and defence ranges, accuracy, dodge,
// luck and curse, critical rates, damage modifiers and PK value. It redraws whenever
// the server sends the player's abilities; the level is written once, when built.
#include "engine/scene/Scene.h"

#include <string>

namespace tolv {
class MainPlayerModel;
} // namespace tolv

class RoleDetailInfo : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/RoleInfo2.csb";

    static engine::RefPtr<RoleDetailInfo> create();
    bool init() override;

    // Writes every line but the level.
    void detailInfo();

    // A value in hundredths of a per cent with one decimal and "%" (50 gives "0.5%").
    static std::string percentText(long long hundredths);
    // The damage reduction line: with an inner strength shield above 0 the inner
    // strength reduction is added.
    static std::string reduceDamageText(const tolv::MainPlayerModel& player);
    // value / max as a bar percent; an empty bar over a maximum of 0 or less.
    static float barPercent(long long value, long long max);

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "RoleDetailInfo"; }

private:
    void build();
    engine::Node* sheet_ = nullptr; // Image_1, the list's first item
};
