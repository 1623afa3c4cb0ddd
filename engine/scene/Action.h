/*
 * Declares the actions that animate nodes, the containers that combine them and the manager that
 * runs them. Action sets the contract of start, step, isDone and stop; ActionInstant and
 * ActionInterval implement the stepping, leaving subclasses a single execute or update to fill in.
 * Containers and eases own their inner actions and pass start and stop down to them. An action
 * object holds the state of one run, so running the same effect on two nodes at once takes a
 * clone.
 */
#pragma once
// Actions change a node over time. Each step consumes frame time and returns
// what it did not use, so that sequences hand the rest of a frame to the next
// action and end exactly on time under a fixed time step.
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Overrides call the base version first and reset all progress, because Repeat and
    // RepeatForever start the same object again and again.
    virtual void startWithTarget(Node* target);
    // Advances by dt; returns the unused part of dt once the action is done.
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Leaves the node as it is, neither finishing nor undoing the change. Containers take a null
    // target to mean that there is nothing left to stop.
    virtual void stop() { target_ = nullptr; }
    // Instant actions and RepeatForever keep this 0.
    virtual float getDuration() const { return 0; }
    // Copies the settings but not the progress. The clones here are built through create, so the
    // tag is not carried over and the target is null.
    virtual RefPtr<Action> clone() const = 0;
    // Seconds until a step may next change the target; 0 when any step may, negative
    // for never (until something else starts it again).
    virtual double timeUntilChange() const { return 0; }
    // True when every change a step makes goes through the node's setters, which mark
    // what they change for drawing; otherwise each step of a shown node draws a frame.
    virtual bool changesThroughSetters() const { return false; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    Node* target_ = nullptr; // the action manager keeps the target alive
    int tag_ = kInvalidTag;
};

// An action that takes no time.
class ActionInstant : public Action {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    // Stays true after stop, until the next start clears it.
    bool isDone() const override { return done_; }

protected:
    // Called once per start, from step. target_ can be null by then if the action was stopped
    // first.
    virtual void execute() = 0;

private:
    bool done_ = false;
};

// An action over a duration; subclasses implement update(t) with t in [0, 1].
class ActionInterval : public Action {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    // started_ keeps an action of zero length from counting as done before it was ever started.
    bool isDone() const override { return elapsed_ >= duration_ && started_; }
    float getDuration() const override { return static_cast<float>(duration_); }
    // Must work from t and the values saved at the start, not from elapsed_, because an ease calls
    // it directly without stepping the action.
    virtual void update(float t) = 0;

protected:
    // Negative durations become 0.
    explicit ActionInterval(float duration) : duration_(duration < 0 ? 0 : duration) {}
    double duration_;
    // Kept in double, as is duration_, so that adding up many small float steps loses little
    // precision.
    double elapsed_ = 0;
    bool started_ = false;
};

// Runs its children one after another, with at most one of them started at a time.
class Sequence : public Action {
public:
    static RefPtr<Sequence> create(std::vector<RefPtr<Action>> actions);
    // Takes actions as separate arguments. A vector still goes to the overload above, since a
    // plain function wins over a template that matches equally well.
    template <class... A> static RefPtr<Sequence> create(A... actions)
    {
        return create(std::vector<RefPtr<Action>>{RefPtr<Action>(actions)...});
    }
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    // Holds from the outset for an empty sequence, which then hands its whole dt on.
    bool isDone() const override { return index_ >= actions_.size(); }
    void stop() override;
    float getDuration() const override;
    RefPtr<Action> clone() const override;

private:
    std::vector<RefPtr<Action>> actions_;
    // The child now running; equal to the number of children once all have finished.
    size_t index_ = 0;
};

// Runs its children at the same time and lasts as long as the longest of them.
class Spawn : public Action {
public:
    static RefPtr<Spawn> create(std::vector<RefPtr<Action>> actions);
    template <class... A> static RefPtr<Spawn> create(A... actions)
    {
        return create(std::vector<RefPtr<Action>>{RefPtr<Action>(actions)...});
    }
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override;
    void stop() override;
    float getDuration() const override;
    RefPtr<Action> clone() const override;

private:
    std::vector<RefPtr<Action>> actions_;
};

// Runs the inner action `times` times in a row.
class Repeat : public Action {
public:
    static RefPtr<Repeat> create(Action* inner, unsigned times);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    // count_ rises only when a round is complete, so this turns true at the end of the last round.
    bool isDone() const override { return count_ >= times_; }
    void stop() override;
    float getDuration() const override { return inner_->getDuration() * static_cast<float>(times_); }
    RefPtr<Action> clone() const override;

private:
    RefPtr<Action> inner_;
    // count_ is the number of finished rounds in the current run.
    unsigned times_ = 1, count_ = 0;
};

// Ends only when it is stopped from outside or by code its inner action runs. In a sequence, the
// children after it are not reached.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(Action* inner);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    RefPtr<Action> clone() const override;

private:
    RefPtr<Action> inner_;
};

class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float d);
    // Nothing to change on the node; ActionInterval::step does all the waiting.
    void update(float) override {}
    RefPtr<Action> clone() const override { return create(getDuration()); }
    explicit DelayTime(float d) : ActionInterval(d) {}
};

class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    // Copies the function object, so state captured by value is separate in each clone while
    // captured pointers and references are shared.
    RefPtr<Action> clone() const override { return create(fn_); }
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}

protected:
    void execute() override;

private:
    std::function<void()> fn_;
};

class Show : public ActionInstant {
public:
    static RefPtr<Show> create() { return makeRef<Show>(); }
    RefPtr<Action> clone() const override { return create(); }

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create() { return makeRef<Hide>(); }
    RefPtr<Action> clone() const override { return create(); }

protected:
    void execute() override;
};

// Once the removal has stopped the enclosing sequence, the children after this one do not run.
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create() { return makeRef<RemoveSelf>(); }
    RefPtr<Action> clone() const override { return create(); }

protected:
    void execute() override;
};

// Sets positions computed from its own start and end, so it overwrites other movement of the node
// at each step.
class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float d, const Vec2& to);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(getDuration(), to_); }
    MoveTo(float d, const Vec2& to) : ActionInterval(d), to_(to) {}

protected:
    Vec2 to_, from_;
};

// Adds small shifts instead of setting a position, so two of them on one node add up.
class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float d, const Vec2& by);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(getDuration(), by_); }
    MoveBy(float d, const Vec2& by) : ActionInterval(d), by_(by) {}

private:
    Vec2 by_, from_;
    // The part of by_ already added to the node in this run.
    Vec2 applied_;
};

class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float d, uint8_t opacity);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(getDuration(), to_); }
    FadeTo(float d, uint8_t to) : ActionInterval(d), to_(to) {}

protected:
    // from_ is overwritten with the node's own opacity at each start.
    uint8_t to_, from_ = 255;
};

// Only a factory for a FadeTo. It fades from the opacity the node has at the start, so a node
// already at 255 shows no change.
struct FadeIn {
    static RefPtr<FadeTo> create(float d) { return FadeTo::create(d, 255); }
};
struct FadeOut {
    static RefPtr<FadeTo> create(float d) { return FadeTo::create(d, 0); }
};

// Turns to an absolute angle in degrees by the shorter way, at most half a turn.
class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float d, float degrees);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(getDuration(), to_); }
    RotateTo(float d, float to) : ActionInterval(d), to_(to) {}

private:
    // delta_ is the signed turn from from_, between -180 and 180 once started.
    float to_, from_ = 0, delta_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float d, float degrees);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(getDuration(), by_); }
    RotateBy(float d, float by) : ActionInterval(d), by_(by) {}

private:
    float by_, from_ = 0;
};

// Ends at the given scale whatever the node's scale was; ScaleBy multiplies the starting scale
// instead.
class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float d, float s) { return create(d, s, s); }
    static RefPtr<ScaleTo> create(float d, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(getDuration(), toX_, toY_); }
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), toX_(sx), toY_(sy) {}

private:
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

// The arguments are factors: 1 keeps the size and 0.5 halves it, relative to the scale at the
// start.
class ScaleBy : public ActionInterval {
public:
    static RefPtr<ScaleBy> create(float d, float s) { return create(d, s, s); }
    static RefPtr<ScaleBy> create(float d, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(getDuration(), byX_, byY_); }
    ScaleBy(float d, float sx, float sy) : ActionInterval(d), byX_(sx), byY_(sy) {}

private:
    float byX_, byY_, fromX_ = 1, fromY_ = 1;
};

// Moves the red, green and blue channels separately, each rounded to a whole byte.
class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float d, const Color3B& to);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(getDuration(), to_); }
    TintTo(float d, const Color3B& to) : ActionInterval(d), to_(to) {}

private:
    Color3B to_, from_;
};

// Anything whose fill can be driven in percent (progress timers).
class PercentTarget {
public:
    virtual ~PercentTarget() = default;
    // ProgressTo reads this once per start, as the value to set out from.
    virtual float getPercentage() const = 0;
    // Receives interpolated values as they are; the progress actions do not clamp them to a range.
    virtual void setPercentage(float p) = 0;
};

// Both ends are fixed at creation, so nothing is read from the node and the plain interval start
// is enough.
class ProgressFromTo : public ActionInterval {
public:
    static RefPtr<ProgressFromTo> create(float d, float from, float to);
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(getDuration(), from_, to_); }
    ProgressFromTo(float d, float from, float to) : ActionInterval(d), from_(from), to_(to) {}

protected:
    float from_, to_;
};

// Sets out from the percentage the node shows when the action starts.
class ProgressTo : public ActionInterval {
public:
    static RefPtr<ProgressTo> create(float d, float to);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(getDuration(), to_); }
    ProgressTo(float d, float to) : ActionInterval(d), to_(to) {}

private:
    float to_, from_ = 0;
};

// Eases wrap an interval action and remap its time.
class EaseAction : public ActionInterval {
public:
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;

protected:
    EaseAction(ActionInterval* inner, std::function<float(float)> curve);
    // Must be an interval action, because the ease drives it through update, which other actions
    // do not have.
    RefPtr<ActionInterval> inner_;
    // Maps time to progress. It should take 0 to 0 and 1 to 1, or the inner action would not begin
    // and end at its own values.
    std::function<float(float)> curve_;
};

// Starts slowly for rates above 1: with rate 2, half of the time gives a quarter of the way.
class EaseIn : public EaseAction {
public:
    static RefPtr<EaseIn> create(ActionInterval* inner, float rate);
    RefPtr<Action> clone() const override;
    EaseIn(ActionInterval* inner, float rate);

private:
    // The curve holds its own copy of the rate; this one is there for clone.
    float rate_;
};

// Starts fast and slows down for rates above 1: with rate 2, a quarter of the time gives half of
// the way.
class EaseOut : public EaseAction {
public:
    static RefPtr<EaseOut> create(ActionInterval* inner, float rate);
    RefPtr<Action> clone() const override;
    EaseOut(ActionInterval* inner, float rate);

private:
    float rate_;
};

// Slow at both ends for rates above 1, passing the midpoint at half time.
class EaseInOut : public EaseAction {
public:
    static RefPtr<EaseInOut> create(ActionInterval* inner, float rate);
    RefPtr<Action> clone() const override;
    EaseInOut(ActionInterval* inner, float rate);

private:
    float rate_;
};

// Runs actions on their targets. Targets are retained while they have actions;
// actions of targets that are off stage wait.
class ActionManager {
public:
    // Does nothing if either argument is null.
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    // The pointer is borrowed: it gives the caller no share in keeping the action alive. Null if
    // no live action matches.
    Action* getActionByTag(int tag, const Node* target) const;
    // Includes actions that are waiting because their node is off stage.
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // During an update this still counts entries that are dead but not yet erased.
    size_t size() const { return entries_.size(); }
    // Seconds until an action of a node on stage may change it; negative for never.
    double timeUntilChange() const;
    // Actions of shown nodes that stepped in the last update.
    size_t steppedLastUpdate() const { return stepped_; }
    void update(float dt);
    void clear();

private:
    struct Entry {
        RefPtr<Node> target;
        RefPtr<Action> action;
        // Set once the action has finished or been removed; lookups and steps skip the entry from
        // then on.
        bool dead = false;
    };
    std::vector<Entry> entries_;
    // True while update walks the entries; removals then only mark them dead.
    bool iterating_ = false;
    // Counts only actions whose changesThroughSetters is false, as the others report their changes
    // through the node.
    size_t stepped_ = 0;
};

} // namespace engine
