/*
 * Makes the named layer and then stores a copy of the JSON gifts, so init cannot read them but
 * later callers of getRecords can.
 */
#include "src/app/views/shop/Widget_MaterialGiftBag.h"

#include "src/app/ModuleRegistry.h"

namespace {
const ModuleRegistry::Registrar kModule("app/views/shop/Widget_MaterialGiftBag", [] {});
} // namespace

engine::RefPtr<Widget_MaterialGiftBag> Widget_MaterialGiftBag::create(const nlohmann::json& gifts)
{
    auto view = engine::createNode<Widget_MaterialGiftBag>();
    view->setName("Widget_MaterialGiftBag");
    view->records_ = gifts;
    return view;
}
