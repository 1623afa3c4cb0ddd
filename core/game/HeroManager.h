#pragma once
// The main player's heroes, as far as the core knows them so far: no hero is
// recruited and every hero bag is empty until the hero messages arrive. The item
// lookups already search the hero bags, so that a hero tip's bag check works
// once they hold items.
#include "core/game/ItemInfo.h"
#include "engine/base/Ref.h"

#include <map>
#include <set>
#include <vector>

namespace tolv {

class HeroManager : public engine::Ref {
public:
    static engine::RefPtr<HeroManager> create() { return engine::RefPtr<HeroManager>(new HeroManager()); }

    // Whether the hero that the stone item recruits is recruited.
    bool getIsHeroRecruitedByHeroStoneItemID(int stoneItemId) const
    {
        return recruited_.count(stoneItemId) > 0;
    }
    void setHeroRecruitedByHeroStoneItemID(int stoneItemId, bool recruited);

    // Positions of a hero bag: 0 to kHeroBagCapacity - 1.
    static constexpr int kHeroBagCapacity = 40;
    // None for an empty or impossible cell, or an unknown hero.
    ItemInfo* getHeroBagItemInfoWithPos(int heroId, int pos) const;
    // The item of that recognition id in any hero bag; none when no bag holds it.
    ItemInfo* getHeroBagItemInfoWithRecogID(int recogId) const;
    // False for a position outside a hero bag.
    bool setHeroBagItem(int heroId, int pos, engine::RefPtr<ItemInfo> item);

private:
    HeroManager() = default;

    std::set<int> recruited_;
    std::map<int, std::vector<engine::RefPtr<ItemInfo>>> bags_;
};

} // namespace tolv
