#include "src/app/views/roleChat/ChatView.h"

#include "src/app/ModuleRegistry.h"

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleChat/ChatView", [] {});
} // namespace

engine::RefPtr<ChatView> ChatView::create()
{
    return engine::createNode<ChatView>();
}

bool ChatView::init()
{
    if (!Layer::init()) return false;
    setName("ChatView");
    return true;
}
