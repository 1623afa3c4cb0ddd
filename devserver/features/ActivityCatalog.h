#pragma once
// What the activity centre offers on the development backend: the groups it
// lists and the daily copies with their tries and prizes. Item ids are those of
// res/data/items.json.
#include <array>
#include <cstdint>
#include <vector>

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

struct FireworksMap {
    int idx;
    int itemNum; // fireworks spent on entry
    int minLevel, maxLevel;
    std::int64_t mapUid; // where the entry leads
};

struct ClockTime {
    int hour, min, sec;
};

struct Boss {
    int id;
    int picId;
    int level;
    const char* name;
    const char* mapDesc;
    std::vector<ClockTime> refreshTimes;
    std::vector<Prize> prizes; // shown with the quality of the item
};

struct Question {
    const char* text;
    std::array<const char*, 4> choices;
    int answer; // 1-based
};

// A rule-page activity: its rule, drops, floor bosses (refreshing every
// floorPeriod seconds, floor f that many seconds apart) and entry price.
struct RulePage {
    int moduleId;
    const char* rule;
    std::vector<Prize> prizes;
    int floors;
    int floorPeriod;
};

// The groups in the order the centre lists them.
extern const std::array<Group, 11> kGroups;
extern const std::array<DailyCopy, 6> kDailyCopies;
inline constexpr int kFireworksItem = 6040;
extern const std::array<FireworksMap, 7> kFireworksMaps;
extern const std::vector<Boss> kBosses;
// The boss that stands up and the one killed, whatever the clock says.
inline constexpr int kBossUp = 202;
inline constexpr int kBossKilled = 204;
inline constexpr int kQuizLevel = 1;
inline constexpr int kQuizAnswerSeconds = 20;
extern const std::array<Question, 5> kQuestions;
// Tower floors, monster siege and castle treasure (description style), single boss and
// treasure raid (entry style).
extern const std::vector<RulePage> kRulePages;
const RulePage* findRulePage(int moduleId);
// The castle: its holding guild with the chief's and managers' figures ("|" records),
// the guilds signed up, the treasure house's entries a day and the siege hour (UTC).
inline constexpr const char* kCastleGuild = "傲视天下";
extern const std::array<const char*, 3> kCastleFigures;
extern const std::array<const char*, 2> kSiegeGuilds;
inline constexpr int kCastleEntries = 2;
inline constexpr int kSiegeHour = 20;
inline constexpr int kSingleBossIngots = 50;
inline constexpr int kSingleBossTries = 3;

const DailyCopy* findDailyCopy(long long id);
const FireworksMap* findFireworksMap(long long idx);
const Boss* findBoss(long long id);

} // namespace devserver::activity
