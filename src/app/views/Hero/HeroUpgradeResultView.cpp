#include "src/app/views/Hero/HeroUpgradeResultView.h"

#include "core/msg/NetMessages.h"

engine::RefPtr<HeroUpgradeResultView> HeroUpgradeResultView::create()
{
    return engine::createNode<HeroUpgradeResultView>();
}

bool HeroUpgradeResultView::init()
{
    if (!Layer::init()) return false;
    setName("HeroUpgradeResultView");
    return true;
}

void HeroUpgradeResultView::setHeroUpgradeResultInfo(tolv::SM_HeroAckUpgrade* msg)
{
    info_ = msg;
}

void HeroUpgradeResultView::onExit()
{
    info_.reset();
    Layer::onExit();
}
