#include "src/app/views/interactionView/LimitTaskView.h"

#include "src/app/ModuleRegistry.h"

namespace {
const ModuleRegistry::Registrar kModule("app/views/interactionView/LimitTaskView", [] {});
} // namespace

engine::RefPtr<LimitTaskView> LimitTaskView::create(float x, float y)
{
    auto view = engine::createNode<LimitTaskView>();
    view->setName("LimitTaskView");
    view->from_ = {x, y};
    return view;
}
