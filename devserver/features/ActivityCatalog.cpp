/*
 * Holds the fixed tables behind the activity centre and finds rows in them by id. The rows are
 * constant, so nothing a player uses up is recorded here. Each find function walks its table from
 * the start and hands back a pointer into it, or null when no row has that id, so a caller tests
 * the result before using it. The tables never change, so a found pointer stays good while the
 * program runs.
 */
#include "devserver/features/ActivityCatalog.h"

#include "devserver/GameCodes.h"
#include "devserver/features/World.h"

namespace devserver::activity {

// The array sizes repeat those in the header: a row too many does not compile, while a row too few
// leaves a zeroed one whose name is a null pointer.
const std::array<Group, 11> kGroups = {{
    {codes::MODULE_ID_ACTIVITY_SINGLECOPY, "每日必做"},
    {codes::MODULE_ID_ACTIVITY_BOSSTIMER, "BOSS刷新"},
    {codes::MODULE_ID_YANHUO, "焰火地图"},
    {codes::MODULE_ID_ACTIVITY_SIXLEVEL, "通天塔"},
    {codes::MODULE_ID_ANSWER_QUESTION, "智者答题"},
    {codes::MODULE_ID_ACTIVITY_DXDB, "地下夺宝"},
    {codes::MODULE_ID_ACTIVITY_CASTLE, "攻城战"},
    {codes::MODULE_ID_ACTIVITY_CASTLE_DUOBAO, "皇城宝库"},
    {codes::MODULE_ID_MONSTER_ATTACK_CITY, "怪物攻城"},
    {codes::MODULE_ID_ACTIVITY_SINGLEBOSS, "封魔禁地"},
    {codes::MODULE_ID_ACTIVITY_DUOBAOQIBING, "夺宝奇兵"},
}};

// Row 104, for example, needs level 20, allows three tries and gives 1 of item 6002 and 3000 of
// item 140.
const std::array<DailyCopy, 6> kDailyCopies = {{
    {101, 1, 406, 1, 3, "强化副本", "强化石", {{{406, 5}, {140, 2000}}}},
    {102, 2, 452, 1, 3, "注灵副本", "剑魂", {{{452, 2}, {140, 2000}}}},
    {103, 3, 6040, 1, 2, "焰火副本", "焰火", {{{6040, 2}, {141, 3000}}}},
    {104, 4, 6002, 20, 3, "宝石副本", "钻石", {{{6002, 1}, {140, 3000}}}},
    {105, 5, 6031, 30, 2, "命格副本", "强者之血", {{{6031, 2}, {141, 5000}}}},
    {106, 6, 3001, 40, 2, "探险副本", "回城卷", {{{3001, 3}, {140, 5000}}}},
}};

// The level ranges overlap on purpose of choice: level 45 fits rows 3, 4 and 5.
const std::array<FireworksMap, 7> kFireworksMaps = {{
    {1, 1, 1, 30, World::kFieldMap},
    {2, 1, 1, 40, World::kWoodMap},
    {3, 2, 20, 50, World::kFieldMap},
    {4, 2, 30, 60, World::kWoodMap},
    {5, 3, 40, 70, World::kFieldMap},
    {6, 3, 50, 80, World::kWoodMap},
    {7, 3, 60, 99, World::kFieldMap},
}};

// Ids 202 and 204 are also the values of kBossUp and kBossKilled, so renumbering them here means
// changing those too.
const std::vector<Boss> kBosses = {
    {201, 1, 20, "沃玛教主", "沃玛寺庙", {{10, 0, 0}, {14, 0, 0}, {20, 0, 0}}, {{406, 5}, {6002, 1}}},
    {202, 2, 30, "祖玛教主", "祖玛寺庙", {{9, 30, 0}, {15, 30, 0}}, {{6031, 1}, {452, 2}}},
    {203, 3, 40, "赤月恶魔", "赤月峡谷",
     {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 0, 0}, {16, 0, 0}, {20, 0, 0}}, {{6002, 2}, {2014, 1}}},
    {204, 4, 45, "魔龙教主", "魔龙城", {{12, 0, 0}, {21, 0, 0}}, {{2301, 1}, {6031, 2}}},
    {205, 5, 50, "牛魔王", "牛魔寺庙", {{11, 15, 30}, {19, 45, 0}, {23, 0, 0}}, {{2014, 1}, {6002, 3}}},
};

// Answers count from 1: the 2 in the first row means the choice at index 1.
const std::array<Question, 5> kQuestions = {{
    {"比奇城的安全区里可以攻击其他玩家吗？", {"可以", "不可以", "只在夜里可以", "只对敌人可以"}, 2},
    {"强化装备需要哪种材料？", {"羽毛", "钻石", "强化石", "回城卷"}, 3},
    {"每日必做的副本每天有几次挑战机会？", {"三次左右，各副本不同", "无限次", "一次", "十次"}, 1},
    {"焰火地图需要消耗什么才能进入？", {"元宝", "金币", "强化石", "焰火"}, 4},
    {"回城卷的作用是什么？", {"回到最近的安全区", "恢复生命值", "提升等级", "开启宝箱"}, 1},
}};

// Rows without floor bosses carry 0 for both the floors and the period.
const std::vector<RulePage> kRulePages = {
    {codes::MODULE_ID_ACTIVITY_SIXLEVEL,
     "<font color='0xFFFFE8AB'>通天塔共五层，每层首领定时刷新。</font><br/>击败首领可获得丰厚掉落，层数越高奖励越好。",
     {{406, 5}, {452, 2}, {6002, 1}, {6031, 1}, {2014, 1}}, 5, 1800},
    {codes::MODULE_ID_MONSTER_ATTACK_CITY,
     "<font color='0xFFFFE8AB'>怪物攻城：</font>每天傍晚怪物围攻比奇城，守城成功全服有奖。",
     {{6002, 2}}, 1, 3600},
    {codes::MODULE_ID_ACTIVITY_CASTLE_DUOBAO,
     "<font color='0xFFFFE8AB'>皇城宝库：</font>占领皇城的行会成员可进入宝库寻宝。",
     {{6027, 1}}, 0, 0},
    {codes::MODULE_ID_ACTIVITY_SINGLEBOSS,
     "<font color='0xFFFFE8AB'>封魔禁地：</font>独自挑战封印的魔王，每次进入消耗元宝。",
     {{2301, 1}, {6031, 2}}, 0, 0},
    {codes::MODULE_ID_ACTIVITY_DUOBAOQIBING,
     "<font color='0xFFFFE8AB'>夺宝奇兵：</font>限时进入藏宝洞穴，拾取宝物越多奖励越多。",
     {{6027, 1}, {406, 3}}, 0, 0},
};

const std::array<const char*, 3> kCastleFigures = {"沙城主|1|3|0|0|0", "左护法|2|1|0|0|0", "右护法|1|0|0|0|0"};
// The first guild has the same text as kCastleGuild, so a new name has to go in both places.
const std::array<const char*, 2> kSiegeGuilds = {"傲视天下:沙城主:48", "龙腾四海:风云:35"};

const RulePage* findRulePage(int moduleId)
{
    for (const RulePage& page : kRulePages)
        if (page.moduleId == moduleId) return &page;
    return nullptr;
}

// The id is compared as long long, so a number too wide for int matches nothing instead of being
// cut down to a valid idx.
const FireworksMap* findFireworksMap(long long idx)
{
    for (const FireworksMap& map : kFireworksMaps)
        if (map.idx == idx) return &map;
    return nullptr;
}

const Boss* findBoss(long long id)
{
    for (const Boss& boss : kBosses)
        if (boss.id == id) return &boss;
    return nullptr;
}

const DailyCopy* findDailyCopy(long long id)
{
    for (const DailyCopy& copy : kDailyCopies)
        if (copy.id == id) return &copy;
    return nullptr;
}

} // namespace devserver::activity
