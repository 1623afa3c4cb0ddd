#include "src/app/views/Activity/HeFuActivityInfoView.h"

#include "src/app/ModuleRegistry.h"

namespace {
const ModuleRegistry::Registrar kModule("app/views/Activity/HeFuActivityInfoView", [] {});
} // namespace

engine::RefPtr<HeFuActivityInfoView> HeFuActivityInfoView::create(const nlohmann::json& activities)
{
    auto view = engine::createNode<HeFuActivityInfoView>();
    view->setName("HeFuActivityInfoView");
    view->activities_ = activities;
    return view;
}
