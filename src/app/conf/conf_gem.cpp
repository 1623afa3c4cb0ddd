/*
 * Expands seven rows of level values into 28 display rows, one for each level and gem kind. build
 * runs once, on the first call of conf_gem, and later callers share that table by reference.
 */
#include "src/app/conf/conf_gem.h"

#include "src/app/ModuleRegistry.h"

namespace {
const ModuleRegistry::Registrar kModule("app/conf/conf_gem", [] {});

// One level: what each kind gives (a red gem's magic and Taoist ranges are equal, a
// green gem's magic defence the blue gem's defence).
struct Level {
    int level;
    const char* gongji;
    const char* mofa;
    const char* fang;
    const char* shengming;
};
constexpr Level kLevels[] = {
    {7, "603~1340", "494~1098", "409~911", "55%"}, {6, "441~980", "361~803", "299~666", "35%"},
    {5, "306~680", "250~557", "207~462", "25%"},   {4, "198~440", "162~360", "134~299", "18%"},
    {3, "117~260", "95~213", "79~176", "12%"},     {2, "63~140", "51~114", "42~95", "8%"},
    {1, "36~80", "29~65", "24~54", "5%"},
};
// Indexed by gem type minus 1, so the order must follow the gemtype numbers.
constexpr const char* kKinds[] = {"红宝石", "蓝宝石", "绿宝石", "黄宝石"};

int qualityOf(int level)
{
    // Level 7 gives 4, levels 5 and 6 give 3, levels 3 and 4 give 2, and the rest 1.
    return level >= 7 ? 4 : level >= 5 ? 3 : level >= 3 ? 2 : 1;
}

ConfGem build()
{
    ConfGem table;
    for (const Level& l : kLevels)
        for (int type = 1; type <= 4; ++type) {
            GemAttrRow row;
            row.name = std::to_string(l.level) + "级" + kKinds[type - 1];
            row.gemtype = type;
            row.qualityLv = qualityOf(l.level);
            // A text the kind does not give is "0", not empty.
            row.gongji = type == 1 ? l.gongji : "0";
            row.mofa = row.daoshu = type == 1 ? l.mofa : "0";
            row.wufang = type == 2 ? l.fang : "0";
            row.mofang = type == 3 ? l.fang : "0";
            row.shengming = type == 4 ? l.shengming : "0";
            table.attrs.push_back(std::move(row));
        }
    return table;
}
} // namespace

const ConfGem& conf_gem()
{
    static const ConfGem table = build();
    return table;
}
