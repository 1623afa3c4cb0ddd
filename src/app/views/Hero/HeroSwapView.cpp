#include "src/app/views/Hero/HeroSwapView.h"

#include "src/app/ModuleRegistry.h"

namespace {
const ModuleRegistry::Registrar kModule("app/views/Hero/HeroSwapView", [] {});
} // namespace

engine::RefPtr<HeroSwapView> HeroSwapView::create()
{
    return engine::createNode<HeroSwapView>();
}

bool HeroSwapView::init()
{
    if (!Node::init()) return false;
    setName("HeroSwapView");
    return true;
}
