#include "src/app/views/interactionView/RandomBossView.h"

#include "src/app/ModuleRegistry.h"

namespace {
const ModuleRegistry::Registrar kModule("app/views/interactionView/RandomBossView", [] {});
} // namespace

engine::RefPtr<RandomBossView> RandomBossView::create(float x, float y)
{
    auto view = engine::createNode<RandomBossView>();
    view->setName("RandomBossView");
    view->from_ = {x, y};
    return view;
}
