#pragma once
// The in-game part of the tour, one file per feature. Each feature's steps
// start on the in-game screen and leave it as they found it, so that the
// features can follow one another in any order.
#include "programs/Tour.h"

#include <string>
#include <vector>

namespace tour {

void addHudSteps(std::vector<TourStep>& steps);
void addWorldSteps(std::vector<TourStep>& steps);
void addTaskSteps(std::vector<TourStep>& steps);
void addItemSteps(std::vector<TourStep>& steps);
void addRoleSteps(std::vector<TourStep>& steps);
void addSkillSteps(std::vector<TourStep>& steps);
void addTitleWingSteps(std::vector<TourStep>& steps);
void addGemSteps(std::vector<TourStep>& steps);
void addActivitySteps(std::vector<TourStep>& steps);
void addShopSteps(std::vector<TourStep>& steps);
void addChatSteps(std::vector<TourStep>& steps);
void addForgingSteps(std::vector<TourStep>& steps);
void addRechargeSteps(std::vector<TourStep>& steps);
void addDrawSteps(std::vector<TourStep>& steps);
void addHeroSteps(std::vector<TourStep>& steps);
void addHeroLotterySteps(std::vector<TourStep>& steps);
void addObserveSteps(std::vector<TourStep>& steps);
void addFriendSteps(std::vector<TourStep>& steps);
void addOpenServerSteps(std::vector<TourStep>& steps);
void addWelfareSteps(std::vector<TourStep>& steps);
void addSoloCopySteps(std::vector<TourStep>& steps);
void addGuildSteps(std::vector<TourStep>& steps);
void addRankingSteps(std::vector<TourStep>& steps);
void addArenaSteps(std::vector<TourStep>& steps);

// Every feature's steps, in the order a player meets them.
inline void addInGameSteps(std::vector<TourStep>& steps)
{
    addRechargeSteps(steps);
    addHudSteps(steps);
    addWorldSteps(steps);
    addTaskSteps(steps);
    addItemSteps(steps);
    addRoleSteps(steps);
    addSkillSteps(steps);
    addTitleWingSteps(steps);
    addGemSteps(steps);
    addActivitySteps(steps);
    addShopSteps(steps);
    addChatSteps(steps);
    addObserveSteps(steps);
    addForgingSteps(steps);
    addDrawSteps(steps);
    addHeroSteps(steps);
    addHeroLotterySteps(steps);
    addFriendSteps(steps);
    addOpenServerSteps(steps);
    addWelfareSteps(steps);
    addSoloCopySteps(steps);
    addGuildSteps(steps);
    addRankingSteps(steps);
    addArenaSteps(steps);
}

} // namespace tour
