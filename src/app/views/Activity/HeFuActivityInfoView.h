#pragma once
// The server-merge activities panel. Until the activities are built it is an empty panel
// that keeps the list it was opened with and closes when the server closes its panel.
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

class HeFuActivityInfoView : public engine::Layer {
public:
    static engine::RefPtr<HeFuActivityInfoView> create(const nlohmann::json& activities);
    bool init() override;
    const nlohmann::json& getActivities() const { return activities_; }
    std::string typeName() const override { return "HeFuActivityInfoView"; }

private:
    nlohmann::json activities_;
};
