#pragma once
// The random boss pop-up. Until the activities are built it is an empty panel
// that remembers where it opened from.
#include "engine/scene/Scene.h"

class RandomBossView : public engine::Layer {
public:
    static engine::RefPtr<RandomBossView> create(float x, float y);
    bool init() override { return Layer::init(); }


    engine::Vec2 getOpenedFrom() const { return from_; }
    std::string typeName() const override { return "RandomBossView"; }

private:
    engine::Vec2 from_;
};
