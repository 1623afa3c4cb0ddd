#pragma once
// A menu that pops out under a button and shows that button's group of entry buttons
// (its child "buttonGroups") in one row on a background. While the menu is open the
// group lives inside the menu; whenever the menu leaves the stage the group goes back,
// hidden, to the button. A tap outside or on an entry closes the menu; an entry's own
// action still runs.
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"

class FloatMenuPanel : public engine::Node {
public:
    enum class State { Closed, Opening, Open, Closing };

    static constexpr float kMargin = 42;
    static constexpr float kGap = 16;
    static constexpr float kBackgroundExtra = 18;

    // Adds a menu for the button to the button's grandparent at the button's bottom
    // centre; none without the button or its grandparent.
    static FloatMenuPanel* showFloatMenuPanel(engine::Node* targetButton);
    static engine::RefPtr<FloatMenuPanel> create(engine::Node* targetButton);
    bool init() override { return true; }
    bool init(engine::Node* targetButton);

    State getState() const { return state_; }
    void close();

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "FloatMenuPanel"; }

private:
    void build();
    void opened();
    engine::Node* group() const;

    engine::RefPtr<engine::Node> target_;
    engine::RefPtr<engine::Node> group_;
    engine::RefPtr<engine::Timeline> timeline_;
    engine::Node* layout_ = nullptr;
    State state_ = State::Closed;
};
