#include "src/app/views/common/ServerItemInfoView.h"

#include "engine/base/Log.h"
#include "src/app/ModuleRegistry.h"

namespace {
std::optional<ServerItemInfoView::Request> g_last;
const ModuleRegistry::Registrar kModule("app/views/common/ServerItemInfoView", [] { g_last.reset(); });
} // namespace

void ServerItemInfoView::showServerItemInfoView(int itemID, bool compare)
{
    engine::logInfo("ServerItemInfoView: item brief of " + std::to_string(itemID) + " (stand-in)");
    g_last = Request{itemID, compare};
}

std::optional<ServerItemInfoView::Request> ServerItemInfoView::lastRequest()
{
    return g_last;
}

void ServerItemInfoView::resetRequests()
{
    g_last.reset();
}
