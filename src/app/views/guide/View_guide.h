#pragma once
// The guide overlay node of the in-game UI root. While it is in the scene it is the one
// guide view of the game, linked to the guide model. The guide subsystem grows the
// overlay and the step machine; until then no forced guide ever shows.
#include "engine/scene/Node.h"

#include <string>
#include <vector>

class View_Guide : public engine::Node {
public:
    static engine::RefPtr<View_Guide> create();
    // True while a guide view exists and shows a forced guide's panel.
    static bool isGuide();
    // Marks a widget as the target of a guide step.
    static void registerGuideWidget_click(engine::Node* widget, const std::string& guideName,
                                          const std::string& widgetName);
    // The guide view in the scene, or none.
    static View_Guide* getInstance() { return instance_; }

    // The step machine sets this while a forced guide's panel is up.
    void setForcedGuideShown(bool shown) { forcedGuideShown_ = shown; }

    struct GuideWidget {
        engine::RefPtr<engine::Node> widget;
        std::string guideName, widgetName;
    };
    const std::vector<GuideWidget>& guideWidgets() const { return guideWidgets_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "View_Guide"; }

private:
    bool forcedGuideShown_ = false;
    std::vector<GuideWidget> guideWidgets_;
    static View_Guide* instance_;
};
