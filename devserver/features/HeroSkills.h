#pragma once
// The heroes' skills, kept per character: per hero job two own skills, which come
// at a hero level, and three combo skills, one per job of the main player, learned
// from a skill book. Skill experience is bought with skill pills point by point; a
// full level needs its hero level (own skills) and goes up by one.
#include "devserver/Feature.h"

#include <cstdint>
#include <map>
#include <vector>
#include <utility>

namespace devserver {

class HeroSkills {
public:
    struct Skill {
        int id;
        int job;       // the hero's job
        bool combo;
        int kind;      // 0 active (switched on and off), 1 passive
        int needLevel; // own skills: the hero level it comes at
        int masterJob; // combo skills: the main player's job
        int bookItemId;
        int maxLevel;
    };
    static constexpr int kExpItemId = 6201;
    // Skills of a hero's job, in the order the skills tab lists them.
    static std::vector<const Skill*> ofJob(int job);
    static const Skill* find(std::int64_t magicId);
    // Skill experience a level takes, and the pills one point of it costs.
    static int maxExp(const Skill& s, int level) { return (s.combo ? 5 : 10) * level; }
    static int pillsPerPoint(const Skill& s) { return s.combo ? 2 : 1; }
    // The hero level the next level of an own skill needs (combo skills need none).
    static int nextNeedLevel(const Skill& s, int level) { return s.combo ? 1 : s.needLevel + 10 * level; }

    void load(PlayerContext& ctx);
    // The hero's skills (SM_HERO_MAGICLIST), after granting the own skills its level reached.
    void send(PlayerContext& ctx, int heroId, int job, int heroLevel);
    // Own skills the level reached, each told with SM_HERO_MAGICADD when `tell`.
    void grant(PlayerContext& ctx, int heroId, int job, int heroLevel, bool tell = true);
    // Handlers; the caller has checked that the hero is onboard and named rightly.
    void learn(PlayerContext& ctx, int heroId, int job, std::int64_t itemRecogId);
    void toggle(PlayerContext& ctx, int heroId, std::int64_t magicId);
    void addExp(PlayerContext& ctx, int heroId, int heroLevel, std::int64_t magicId, std::int64_t points);

private:
    struct State {
        int level = 1;
        int exp = 0;
        bool open = true;
    };
    using Key = std::pair<int, int>; // hero id, magic id

    tolv::wire::WireRecord record(const Skill& s, const State& st) const;
    void put(PlayerContext& ctx, int heroId, const Skill& s, State st, bool tell);
    void save(PlayerContext& ctx, const Key& key);

    std::map<Key, State> learned_;
};

} // namespace devserver
