/*
 * Builds progress bars from a picture, either fresh or in place of a sprite that a layout put on
 * screen.
 */
#include "src/app/views/common/SpriteBar.h"

#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Sprite.h"

// The midpoint at x 0 pins the left edge and the change rate lets only the width vary, so 25
// percent shows the left quarter of the picture at full height.
engine::RefPtr<engine::ui::ProgressTimer> createSpriteBar(engine::ui::Sprite* picture, const std::string& name)
{
    auto bar = engine::ui::ProgressTimer::create(picture);
    bar->setName(name);
    bar->setType(engine::ui::ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    return bar;
}

engine::ui::ProgressTimer* replaceSpriteByBar(engine::ui::Sprite* sprite, const std::string& name)
{
    if (!sprite || !sprite->getParent()) return nullptr;
    // A layout names a file picture by its path; the sprite keeps no frame for it.
    engine::RefPtr<engine::ui::Sprite> picture =
        sprite->getSpriteFrame() ? engine::ui::Sprite::createWithSpriteFrame(sprite->getSpriteFrame())
                                 : engine::ui::Sprite::create(sprite->getResourceName());
    auto bar = createSpriteBar(picture.get(), name);
    bar->setAnchorPoint(sprite->getAnchorPoint());
    bar->setPosition(sprite->getPosition());
    // Parent and depth are read before the removal, which may free the sprite. The parent then
    // owns the bar, and the returned pointer holds only as long as it does.
    engine::Node* parent = sprite->getParent();
    const int z = sprite->getLocalZOrder();
    sprite->removeFromParent();
    parent->addChild(bar.get(), z);
    return bar.get();
}
