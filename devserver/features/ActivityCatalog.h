#pragma once
// What the activity centre offers on the development backend: the groups it
// lists and the daily copies with their tries and prizes. Item ids are those of
// res/data/items.json.
#include <array>

namespace devserver::activity {

struct Group {
    int moduleId;
    const char* name;
};

struct Prize {
    int itemId;
    int count;
};

struct DailyCopy {
    int id;
    int basePicId;
    int itemId; // the tile's icon
    int needLevel;
    int maxTimes;
    const char* name;
    const char* rewardTip;
    std::array<Prize, 2> prizes;
};

// The groups in the order the centre lists them.
extern const std::array<Group, 11> kGroups;
extern const std::array<DailyCopy, 6> kDailyCopies;

const DailyCopy* findDailyCopy(long long id);

} // namespace devserver::activity
