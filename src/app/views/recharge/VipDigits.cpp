/*
 * Draws a VIP level with digit sprites from the recharge atlas and works out a bar's percentage,
 * keeping no state of its own.
 */
#include "src/app/views/recharge/VipDigits.h"

#include "engine/ui/Sprite.h"

#include <algorithm>
#include <string>

namespace recharge {
namespace {
// The shared name is how the next call finds the old digits and spares the holder's other
// children.
constexpr const char* kDigitName = "vipDigit";
} // namespace

void showVipDigits(engine::Node* holder, int level)
{
    if (!holder) return;
    while (engine::Node* old = holder->getChildByName(kDigitName)) old->removeFromParent();
    level = std::clamp(level, 0, 99);
    auto add = [holder](int digit, float x) {
        auto sprite = engine::ui::Sprite::create("recharge_vip_" + std::to_string(digit) + ".png");
        if (!sprite) return;
        sprite->setName(kDigitName);
        sprite->setPosition(x, 0);
        holder->addChild(sprite.get());
    };
    if (level < 10) {
        add(level, 0);
    } else {
        add(level / 10, -8);
        add(level % 10, 5);
    }
}

float progressPercent(double have, double need)
{
    // 300 out of 500 gives 60; a negative have gives 0.
    if (need <= 0) return 100;
    return static_cast<float>(std::clamp(have / need * 100.0, 0.0, 100.0));
}

} // namespace recharge
