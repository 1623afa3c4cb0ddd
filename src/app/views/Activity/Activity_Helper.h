#pragma once
// The treasure-hunt tips of the task tracker's tips tab. The treasure-hunt activity is
// not built yet, so the panel shows its frame and heading only.
#include "engine/scene/Scene.h"

class Activity_Helper : public engine::Layer {
public:
    static constexpr const char* kLayout = "Activity/Activity_Helper.csb";

    static engine::RefPtr<Activity_Helper> create();
    bool init() override;

    void onEnter() override;
    std::string typeName() const override { return "Activity_Helper"; }

private:
    engine::RefPtr<engine::Node> layout_;
};
