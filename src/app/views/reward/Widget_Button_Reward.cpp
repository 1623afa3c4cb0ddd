/*
 * Sets up the reward button with its own texture and a fixed size; init stops with false if the
 * base button cannot be set up.
 */
#include "src/app/views/reward/Widget_Button_Reward.h"

#include "src/app/ModuleRegistry.h"

namespace {
const ModuleRegistry::Registrar kModule("app/views/reward/Widget_Button_Reward", [] {});
} // namespace

engine::RefPtr<Widget_Button_Reward> Widget_Button_Reward::create()
{
    return engine::createNode<Widget_Button_Reward>();
}

bool Widget_Button_Reward::init()
{
    if (!Button::init()) return false;
    setName("Widget_Button_Reward");
    loadTextureNormal("image/ui/mainUI/mainUI_btn_rewardCenter.png");
    // Without this the button would take its size from the texture and not keep 64 by 64.
    ignoreContentAdaptWithSize(false);
    setContentSize({64, 64});
    return true;
}
