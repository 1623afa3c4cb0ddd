#pragma once
// The game helper's catalogue: six categories of goals, each entry with its level
// gate, its stars or progress function and its go action; the walk targets by player
// level and the helper's own progress functions. Nothing here keeps state: every
// function reads the player at the moment it is called.
#include "src/app/conf/HelperProgress.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HelperEntry {
    std::string name;
    std::string desp;
    std::string ico;
    bool isplist = true;
    std::optional<int> needlv;
    std::optional<int> starcount;
    HelperLoadingData loadingData = nullptr;
    std::optional<int> id;
    // The go action (`goto` is a keyword).
    std::function<void()> goto_;
};

struct HelperCategory {
    std::string name;
    std::vector<HelperEntry> itemlist;
};

extern const std::vector<HelperCategory> conf_helper;

// A walk target: map id, grid cell and the monster's or NPC's name.
struct HelperTarget {
    int mapID = 0;
    int posX = 0;
    int posY = 0;
    std::string name;
    bool operator==(const HelperTarget&) const = default;
};

struct HelperTargetRow {
    int minLv = 0;
    int maxLv = 0;
    int mapID = 0;
    int posX = 0;
    int posY = 0;
    std::string name;
};

// "monsterInfo" and "npcInfo", rows in band order.
extern const std::map<std::string, std::vector<HelperTargetRow>, std::less<>> helperTargetInfo;

// The row of the list `kind` whose level band holds the player's level; {0, 0, 0, ""}
// without a player, for a level no band holds and for an unknown kind.
HelperTarget returnTargetPoint(std::string_view kind);
void findWayToNpcWithTask(const HelperTarget& target);
void findWayToMonster(const HelperTarget& target);

HelperProgress returnSkillLoadingData();
HelperProgress returnTitleActivationLoadingData();
HelperProgress returnHeroLvUpLoadingData();
HelperProgress returnHeroSkillUpLoadingData();
HelperProgress returnHeroCultivateLoadingData();
