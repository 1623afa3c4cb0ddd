#pragma once
// The random boss prompt: announces a boss that invaded and lets the player enter its
// copy now or later. It slides down from one screen above the boss button; closing or
// "later" slides it back and removes it.
#include "engine/scene/Scene.h"
#include "src/app/views/interactionView/SlidePopup.h"

class RandomBossView : public engine::Layer {
public:
    static constexpr const char* kLayout = "interaction/randomBoss";

    static engine::RefPtr<RandomBossView> create(float x, float y);
    bool init() override;

    // The boss button's position it was made at.
    engine::Vec2 getOpenedFrom() const { return from_; }
    // One screen above that, where it slides from and back to.
    engine::Vec2 getStartPoint() const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "RandomBossView"; }

private:
    void close(const char* sound);

    engine::Vec2 from_;
    SlidePopup popup_;
    bool built_ = false;
    bool closing_ = false;
};
