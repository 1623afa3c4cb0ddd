/*
 * Plays a flip-book on a sprite: Animation holds the frames and timing, and Animate, an interval
 * action, turns its progress into the frame to set. startWithTarget remembers the sprite's frame,
 * update swaps frames as progress grows, and stop may put the remembered one back. On a target
 * that is not a Sprite the action changes no picture.
 */
#include "engine/ui/Animate.h"

#include "engine/base/Log.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

RefPtr<Animation> Animation::createWithSpriteFrames(const std::vector<RefPtr<SpriteFrame>>& frames,
                                                    float delayPerFrame, unsigned loops)
{
    auto a = makeRef<Animation>();
    for (auto& f : frames)
        if (f) a->frames_.push_back(f);
    // A negative delay becomes 0 and 0 loops become 1; null frames were dropped above.
    a->delay_ = std::max(0.f, delayPerFrame);
    a->loops_ = std::max(1u, loops);
    return a;
}

RefPtr<Animation> Animation::createWithSpriteFrameNames(const std::vector<std::string>& names,
                                                        float delayPerFrame, unsigned loops)
{
    std::vector<RefPtr<SpriteFrame>> frames;
    for (auto& n : names) {
        if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(n))
            frames.emplace_back(f);
        else
            logWarn("animation: no sprite frame ", n);
    }
    return createWithSpriteFrames(frames, delayPerFrame, loops);
}

float Animation::getDuration() const
{
    return delay_ * static_cast<float>(frames_.size() * loops_);
}

RefPtr<Animate> Animate::create(Animation* animation)
{
    return makeRef<Animate>(animation);
}

// The duration is worked out here once, so an animation changed afterwards needs a new Animate to
// get a matching length.
Animate::Animate(Animation* animation)
    : ActionInterval(animation ? animation->getDuration() : 0), animation_(animation)
{}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    // Taken before update(0) below replaces it.
    original_ = sprite ? sprite->getSpriteFrame() : nullptr;
    current_ = -1;
    // The first frame shows at once; repeats stop and restart their inner action at each
    // loop, and the restored frame must not show in between.
    update(0);
}

void Animate::update(float t)
{
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !animation_ || animation_->getFrames().empty()) return;
    const auto& frames = animation_->getFrames();
    const size_t total = frames.size() * animation_->getLoops();
    // Frame k shows from k*delay until the next one; the end shows the last frame.
    const size_t step =
        std::min(total - 1, static_cast<size_t>(std::floor(t * static_cast<float>(total) + 1e-4f)));
    // With 4 frames and 2 loops, progress 0.625 gives step 5 and so frame 1; progress 1 gives 8,
    // capped to 7, so frame 3. The small margin keeps rounding from holding a frame back.
    const int index = static_cast<int>(step % frames.size());
    if (index == current_) return;
    current_ = index;
    sprite->setSpriteFrame(frames[index].get());
}

void Animate::stop()
{
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && animation_ && animation_->getRestoreOriginalFrame() && original_)
        sprite->setSpriteFrame(original_.get());
    ActionInterval::stop();
}

} // namespace engine::ui
