/*
 * Finds bag items through the main player and gives item names, falling back to the static item
 * table when the instance carries none.
 */
#include "src/app/views/roleBag/ItemLookup.h"

#include "core/game/GameController.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"

tolv::ItemInfo* findBagItemByRecogID(long long recogID)
{
    auto* player = tolv::GameController::getInstance()->getMainPlayer();
    if (!player) return nullptr;
    // The core's lookup searches the hero bags too.
    return player->getBagItemInfoWithRecogID(static_cast<int>(recogID));
}

std::string itemName(const tolv::ItemInfo* item)
{
    // A null item gives an empty name, so a failed findBagItemByRecogID can be passed straight in.
    if (!item) return "";
    if (!item->getName().empty()) return item->getName();
    const tolv::ItemStaticInfo* entry = tolv::LocalDataManager::getInstance()->lookupItemInfo(item->getItemID());
    return entry ? entry->getName() : "";
}
