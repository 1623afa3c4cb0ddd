#pragma once
// The cooperative challenge pop-up. Until the activities are built it is an empty panel
// that remembers where it opened from.
#include "engine/scene/Scene.h"

class LimitTaskView : public engine::Layer {
public:
    static engine::RefPtr<LimitTaskView> create(float x, float y);
    bool init() override { return Layer::init(); }
    // Slides open again from that point.
    void runOpenAction(float x, float y) { from_ = {x, y}; }
    engine::Vec2 getOpenedFrom() const { return from_; }
    std::string typeName() const override { return "LimitTaskView"; }

private:
    engine::Vec2 from_;
};
