/*
 * Sends a button on entry and answers its click with the storage window; both steps depend on the
 * world's storageKeeper option.
 */
#include "devserver/features/StorageKeeper.h"

#include "devserver/GameCodes.h"

namespace devserver {

using nlohmann::json;

void StorageKeeper::onEnter(PlayerContext& ctx)
{
    if (!ctx.world.storageKeeper()) return;
    ctx.sendJson(codes::MODULE_ID_UI, codes::SHOW_BUTTON,
                 {{"btnid", kStorageButton},
                  {"btntype", 0},
                  {"posx", -410},
                  {"posy", 170},
                  {"caption", "仓库"},
                  {"lefttime", 0}});
}

bool StorageKeeper::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    // The object check must come before value(), which throws on other JSON. A missing btnid
    // becomes null and matches nothing, so the click is left unhandled.
    if (!ctx.world.storageKeeper() || moduleId != codes::MODULE_ID_UI || funcId != codes::CLICK_BUTTON ||
        !request.is_object() || request.value("btnid", json()) != kStorageButton)
        return false;
    ctx.send(window(codes::cwStorage, ""));
    return true;
}

} // namespace devserver
