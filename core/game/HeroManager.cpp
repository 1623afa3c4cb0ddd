#include "core/game/HeroManager.h"

#include "engine/base/Log.h"

namespace tolv {

void HeroManager::setHeroRecruitedByHeroStoneItemID(int stoneItemId, bool recruited)
{
    if (recruited)
        recruited_.insert(stoneItemId);
    else
        recruited_.erase(stoneItemId);
}

ItemInfo* HeroManager::getHeroBagItemInfoWithPos(int heroId, int pos) const
{
    auto it = bags_.find(heroId);
    if (it == bags_.end() || pos < 0 || std::size_t(pos) >= it->second.size()) return nullptr;
    return it->second[std::size_t(pos)].get();
}

ItemInfo* HeroManager::getHeroBagItemInfoWithRecogID(int recogId) const
{
    if (recogId == 0) return nullptr;
    for (const auto& [hero, bag] : bags_)
        for (const auto& item : bag)
            if (item && item->getRecogID() == recogId) return item.get();
    return nullptr;
}

bool HeroManager::setHeroBagItem(int heroId, int pos, engine::RefPtr<ItemInfo> item)
{
    if (pos < 0 || pos >= kHeroBagCapacity) {
        engine::logWarn("hero ", heroId, ": bag position ", pos, " does not exist");
        return false;
    }
    auto& bag = bags_[heroId];
    bag.resize(kHeroBagCapacity);
    bag[std::size_t(pos)] = std::move(item);
    return true;
}

} // namespace tolv
