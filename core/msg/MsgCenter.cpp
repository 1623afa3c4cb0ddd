/*
 * Routes messages by number through two maps, one for net and one for local, with the public calls
 * picking the map for add(), remove() and deliver(). A delivery walks a copy of the listener list
 * whose records are shared with the map, so removal both unlinks a record and flags it for any
 * copy in use. Observers sit in lists of their own, run first and have no such flag. Targets are
 * stored as plain pointers and retained only around a call, so a target must remove its listeners
 * before it dies.
 */
#include "core/msg/MsgCenter.h"

#include "engine/base/Guard.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <exception>

namespace tolv {
namespace {

// Retains the target for the call unless nobody owns it yet: retaining and
// releasing an object with no owner would delete it.
class TargetHold {
public:
    // The count is read once here, so the destructor releases exactly what was retained, even if
    // the count changes during the call.
    explicit TargetHold(engine::Ref* target)
        : target_(target && target->getReferenceCount() > 0 ? target : nullptr)
    {
        if (target_) target_->retain();
    }
    ~TargetHold()
    {
        if (target_) target_->release();
    }
    // A copy would release twice for one retain.
    TargetHold(const TargetHold&) = delete;
    TargetHold& operator=(const TargetHold&) = delete;

private:
    engine::Ref* target_;
};

void call(const MsgCenter::Callback& callback, int msgId, MsgObject* msg)
{
    // One failing listener must not keep the others from their message.
    engine::guarded("message listener", callback, msgId, msg);
}

} // namespace

MsgCenter* MsgCenter::getInstance()
{
    // Never destroyed: services torn down at exit may still remove their listeners.
    static MsgCenter* instance = new MsgCenter();
    return instance;
}

void MsgCenter::resetInstance()
{
    MsgCenter* c = getInstance();
    for (Space* space : {&c->net_, &c->local_}) {
        for (auto& [id, listeners] : *space)
            for (auto& l : listeners) l->removed = true;
        space->clear();
    }
}

void MsgCenter::addNetMsgListener(int msgId, engine::Ref* target, Callback callback)
{
    add(net_, msgId, target, std::move(callback));
}

void MsgCenter::addLocalMsgListener(int msgId, engine::Ref* target, Callback callback)
{
    add(local_, msgId, target, std::move(callback));
}

void MsgCenter::removeNetMsgListener(int msgId, engine::Ref* target)
{
    remove(net_, msgId, target);
}

void MsgCenter::removeLocalMsgListener(int msgId, engine::Ref* target)
{
    remove(local_, msgId, target);
}

void MsgCenter::removeAllListeners(engine::Ref* target)
{
    for (Space* space : {&net_, &local_}) {
        for (auto it = space->begin(); it != space->end();) {
            auto& listeners = it->second;
            std::erase_if(listeners, [&](const ListenerPtr& l) {
                if (l->target != target) return false;
                l->removed = true;
                return true;
            });
            // Numbers left without listeners are dropped from the map; erase() gives the next
            // entry, since the erased iterator can no longer be advanced.
            it = listeners.empty() ? space->erase(it) : std::next(it);
        }
    }
}

void MsgCenter::postLocalMsg(int msgId, MsgObject* payload)
{
    deliver(local_, localObservers_, msgId, payload);
}

void MsgCenter::dispatchNetMsg(int msgId, MsgObject* msg)
{
    deliver(net_, netObservers_, msgId, msg);
}

// Both observer lists draw ids from one counter, so an id names one observer at most and
// removeObserver() can search both lists.
MsgCenter::ObserverId MsgCenter::addNetObserver(Callback callback)
{
    netObservers_.push_back({nextObserver_, std::make_shared<const Callback>(std::move(callback))});
    return nextObserver_++;
}

MsgCenter::ObserverId MsgCenter::addLocalObserver(Callback callback)
{
    localObservers_.push_back({nextObserver_, std::make_shared<const Callback>(std::move(callback))});
    return nextObserver_++;
}

// An observer removed during a delivery may still get that message, because deliver() has already
// copied the callbacks.
void MsgCenter::removeObserver(ObserverId id)
{
    for (auto* observers : {&netObservers_, &localObservers_})
        std::erase_if(*observers, [id](const Observer& o) { return o.id == id; });
}

std::size_t MsgCenter::listenerCount() const
{
    std::size_t n = 0;
    for (const Space* space : {&net_, &local_})
        for (const auto& [id, listeners] : *space) n += listeners.size();
    return n;
}

std::size_t MsgCenter::listenerCount(engine::Ref* target) const
{
    std::size_t n = 0;
    for (const Space* space : {&net_, &local_})
        for (const auto& [id, listeners] : *space)
            n += static_cast<std::size_t>(
                std::count_if(listeners.begin(), listeners.end(),
                              [target](const ListenerPtr& l) { return l->target == target; }));
    return n;
}

// Replacing a callback changes the shared record, so a listener whose turn has not come in a
// running delivery gets the new callback for that same message. Removing and adding it again makes
// a new record, which waits for the next message.
void MsgCenter::add(Space& space, int msgId, engine::Ref* target, Callback callback)
{
    // Refused before the search, so a callback the target already has stays in place.
    if (!callback) {
        engine::logWarn("msg: empty listener for ", msgId, " ignored");
        return;
    }
    auto shared = std::make_shared<const Callback>(std::move(callback));
    auto& listeners = space[msgId];
    for (auto& l : listeners) {
        if (l->target == target) {
            l->callback = std::move(shared);
            return;
        }
    }
    listeners.push_back(std::make_shared<Listener>(Listener{target, std::move(shared)}));
}

void MsgCenter::remove(Space& space, int msgId, engine::Ref* target)
{
    auto it = space.find(msgId);
    if (it == space.end()) return;
    std::erase_if(it->second, [target](const ListenerPtr& l) {
        if (l->target != target) return false;
        l->removed = true;
        return true;
    });
    if (it->second.empty()) space.erase(it);
}

void MsgCenter::deliver(Space& space, const std::vector<Observer>& observers, int msgId, MsgObject* msg)
{
    engine::RefPtr<MsgObject> hold(msg);

    // Copies: observers and listeners may be added or removed while they run.
    std::vector<std::shared_ptr<const Callback>> watching;
    watching.reserve(observers.size());
    for (const Observer& o : observers) watching.push_back(o.callback);
    for (const auto& cb : watching) call(*cb, msgId, msg);

    // Looked up only after the observers have run, so a listener that an observer adds for this
    // number still gets this message.
    auto it = space.find(msgId);
    if (it == space.end()) return;
    std::vector<ListenerPtr> listeners = it->second;
    for (const ListenerPtr& l : listeners) {
        // If A, B and C listen and A removes B, the copy still holds B, but its flag is set and
        // the loop goes on to C.
        if (l->removed) continue;
        // Declared before cb so that it is released after it: the callback's copy goes first,
        // while the target is still held.
        TargetHold keep(l->target);
        std::shared_ptr<const Callback> cb = l->callback; // the callback may replace itself
        call(*cb, msgId, msg);
    }
}

} // namespace tolv
