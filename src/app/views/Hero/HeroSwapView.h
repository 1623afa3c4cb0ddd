#pragma once
// The hero swap widget of the in-game screen. Until heroes are built it holds nothing.
#include "engine/scene/Scene.h"

class HeroSwapView : public engine::Node {
public:
    static engine::RefPtr<HeroSwapView> create();
    bool init() override;
    std::string typeName() const override { return "HeroSwapView"; }
};
