#pragma once
// A one-shot pop-up that marks a rise of the player's combat score: the new score with
// the rise beside it over an animation, after which the pop-up removes itself.
#include "engine/scene/Scene.h"

class CombatScoreIncreaseView : public engine::Layer {
public:
    static engine::RefPtr<CombatScoreIncreaseView> create(long long currentCombatScore,
                                                          long long combatScoreVariance);
    bool init() override { return Layer::init(); }
    bool init(long long currentCombatScore, long long combatScoreVariance);

    void onEnter() override;
    std::string typeName() const override { return "CombatScoreIncreaseView"; }

private:
    long long currentCombatScore_ = 0;
    long long combatScoreVariance_ = 0;
    bool built_ = false;
};
