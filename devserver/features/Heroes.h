#pragma once
// The heroes: eight cards of three jobs, kept per character (status, slot, level,
// the end of a fallen hero's wait), the stored hero experience and the called hero.
// A new character has two heroes recruited, one of them onboard on slot 1 and
// called, the other waiting to relive, and the stone in its bag recruits a third.
// After each entry and on the card-list request: the cards, and each onboard
// hero's values. Recruiting takes the stones from the bag; a slot takes a hero
// once the player's level opens it; an upgrade spends the stored hero experience,
// never above the player's level; a relive ends a fallen hero's wait; a living
// onboard hero is called out, and the called hero's mode changed. The heroes'
// skills are HeroSkills', their equipment and bag HeroGear's, their training
// HeroTraining's.
#include "devserver/Feature.h"
#include "devserver/features/HeroGear.h"
#include "devserver/features/HeroSkills.h"
#include "devserver/features/HeroTraining.h"

#include <array>
#include <cstdint>
#include <map>

namespace devserver {

class Heroes final : public GameFeature {
public:
    struct Hero {
        int id;
        const char* name;
        int quality; // 1..4
        int job;     // 1..3
        int stoneItemId;
        int stonesNeeded;
        int sex; // 1 male, 2 female
    };
    static const std::array<Hero, 8> kHeroes;
    // The player levels at which slots 1, 2 and 3 open.
    static constexpr std::array<int, 3> kSlotOpenLevel = {16, 45, 55};
    // The stored hero experience of a new character.
    static constexpr std::int64_t kStartHeroExp = 5000;
    // How long a new character's fallen hero still waits to relive.
    static constexpr std::int64_t kStartReliveSeconds = 3725;

    void onEnter(PlayerContext& ctx) override;
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;

    // A hero card won elsewhere (the hero lottery): recruits the hero and sends its card
    // and values; false (nothing changed) for an unknown or already recruited hero.
    bool grantCard(PlayerContext& ctx, int heroId);

    // Hero experience a level of a hero takes: level × 100.
    static std::int64_t nextExp(int level) { return 100 * std::int64_t{level}; }
    // The instance id of a hero, as its values carry it.
    static std::int64_t recogId(int heroId) { return 1000 + std::int64_t{heroId}; }

private:
    struct Card {
        int status = 0; // 0 not recruited, 1 recruited, 2 onboard
        int slot = 0;
        int level = 1;
        std::int64_t reliveAt = 0; // game-clock seconds; 0 alive
    };

    // True at a character's first entry.
    bool load(PlayerContext& ctx);
    void saveCard(PlayerContext& ctx, int heroId);
    void saveState(PlayerContext& ctx);
    void sendCards(PlayerContext& ctx);
    void sendCard(PlayerContext& ctx, int heroId);
    void sendAbility(PlayerContext& ctx, int heroId);
    void changeStatus(PlayerContext& ctx, const WireMessage& message);
    void upgrade(PlayerContext& ctx, const WireMessage& message);
    void relive(PlayerContext& ctx, std::int64_t heroId);
    void recall(PlayerContext& ctx, std::int64_t heroId);
    void changeMode(PlayerContext& ctx, const WireMessage& message);
    // The onboard hero a request names by id and recognition id; none (logged) otherwise.
    const Hero* onboardHero(const WireMessage& message) const;
    void skillRequest(PlayerContext& ctx, const WireMessage& message);
    void gearRequest(PlayerContext& ctx, const WireMessage& message);
    void trainingRequest(PlayerContext& ctx, const WireMessage& message);
    // What an onboard hero's values follow: its card, then its skills, gear and training.
    void sendOnboard(PlayerContext& ctx, const Hero& hero);

    tolv::wire::WireRecord cardRecord(PlayerContext& ctx, const Hero& hero) const;
    tolv::wire::WireRecord abilityRecord(const Hero& hero) const;
    std::int64_t reliveSeconds(PlayerContext& ctx, const Card& card) const;
    static const Hero* find(std::int64_t heroId);

    std::map<int, Card> cards_;
    std::int64_t heroExp_ = 0;
    int called_ = 0;
    int mode_ = 2;
    HeroSkills skills_;
    HeroGear gear_;
    HeroTraining training_;
};

} // namespace devserver
