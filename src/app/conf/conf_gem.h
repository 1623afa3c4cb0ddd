#pragma once
// The gem table: the attribute texts of every gem kind and level, as the gem window's
// attribute dialog shows them. Display text only; the server applies the real values.
#include <string>
#include <vector>

struct GemAttrRow {
    std::string name;
    int gemtype = 0;   // 1 red, 2 blue, 3 green, 4 yellow (a gem item's sub-race)
    int qualityLv = 0; // the name's colour
    std::string gongji, mofa, daoshu, wufang, mofang, shengming;
};

struct ConfGem {
    // 28 rows: level 7 first, and within a level the types 1 to 4.
    std::vector<GemAttrRow> attrs;
};

// Built on first use.
const ConfGem& conf_gem();
