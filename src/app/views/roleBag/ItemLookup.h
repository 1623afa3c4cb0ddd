#pragma once
// Lookups that every item view shares: an item of the bags by its recognition id (the
// main player's bag, then the hero bags, so that a hero tip's buttons find their item)
// and the display name of an item instance.
#include <string>

namespace tolv {
class ItemInfo;
}

// None when no bag holds it any more.
tolv::ItemInfo* findBagItemByRecogID(long long recogID);
// The record's own name, else the item table's; "" when neither has one.
std::string itemName(const tolv::ItemInfo* item);
