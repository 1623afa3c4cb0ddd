#pragma once
// The activity centre (activities subsystem), opened on a module's page when one is given.
#include "engine/scene/Scene.h"

#include <optional>

class ActivityInfoView : public engine::Layer {
public:
    static engine::RefPtr<ActivityInfoView> create(std::optional<int> moduleID = std::nullopt);
    bool init() override { return init(std::nullopt); }
    bool init(std::optional<int> moduleID);
    std::optional<int> getModuleID() const { return moduleID_; }
    std::string typeName() const override { return "ActivityInfoView"; }

private:
    std::optional<int> moduleID_;
};
