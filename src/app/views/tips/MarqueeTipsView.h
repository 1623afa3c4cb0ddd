#pragma once
// A strip on which server announcements scroll from right to left. Announcements
// that arrive while others scroll follow them in line, at least 100 pixels apart;
// the strip shows only while something is on it. At most kMaxMessages wait or scroll,
// the oldest leaving early for a new one, and each text is cut to kMaxChars.
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

class MarqueeTipsView : public engine::Layer {
public:
    static constexpr float kSpeed = 60;
    static constexpr float kGap = 100;
    static constexpr float kPause = 0.2f;
    static constexpr float kFontSize = 20;
    static constexpr std::size_t kMaxMessages = 16;
    static constexpr std::size_t kMaxChars = 160;

    static engine::RefPtr<MarqueeTipsView> create();
    bool init() override;

    void showMarqueeTipsView(const std::string& text, bool isRichText, int colorID);

    // The strip ("Panel_1" of the layout); none when the layout is missing.
    engine::Node* getStrip() const { return strip_; }
    // Announcements in flight, oldest first.
    const std::vector<engine::Node*>& getMessages() const { return msgTable_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "MarqueeTipsView"; }

private:
    void finished(engine::Node* label);

    engine::Node* strip_ = nullptr;
    std::vector<engine::Node*> msgTable_; // children of the strip
    std::vector<float> widths_;           // labelWidth of each
    bool droppedOnce_ = false;            // the first early leave is logged
};
