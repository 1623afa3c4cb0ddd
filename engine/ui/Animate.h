#pragma once
// Frame animation of a sprite: frames shown one after another, each for the delay,
// repeated `loops` times. When stopped (or done), the sprite gets back the frame it had
// before the animation when restoreOriginalFrame is set.
#include "engine/scene/Action.h"
#include "engine/ui/resources/SpriteFrame.h"

#include <vector>

namespace engine::ui {

class Animation : public Ref {
public:
    static RefPtr<Animation> createWithSpriteFrames(const std::vector<RefPtr<SpriteFrame>>& frames,
                                                    float delayPerFrame, unsigned loops = 1);
    // Frames by name; missing names are skipped with a log line.
    static RefPtr<Animation> createWithSpriteFrameNames(const std::vector<std::string>& names,
                                                        float delayPerFrame, unsigned loops = 1);
    void addSpriteFrame(SpriteFrame* frame) { frames_.emplace_back(frame); }
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float d) { delay_ = d; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned n) { loops_ = n; }
    void setRestoreOriginalFrame(bool on) { restore_ = on; }
    bool getRestoreOriginalFrame() const { return restore_; }
    float getDuration() const;

    Animation() = default;

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0.1f;
    unsigned loops_ = 1;
    bool restore_ = false;
};

class Animate : public ActionInterval {
public:
    static RefPtr<Animate> create(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    RefPtr<Action> clone() const override { return create(animation_.get()); }
    Animation* getAnimation() const { return animation_.get(); }
    // Index of the frame shown now, -1 before the start.
    int getCurrentFrameIndex() const { return current_; }

    explicit Animate(Animation* animation);

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    int current_ = -1;
};

} // namespace engine::ui
