/*
 * Makes the named layer first and copies the JSON packs in afterwards, so init runs before the
 * records are there.
 */
#include "src/app/views/shop/Widget_LevelBuy.h"

#include "src/app/ModuleRegistry.h"

namespace {
const ModuleRegistry::Registrar kModule("app/views/shop/Widget_LevelBuy", [] {});
} // namespace

engine::RefPtr<Widget_LevelBuy> Widget_LevelBuy::create(const nlohmann::json& packs)
{
    auto view = engine::createNode<Widget_LevelBuy>();
    view->setName("Widget_LevelBuy");
    view->records_ = packs;
    return view;
}
