/*
 * Builds a short animated pop-up from two numbers stored at init. The first onEnter loads the
 * layout, starts its animations and writes the numbers into the labels; the last frame of the main
 * timeline removes the pop-up.
 */
#include "src/app/views/CombatScoreIncreaseView.h"

#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "src/app/ModuleRegistry.h"

using engine::Node;
using engine::RefPtr;

namespace {
constexpr const char* kLayout = "csb/CombatScoreIncrease.csb";

const ModuleRegistry::Registrar kModule("app/views/CombatScoreIncreaseView", [] {});
} // namespace

RefPtr<CombatScoreIncreaseView> CombatScoreIncreaseView::create(long long currentCombatScore,
                                                                long long combatScoreVariance)
{
    return engine::createNode<CombatScoreIncreaseView>(currentCombatScore, combatScoreVariance);
}

bool CombatScoreIncreaseView::init(long long currentCombatScore, long long combatScoreVariance)
{
    if (!Layer::init()) return false;
    currentCombatScore_ = currentCombatScore;
    combatScoreVariance_ = combatScoreVariance;
    return true;
}

void CombatScoreIncreaseView::onEnter()
{
    Layer::onEnter();
    // Entering again must not add a second layout. The flag is set before loading, so a failed
    // load is not repeated either.
    if (built_) return;
    built_ = true;
    auto layout = engine::LayoutLoader::createNode(kLayout);
    if (!layout) {
        removeFromParent(); // nothing to show; the pop-up holds nothing that must wait
        return;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    layout->setAnchorPoint({0.5f, 0.5f});
    layout->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(layout.get());

    if (auto timeline = engine::LayoutLoader::createTimeline(kLayout)) {
        layout->runAction(timeline.get());
        // Set before play, so the removal is in place when the animation starts.
        timeline->setLastFrameCallFunc([this] { removeFromParent(); });
        timeline->play("animation0", false);
    }
    if (engine::Timeline* glow = engine::getTimeline(engine::childOf(layout.get(), "ProjectNode_1")))
        glow->play("animation0", false);

    auto* score = engine::seekChild<engine::ui::TextAtlas>(layout.get(), "AtlasLabel_CombatScore");
    auto* rise = engine::seekChild<engine::ui::TextAtlas>(layout.get(), "AtlasLabel_CombatScoreVariance");
    // The stored score is the one before the rise: 1200 with a rise of 50 shows "1250" and "/50".
    if (score) score->setString(std::to_string(currentCombatScore_ + combatScoreVariance_));
    if (rise) {
        rise->setString("/" + std::to_string(combatScoreVariance_));
        // The score's width depends on its digits, so its text must be set first. A score at x 100
        // that is 80 wide puts the rise at 180.
        if (score) rise->setPositionX(score->getPositionX() + score->getContentSize().width);
    }
}
