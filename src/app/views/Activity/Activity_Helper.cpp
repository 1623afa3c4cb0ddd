#include "src/app/views/Activity/Activity_Helper.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "src/app/ModuleRegistry.h"

namespace {
const ModuleRegistry::Registrar kModule("app/views/Activity/Activity_Helper", [] {});
} // namespace

engine::RefPtr<Activity_Helper> Activity_Helper::create()
{
    return engine::createNode<Activity_Helper>();
}

bool Activity_Helper::init()
{
    if (!Layer::init()) return false;
    setName("Activity_Helper");
    return true;
}

void Activity_Helper::onEnter()
{
    Layer::onEnter();
    if (layout_) return;
    layout_ = engine::LayoutLoader::createNode(kLayout);
    if (!layout_) {
        engine::logError("Activity_Helper: the tips panel's layout is missing");
        return;
    }
    addChild(layout_.get());
}
