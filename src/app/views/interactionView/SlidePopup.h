#pragma once
// The event pop-ups' way in and out: their layout hangs by its middle at a point off the
// screen, slides to the screen's centre in 0.3 s while its child "node" plays "open",
// and slides back while it plays "close", until the frame event "lastFrame".
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"

#include <functional>

class SlidePopup {
public:
    static constexpr float kSlideSeconds = 0.3f;

    // Loads the layout into the owner, at its origin; false when it is missing.
    bool load(engine::Node* owner, const char* layout);
    engine::Node* root() const { return root_.get(); }

    // Puts the layout at the point, then slides it to the centre playing "open".
    void slideIn(engine::Vec2 from);
    // Slides it by `by` playing "close"; `atLastFrame` runs at the closing's last frame.
    void slideOut(engine::Vec2 by, std::function<void()> atLastFrame);

private:
    void play(const char* clip);

    engine::RefPtr<engine::Node> root_;
    engine::RefPtr<engine::Timeline> timeline_;
    std::function<void()> atLastFrame_;
};
