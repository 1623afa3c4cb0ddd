#include "devserver/features/ActivityCatalog.h"

#include "devserver/GameCodes.h"

namespace devserver::activity {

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

const std::array<DailyCopy, 6> kDailyCopies = {{
    {101, 1, 406, 1, 3, "强化副本", "强化石", {{{406, 5}, {140, 2000}}}},
    {102, 2, 452, 1, 3, "注灵副本", "剑魂", {{{452, 2}, {140, 2000}}}},
    {103, 3, 1001, 1, 2, "药师副本", "金创药(小)", {{{1001, 5}, {141, 3000}}}},
    {104, 4, 6002, 20, 3, "宝石副本", "钻石", {{{6002, 1}, {140, 3000}}}},
    {105, 5, 6031, 30, 2, "命格副本", "强者之血", {{{6031, 2}, {141, 5000}}}},
    {106, 6, 3001, 40, 2, "探险副本", "回城卷", {{{3001, 3}, {140, 5000}}}},
}};

const DailyCopy* findDailyCopy(long long id)
{
    for (const DailyCopy& copy : kDailyCopies)
        if (copy.id == id) return &copy;
    return nullptr;
}

} // namespace devserver::activity
