#include "src/app/views/leaderBoard/rankImperialView.h"

#include "src/app/ModuleRegistry.h"

namespace {
const ModuleRegistry::Registrar kModule("app/views/leaderBoard/rankImperialView", [] {});
} // namespace

engine::RefPtr<rankImperialView> rankImperialView::create()
{
    return engine::createNode<rankImperialView>();
}

bool rankImperialView::init()
{
    if (!Layer::init()) return false;
    setName("rankImperialView");
    return true;
}
