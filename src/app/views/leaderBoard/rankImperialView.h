#pragma once
// The spending ranking. Until the rankings are built it is an empty panel, opened
// by the in-game screen's ranking button.
#include "engine/scene/Scene.h"

class rankImperialView : public engine::Layer {
public:
    static engine::RefPtr<rankImperialView> create();
    bool init() override;
    std::string typeName() const override { return "rankImperialView"; }
};
