#pragma once
// The character's skills: each career's normal skills and twelve meridian skills,
// the learned ones with level and proficiency, training that consumes the training
// item from the bag, switched skills, and the nine shortcut slots, all kept from one
// stay to the next. Fights (CM_HIT, CM_SPELL) are the world's.
#include "devserver/Feature.h"

#include <array>
#include <map>
#include <optional>

namespace devserver {

class Skills final : public GameFeature {
public:
    static constexpr int kSlots = 9;
    // The largest amount one training request may ask for.
    static constexpr std::int64_t kMaxAmount = 10000;

    // A skill of the catalogue.
    struct Def {
        int id = 0;
        int kind = 0; // 0 used at a target, 1 passive, 2 switched
        int maxLevel = 3;
        int learnLevel = 1; // role level at which it is learned; 0: never by level (meridians)
        int cdMs = 0;
        int expOf(int level) const { return 10 * (level + 1); }
        int itemsPerUnit(int level) const { return 2 + level; }
        int needLevel(int level) const { return learnLevel + 3 * level; }
    };
    struct Learned {
        int level = 0;
        int exp = 0;
        bool switchOpen = false;
    };

    // The career's skills (1..3): six normal ones, then twelve meridian ones.
    static const std::vector<Def>& catalogue(int career);
    static const Def* find(int career, int magicId);

    void onEnter(PlayerContext& ctx) override;
    bool onMessage(PlayerContext& ctx, const WireMessage& message) override;

    const std::map<int, Learned>& learned() const { return learned_; }
    const std::array<int, kSlots>& shortCuts() const { return slots_; }

private:
    void load(PlayerContext& ctx);
    void saveSkill(PlayerContext& ctx, int magicId);
    void saveSlots(PlayerContext& ctx);
    tolv::wire::WireRecord record(const Def& def, const Learned& l) const;
    void train(PlayerContext& ctx, const WireMessage& m);
    void shortcuts(PlayerContext& ctx, const WireMessage& m);
    void switchChanged(PlayerContext& ctx, const WireMessage& m);
    // The training item in the stay's bag.
    int itemCount(PlayerContext& ctx, int itemId) const;
    bool takeItems(PlayerContext& ctx, int itemId, int count);

    std::map<int, Learned> learned_;
    std::array<int, kSlots> slots_{};
};

} // namespace devserver
