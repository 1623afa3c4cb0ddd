#pragma once
// Solo copies: three chapters of copies fought alone. A copy opens once the one before
// it in its chapter has a star (a chapter once the one before is cleared and the level
// allows); a fight costs physical points and one of the day's challenges, ends after a
// short simulated fight with stars and prizes; a copy with stars can be swept; a
// chapter's stars open its three star boxes. Progress is kept per character.
#include "devserver/Feature.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace devserver {

class SoloCopies final : public GameFeature {
public:
    struct Prize {
        int itemId;
        int count;
    };
    struct Copy {
        int copyId;
        int needLevel;
        int maxStar;
        int physical;
        int maxTimes;
        int needVip; // for the ten-times sweep
        const char* starDesc;
        std::vector<Prize> awards;
    };
    struct Box {
        int starCount;
        std::vector<Prize> items;
    };
    struct Chapter {
        int idx;
        int needLevel;
        std::vector<Copy> copies;
        std::vector<Box> boxes; // box 1 first
    };
    static const std::vector<Chapter>& chapters();
    static constexpr int kMaxPhysical = 120;
    // How long a fight takes and how long the finished copy is kept before the server leaves it.
    static constexpr int kFightMs = 800;
    static constexpr int kLeaveAfterMs = 6000;

    void onEnter(PlayerContext& ctx) override;
    bool onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request) override;

    int physical() const { return physical_; }
    bool inCopy() const { return inCopy_ != 0; }
    // The chapter the character has reached (1 at first).
    int curPhase(const PlayerContext& ctx) const;
    nlohmann::json chapterRecord(int idx) const;
    nlohmann::json copyRecord(const PlayerContext& ctx, int phaseIdx, const Copy& copy) const;

private:
    struct Progress {
        int stars = 0;
        int times = 0; // today's challenges
    };
    const Copy* findCopy(int copyId, int* phaseIdx = nullptr) const;
    int chapterStars(int idx) const;
    int boxFlag(int idx, int box) const;
    bool copyOpen(const PlayerContext& ctx, int phaseIdx, const Copy& copy) const;
    void rollDay(PlayerContext& ctx);
    void load(PlayerContext& ctx);
    void save(PlayerContext& ctx);
    void refuse(PlayerContext& ctx, const char* why);
    void sendPhysical(PlayerContext& ctx);
    void sendChapter(PlayerContext& ctx, int idx);
    void sendHotPoint(PlayerContext& ctx);
    void enter(PlayerContext& ctx, const nlohmann::json& request);
    void fightEnds(PlayerContext& ctx, int copyId);
    void sweep(PlayerContext& ctx, const nlohmann::json& request);
    void drawBox(PlayerContext& ctx, const nlohmann::json& request);
    bool givePrizes(PlayerContext& ctx, const std::vector<Prize>& prizes);

    std::map<int, Progress> copies_;         // by copy id
    std::map<int, std::vector<bool>> boxes_; // claimed, by chapter
    int physical_ = kMaxPhysical;
    std::int64_t day_ = -1;
    int fighting_ = 0; // the copy whose fight runs
    int inCopy_ = 0;   // the copy the character stands in, finished or not
    int visit_ = 0;    // tells a stale leave timer from the current stay in a copy
};

} // namespace devserver
