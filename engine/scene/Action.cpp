/*
 * Drives timed and instant changes of nodes, from the frame tick down to the node setters.
 * ActionManager::update steps each live action; containers pass the time on to their children, and
 * interval actions turn it into a fraction from 0 to 1 for update. An action is started, stepped
 * until it reports done, then stopped, and a cleared target_ is the sign that it is not running.
 * Code run by a step may remove or add actions, so callers look at target_ or at the entry's dead
 * flag again after the step returns.
 */
#include "engine/scene/Action.h"
#include "engine/base/Guard.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
// Absorbs rounding when many small steps add up to a hair less than the duration, which would
// otherwise cost one more frame.
constexpr double kEpsilon = 1e-6;
uint8_t lerpByte(uint8_t a, uint8_t b, float t)
{
    // The difference is taken in float so that it may be negative, and the result is rounded
    // rather than cut: from 255 to 0 at t = 0.5 is 127.5, which gives 128.
    return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
}
} // namespace

void Action::startWithTarget(Node* target) { target_ = target; }

void ActionInstant::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    done_ = false;
}

float ActionInstant::step(float dt)
{
    if (!done_) {
        // Set before execute, so that code run by the action already sees it as done and a nested
        // step cannot run it a second time.
        done_ = true;
        execute();
    }
    // No time is consumed; a sequence passes the whole of dt on to its next child.
    return dt;
}

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    elapsed_ = 0;
    started_ = true;
}

float ActionInterval::step(float dt)
{
    if (isDone()) return dt;
    const double remain = duration_ - elapsed_;
    // Last step: elapsed_ is set to exactly duration_, so isDone holds without a tolerance, and
    // update receives exactly 1, so the end value does not depend on the frame rate. With a
    // duration of 1, 0.9 elapsed and dt = 0.25, remain is 0.1 and 0.15 is handed back.
    if (dt + kEpsilon >= remain) {
        elapsed_ = duration_;
        update(1.f);
        // The tolerance can let dt be slightly less than remain; the clamp keeps the leftover from
        // going negative.
        return static_cast<float>(std::max(0.0, dt - remain));
    }
    elapsed_ += dt;
    update(static_cast<float>(elapsed_ / duration_));
    return 0.f;
}

// --- Sequence
RefPtr<Sequence> Sequence::create(std::vector<RefPtr<Action>> actions)
{
    auto s = makeRef<Sequence>();
    // Null entries are dropped here, so the other methods can use each child without a check.
    std::erase_if(actions, [](const RefPtr<Action>& a) { return !a; });
    s->actions_ = std::move(actions);
    return s;
}

void Sequence::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    index_ = 0;
    // Only the first child starts now. Each later one starts when its predecessor ends, so it
    // reads its start values from the node as that one left it.
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

float Sequence::step(float dt)
{
    // An instant action in the middle still runs in the same frame.
    while (index_ < actions_.size()) {
        // Holds a reference of its own, because the child's step may run code that releases the
        // sequence's last outside owner of it.
        RefPtr<Action> cur = actions_[index_];
        // dt shrinks from child to child. A delay of 0.5 followed by a callback, stepped by 0.6,
        // leaves 0.1 after the delay, runs the callback and returns 0.1.
        dt = cur->step(dt);
        if (!cur->isDone()) return 0.f;
        cur->stop();
        if (!target_) return dt; // the sequence was stopped from inside (RemoveSelf, CallFunc)
        if (++index_ < actions_.size()) actions_[index_]->startWithTarget(target_);
    }
    return dt;
}

void Sequence::stop()
{
    // Children before index_ were stopped when they finished and those after it have not been
    // started, so only the current one can need stopping.
    if (index_ < actions_.size() && actions_[index_]->getTarget()) actions_[index_]->stop();
    Action::stop();
}

float Sequence::getDuration() const
{
    float d = 0;
    for (auto& a : actions_) d += a->getDuration();
    return d;
}

RefPtr<Action> Sequence::clone() const
{
    std::vector<RefPtr<Action>> c;
    // Children are cloned too; sharing them would make both sequences write to the same progress
    // and target.
    for (auto& a : actions_) c.push_back(a->clone());
    return create(std::move(c));
}

// --- Spawn
RefPtr<Spawn> Spawn::create(std::vector<RefPtr<Action>> actions)
{
    auto s = makeRef<Spawn>();
    std::erase_if(actions, [](const RefPtr<Action>& a) { return !a; });
    s->actions_ = std::move(actions);
    return s;
}

void Spawn::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    for (auto& a : actions_) a->startWithTarget(target);
}

float Spawn::step(float dt)
{
    float left = dt;
    for (auto& a : actions_) {
        if (a->isDone()) continue;
        // Children run side by side, so each gets the full dt and the smallest remainder counts.
        // Lengths of 0.3 and 0.5 stepped by 0.6 leave 0.3 and 0.1, and the result is 0.1.
        left = std::min(left, a->step(dt));
        // A finished child is stopped at once and skipped in later steps while the longer ones go
        // on.
        if (a->isDone()) a->stop();
    }
    return isDone() ? left : 0.f;
}

bool Spawn::isDone() const
{
    // all_of is true for an empty list, so a spawn without children is done at once and gives back
    // the whole of dt.
    return std::all_of(actions_.begin(), actions_.end(), [](auto& a) { return a->isDone(); });
}

void Spawn::stop()
{
    for (auto& a : actions_)
        if (a->getTarget()) a->stop();
    Action::stop();
}

float Spawn::getDuration() const
{
    float d = 0;
    for (auto& a : actions_) d = std::max(d, a->getDuration());
    return d;
}

RefPtr<Action> Spawn::clone() const
{
    std::vector<RefPtr<Action>> c;
    for (auto& a : actions_) c.push_back(a->clone());
    return create(std::move(c));
}

// --- Repeat
RefPtr<Repeat> Repeat::create(Action* inner, unsigned times)
{
    auto r = makeRef<Repeat>();
    r->inner_ = inner;
    r->times_ = times;
    return r;
}

void Repeat::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    count_ = 0;
    // With times_ at 0 the inner action is not started, isDone is true from the outset and step
    // returns dt untouched.
    if (times_ > 0) inner_->startWithTarget(target);
}

float Repeat::step(float dt)
{
    while (count_ < times_) {
        // Several rounds can fit in one frame. Three rounds of 0.2 stepped by 0.5 leave 0.3, then
        // 0.1; the third round uses that 0.1 and stays unfinished, with count_ at 2.
        dt = inner_->step(dt);
        if (!inner_->isDone()) return 0.f;
        inner_->stop();
        // A step can stop this action from inside. Restarting the inner action then would tie it
        // to a null target.
        if (!target_) return dt;
        if (++count_ < times_) {
            inner_->startWithTarget(target_);
            // A zero-length inner action would loop forever inside one frame otherwise.
            if (inner_->getDuration() <= 0 && dt <= 0) continue;
        }
    }
    return dt;
}

void Repeat::stop()
{
    if (inner_->getTarget()) inner_->stop();
    Action::stop();
}

// The temporary from clone lives to the end of the full expression, by which time create has
// stored the pointer in its own RefPtr.
RefPtr<Action> Repeat::clone() const { return create(inner_->clone().get(), times_); }

// --- RepeatForever
RefPtr<RepeatForever> RepeatForever::create(Action* inner)
{
    auto r = makeRef<RepeatForever>();
    r->inner_ = inner;
    return r;
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

float RepeatForever::step(float dt)
{
    // Bounded so that a zero-length inner action cannot spin.
    for (int guard = 0; guard < 1000; ++guard) {
        // An inner action that uses no time returns dt unchanged, so dt would never reach 0 and
        // only the guard ends the loop.
        dt = inner_->step(dt);
        if (!inner_->isDone()) return 0.f;
        inner_->stop();
        if (!target_) return 0.f;
        // Restarted before the time check, so the inner action is ready for the next frame even
        // when this one is used up. Start values are read afresh, which lets a MoveBy travel
        // further each round.
        inner_->startWithTarget(target_);
        if (dt <= 0) break;
    }
    // This action is never done, so it never reports time left over; what remains when the guard
    // runs out is dropped.
    return 0.f;
}

void RepeatForever::stop()
{
    if (inner_->getTarget()) inner_->stop();
    Action::stop();
}

RefPtr<Action> RepeatForever::clone() const { return create(inner_->clone().get()); }

// --- simple actions
RefPtr<DelayTime> DelayTime::create(float d) { return makeRef<DelayTime>(d); }
RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) { return makeRef<CallFunc>(std::move(fn)); }
void CallFunc::execute()
{
    // An empty function makes this a step that does nothing but still counts as done.
    if (fn_) guarded("action callback", fn_);
}
void Show::execute()
{
    if (target_) target_->setVisible(true);
}
void Hide::execute()
{
    if (target_) target_->setVisible(false);
}
void RemoveSelf::execute()
{
    // Removal may stop the very action that is running and clear its target_; Sequence and Repeat
    // test for that after the step.
    if (target_) target_->removeFromParent(true);
}

RefPtr<MoveTo> MoveTo::create(float d, const Vec2& to) { return makeRef<MoveTo>(d, to); }
void MoveTo::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    // Read at the start and not at creation, so that a move inside a sequence sets out from where
    // the previous action left the node.
    from_ = t->getPosition();
}
void MoveTo::update(float t)
{
    if (target_) target_->setPosition(from_ + (to_ - from_) * t);
}

RefPtr<MoveBy> MoveBy::create(float d, const Vec2& by) { return makeRef<MoveBy>(d, by); }
void MoveBy::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    from_ = t->getPosition();
    // Reset on each start, so a repeated move covers the full distance again in every round.
    applied_ = {};
}
void MoveBy::update(float t)
{
    if (!target_) return;
    // Relative, so that it composes with other movement of the same node.
    Vec2 want = by_ * t;
    // Adds only the part not yet applied. With by_ = (100, 0), t = 0.25 adds 25 and t = 0.5 adds
    // another 25, on top of whatever else moved the node in between.
    target_->setPosition(target_->getPosition() + (want - applied_));
    applied_ = want;
}

RefPtr<FadeTo> FadeTo::create(float d, uint8_t opacity) { return makeRef<FadeTo>(d, opacity); }
void FadeTo::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    from_ = t->getOpacity();
}
void FadeTo::update(float t)
{
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

RefPtr<RotateTo> RotateTo::create(float d, float deg) { return makeRef<RotateTo>(d, deg); }
void RotateTo::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    // Whole turns are taken off first: a node at 730 degrees starts from 10.
    from_ = std::fmod(t->getRotation(), 360.f);
    delta_ = std::fmod(to_ - from_, 360.f);
    // The short way round.
    if (delta_ > 180) delta_ -= 360;
    // From 350 to 10 the raw difference is -340, which becomes 20, so the node turns forward and
    // ends at 370, the same direction as 10. A difference of exactly 180 either way is kept.
    if (delta_ < -180) delta_ += 360;
}
void RotateTo::update(float t)
{
    if (target_) target_->setRotation(from_ + delta_ * t);
}

RefPtr<RotateBy> RotateBy::create(float d, float deg) { return makeRef<RotateBy>(d, deg); }
void RotateBy::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    from_ = t->getRotation();
}
void RotateBy::update(float t)
{
    // Measured from the start angle without wrapping, so by_ may cover more than one full turn.
    if (target_) target_->setRotation(from_ + by_ * t);
}

RefPtr<ScaleTo> ScaleTo::create(float d, float sx, float sy) { return makeRef<ScaleTo>(d, sx, sy); }
void ScaleTo::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    fromX_ = t->getScaleX();
    fromY_ = t->getScaleY();
}
void ScaleTo::update(float t)
{
    if (target_) target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

RefPtr<ScaleBy> ScaleBy::create(float d, float sx, float sy) { return makeRef<ScaleBy>(d, sx, sy); }
void ScaleBy::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    fromX_ = t->getScaleX();
    fromY_ = t->getScaleY();
}
void ScaleBy::update(float t)
{
    // The factor itself grows evenly from 1 to byX_ or byY_. A start scale of 3 with a factor of 2
    // gives 4.5 at t = 0.5 and 6 at the end.
    if (target_)
        target_->setScale(fromX_ * (1 + (byX_ - 1) * t), fromY_ * (1 + (byY_ - 1) * t));
}

RefPtr<TintTo> TintTo::create(float d, const Color3B& to) { return makeRef<TintTo>(d, to); }
void TintTo::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    from_ = t->getColor();
}
void TintTo::update(float t)
{
    if (target_)
        target_->setColor({lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

RefPtr<ProgressFromTo> ProgressFromTo::create(float d, float from, float to)
{
    return makeRef<ProgressFromTo>(d, from, to);
}
void ProgressFromTo::update(float t)
{
    // The cast gives null both for a stopped action and for a node that is not a PercentTarget;
    // either way nothing happens.
    if (auto* p = dynamic_cast<PercentTarget*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}

RefPtr<ProgressTo> ProgressTo::create(float d, float to) { return makeRef<ProgressTo>(d, to); }
void ProgressTo::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    auto* p = dynamic_cast<PercentTarget*>(t);
    // A target without a percentage starts from 0; update then finds no PercentTarget either and
    // has no effect.
    from_ = p ? p->getPercentage() : 0.f;
}
void ProgressTo::update(float t)
{
    if (auto* p = dynamic_cast<PercentTarget*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}

// --- eases
EaseAction::EaseAction(ActionInterval* inner, std::function<float(float)> curve)
    : ActionInterval(inner ? inner->getDuration() : 0), inner_(inner), curve_(std::move(curve))
{
}
void EaseAction::startWithTarget(Node* t)
{
    ActionInterval::startWithTarget(t);
    // The inner action must be started as well, since that is where it records its target and
    // start values.
    if (inner_) inner_->startWithTarget(t);
}
void EaseAction::stop()
{
    if (inner_ && inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}
void EaseAction::update(float t)
{
    // The inner action's step is not called; the ease keeps the time and passes on only the
    // remapped fraction. Nested eases therefore compose, the outer curve being applied first.
    if (inner_) inner_->update(curve_(t));
}

EaseIn::EaseIn(ActionInterval* inner, float rate)
    : EaseAction(inner, [rate](float t) { return std::pow(t, rate); }), rate_(rate)
{
}
RefPtr<EaseIn> EaseIn::create(ActionInterval* inner, float rate) { return makeRef<EaseIn>(inner, rate); }
RefPtr<Action> EaseIn::clone() const
{
    // The local reference keeps the copy alive until create has taken its own. The cast relies on
    // an interval action's clone being an interval action too.
    auto c = inner_->clone();
    return create(static_cast<ActionInterval*>(c.get()), rate_);
}

EaseOut::EaseOut(ActionInterval* inner, float rate)
    : EaseAction(inner, [rate](float t) { return std::pow(t, 1.f / rate); }), rate_(rate)
{
}
RefPtr<EaseOut> EaseOut::create(ActionInterval* inner, float rate) { return makeRef<EaseOut>(inner, rate); }
RefPtr<Action> EaseOut::clone() const
{
    auto c = inner_->clone();
    return create(static_cast<ActionInterval*>(c.get()), rate_);
}

EaseInOut::EaseInOut(ActionInterval* inner, float rate)
    : EaseAction(inner,
                 [rate](float t) {
                     // Each half of the time covers half of the way, the second mirroring the
                     // first. With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
                     t *= 2;
                     if (t < 1) return 0.5f * std::pow(t, rate);
                     return 1.f - 0.5f * std::pow(2 - t, rate);
                 }),
      rate_(rate)
{
}
RefPtr<EaseInOut> EaseInOut::create(ActionInterval* inner, float rate)
{
    return makeRef<EaseInOut>(inner, rate);
}
RefPtr<Action> EaseInOut::clone() const
{
    auto c = inner_->clone();
    return create(static_cast<ActionInterval*>(c.get()), rate_);
}

// --- ActionManager
void ActionManager::addAction(Action* action, Node* target)
{
    if (!action || !target) return;
    // Stored before the start, so the entry already holds references to node and action while
    // startWithTarget runs.
    entries_.push_back({target, action});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action)
{
    for (auto& e : entries_)
        if (e.action.get() == action && !e.dead) {
            // Marked dead before stop, and erased only when no update is running, because update
            // walks entries_ by index and an erase would shift the entries under it.
            e.dead = true;
            if (e.action->getTarget()) e.action->stop();
        }
    if (!iterating_) std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    for (auto& e : entries_)
        if (e.target.get() == target && !e.dead) {
            e.dead = true;
            if (e.action->getTarget()) e.action->stop();
        }
    if (!iterating_) std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    for (auto& e : entries_)
        if (e.target.get() == target && !e.dead && e.action->getTag() == tag) {
            e.dead = true;
            if (e.action->getTarget()) e.action->stop();
            // Only the first live match goes, in the order the actions were added; others with the
            // same tag keep running.
            break;
        }
    if (!iterating_) std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    for (auto& e : entries_)
        if (e.target.get() == target && !e.dead && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    size_t n = 0;
    for (auto& e : entries_) n += (e.target.get() == target && !e.dead) ? 1 : 0;
    return n;
}

double ActionManager::timeUntilChange() const
{
    double soonest = -1;
    for (auto& e : entries_) {
        // An action waiting for its node to come on stage does not advance, so it sets no
        // deadline.
        if (e.dead || !e.target->isRunning()) continue;
        const double t = e.action->timeUntilChange();
        // Negative answers mean never and are passed over: 0.5, -1 and 0.2 give 0.2. If no action
        // qualifies, the result stays -1.
        if (t >= 0 && (soonest < 0 || t < soonest)) soonest = t;
        if (soonest == 0) break;
    }
    return soonest;
}

void ActionManager::update(float dt)
{
    stepped_ = 0;
    iterating_ = true;
    // The count is fixed up front, so an action added during this pass gets its first step in the
    // next update.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].dead) continue;
        RefPtr<Node> target = entries_[i].target; // keeps the node alive if an action removes it
        // Copies and indices are used instead of a reference to the entry, since an action added
        // by a step can make the vector reallocate.
        RefPtr<Action> action = entries_[i].action;
        if (!target->isRunning()) continue;
        // A hidden node's actions still advance, but what they do cannot be seen.
        if (!action->changesThroughSetters()) {
            // What it does between setters is not known to the node: drawn anew.
            target->noteChanged();
            if (target->isShown()) ++stepped_;
        }
        action->step(dt);
        // The step may have removed this very action, in which case it has already been stopped.
        if (entries_[i].dead) continue;
        if (action->isDone()) {
            entries_[i].dead = true;
            if (action->getTarget()) action->stop();
        }
    }
    iterating_ = false;
    // Everything that died during the pass is erased together, now that no index is in use.
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

void ActionManager::clear()
{
    // Stopped before the references go, so an action someone else still holds does not keep a
    // pointer to a node that may be gone.
    for (auto& e : entries_)
        if (!e.dead && e.action->getTarget()) e.action->stop();
    entries_.clear();
}

} // namespace engine
