#pragma once
// A whole number (0 to nine digits) whose digits roll upwards, one column after
// another from the right, whenever it grows. The text is always nine digits; the
// leading zeros are transparent and the number stands left-aligned at the origin.
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

#include <deque>
#include <string>

namespace engine::ui {
class Label;
}

class ScrollNumLabel : public engine::Layer {
public:
    static constexpr int kColumns = 9;
    static constexpr float kColumnDelay = 0.03f;
    static constexpr float kRollTime = 0.1f;
    static constexpr float kRollOffset = -5;
    enum class RequestState { wait = 0, doing = 1 };

    struct Request {
        long long target = 0;
        RequestState state = RequestState::wait;
    };

    static engine::RefPtr<ScrollNumLabel> create(long long number, const std::string& fontFile,
                                                 float fontSize, const engine::Color4B& colour,
                                                 bool outline = false,
                                                 const engine::Color4B& outlineColour = {0, 0, 0, 255},
                                                 float outlineSize = 1);
    bool init() override { return Layer::init(); }
    bool init(long long number, const engine::TextStyle& style);

    // Queues a roll to n; ignored when below the last queued target (or the number shown).
    void increaseToNum(long long n);
    // Shows n at once and forgets every pending roll.
    void resetToNum(long long n);

    long long getNumber() const { return current_; }
    const std::deque<Request>& getRequests() const { return queue_; }
    // The text shown; none before the label entered the stage.
    engine::ui::Label* getShownText() const { return shown_; }
    // Left edge of the text for a number of `digits` digits.
    float columnOffset(int digits) const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "ScrollNumLabel"; }

private:
    engine::RefPtr<engine::ui::Label> makeText(long long n, bool transparent) const;
    void buildText(long long n);
    void tick();
    void rollTo(long long n);
    void rollFinished(long long n);
    void dropTexts();

    engine::TextStyle style_;
    float nineZerosWidth_ = 0;
    long long current_ = 0;
    std::deque<Request> queue_;
    engine::ui::Label* shown_ = nullptr;
    engine::ui::Label* incoming_ = nullptr;
};
