#pragma once
// The meridian tables: the 120 points in id order (ten to a road, twelve roads)
// and the 18 road skills. Which road teaches which skill is the server's.
#include <string>
#include <vector>

struct MeridianPoint {
    int id;           // 1..120, its place in the list
    const char* name; // shown in the tab's "light the next point first" text
    int code;         // label placement: 1, 2, 8 name on the right; 1, 5 level; 6, 7, 8 lower; else higher
    int x;            // centre on the road map, origin bottom left
    int y;
};

struct MeridianSkill {
    const char* name;
    const char* career; // a career name, or "全职业"
    const char* info;
};

// conf_meridian: the 120 rows.
const std::vector<MeridianPoint>& conf_meridian();
// The row of a point; none outside 1..120.
const MeridianPoint* conf_meridian_point(long long id);
// conf_meridian_skill: the entry keyed "skill_" + id; none for another key.
const MeridianSkill* conf_meridian_skill(const std::string& key);
const MeridianSkill* conf_meridian_skill(long long skillID);
