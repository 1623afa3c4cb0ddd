/*
 * Draws one skill slot as stacked children: the icon at the bottom, the cooldown cover over it and
 * the switch mark on top. The cover and mark are made once in init and then shown or hidden
 * through bare pointers, while the icon is replaced and found again by its tag. Callers must run
 * init, through create, before the other methods, since these use the pointers unchecked.
 */
#include "src/app/views/roleSkill/SkillButton.h"

#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Action.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Sprite.h"
#include "src/app/ModuleRegistry.h"

using engine::Node;
using engine::RefPtr;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleSkill/SkillButton", [] {});
constexpr int kIconZ = 1, kCoverZ = 2, kMarkZ = 3;
constexpr int kCoverOpacity = 128;
} // namespace

std::string skillIconPath(int magicID, bool shortcut)
{
    return "image/ui/SkillIcon/" + std::to_string(magicID) + (shortcut ? "_.png" : ".png");
}

RefPtr<SkillButton> SkillButton::create()
{
    return engine::createNode<SkillButton>();
}

bool SkillButton::init()
{
    if (!Layer::init()) return false;
    setContentSize({0, 0});
    auto coverSprite = engine::ui::Sprite::createWithSpriteFrameName(kCoverFrame);
    auto cover = engine::ui::ProgressTimer::create(coverSprite.get());
    cover->setType(engine::ui::ProgressTimer::Type::Radial);
    cover->setReverseDirection(true);
    cover->setOpacity(kCoverOpacity);
    cover->setPercentage(0);
    cover->setVisible(false);
    addChild(cover.get(), kCoverZ);
    cover_ = cover.get();
    auto mark = engine::ui::Sprite::createWithSpriteFrameName(kSwitchFrame);
    mark->setVisible(false);
    addChild(mark.get(), kMarkZ);
    mark_ = mark.get();
    return true;
}

Node* SkillButton::getIcon() const
{
    return getChildByTag(IconFlag);
}

void SkillButton::createButtonIcon(int magicID)
{
    // The old icon goes first, so a picture that fails to load leaves the slot without an icon,
    // not with the previous skill's.
    if (Node* old = getIcon()) old->removeFromParent();
    auto icon = engine::ui::Sprite::create(skillIconPath(magicID, true));
    if (!icon) return;
    icon->setTag(IconFlag);
    addChild(icon.get(), kIconZ);
}

void SkillButton::SkillStatus(bool isOpen)
{
    mark_->setVisible(isOpen);
}

void SkillButton::PlayCDAction(float seconds, float from, float to)
{
    // An earlier sweep is stopped first, or two actions would set the percentage at once. For a
    // cooldown of 8 seconds with 6 left, a caller can pass 6, 75 and 0.
    cover_->stopAllActions();
    cover_->setVisible(true);
    cover_->setPercentage(from);
    cover_->runAction(engine::ProgressFromTo::create(seconds, from, to).get());
}

void SkillButton::clearSkillCDAction()
{
    cover_->stopAllActions();
    cover_->setPercentage(0);
}

void SkillButton::clear()
{
    if (Node* icon = getIcon()) icon->removeFromParent();
    mark_->setVisible(false);
    clearSkillCDAction();
    // Needed on its own, because clearSkillCDAction empties the cover but leaves it visible.
    cover_->setVisible(false);
}

void SkillButton::runActionWhenSetSkill()
{
    RefPtr<Node> node = engine::LayoutLoader::createNode(kSetSkillLayout);
    RefPtr<engine::Timeline> timeline = engine::LayoutLoader::createTimeline(kSetSkillLayout);
    if (!node) return;
    node->setName("setSkillAnimation");
    addChild(node.get(), kCoverZ);
    // Without this animation no last-frame event would come to remove the node, so it is taken
    // away at once.
    if (!timeline || !timeline->hasAnimation("animation0")) {
        node->removeFromParent();
        return;
    }
    Node* self = node.get(); // the node owns the timeline that calls back
    timeline->setFrameEventCallFunc([self](const std::string& event, int) {
        if (event != "lastFrameEvent") return;
        // Removing the node can release it together with the timeline whose callback is running;
        // this reference delays that until the callback ends.
        RefPtr<Node> keep(self);
        self->removeFromParent();
    });
    node->runAction(timeline.get());
    timeline->play("animation0", false);
}
