#pragma once
// Short messages rising over the upper part of the screen: text tips and gained-item
// tips. Tips wait in a queue of at most 10 (the newest kept) and appear one every
// 0.5 seconds, so that a burst stays readable.
#include "engine/scene/Scene.h"

#include <deque>
#include <string>
#include <variant>

class TipsView : public engine::Layer {
public:
    static constexpr size_t kMaxWaiting = 10;
    static constexpr float kInterval = 0.5f;
    static constexpr float kRiseTime = 1.2f;
    static constexpr float kRise = 100;
    // A text tip is one line: longer texts are cut to this many characters as they arrive.
    static constexpr size_t kMaxChars = 48;

    struct ItemTip {
        int id = 0; // picture id
        long long num = 0;
        int iq = 0; // quality, 0 based
        std::string name;
    };
    using Tip = std::variant<std::string, ItemTip>;

    static engine::RefPtr<TipsView> create();

    // An empty text queues nothing.
    void goneWordTipsView(const std::string& text);
    void getItemTipsView(int pictureID, long long count, int quality, const std::string& name);

    // Waiting tips, oldest first.
    const std::deque<Tip>& getQueue() const { return tipsTb_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    std::string typeName() const override { return "TipsView"; }

private:
    void append(Tip tip);
    void tipsText();
    void showText(const std::string& text);
    void showItem(const ItemTip& tip);

    std::deque<Tip> tipsTb_;
    float delayTime1_ = 0;
    bool droppedOnce_ = false; // the first drop is logged
};
