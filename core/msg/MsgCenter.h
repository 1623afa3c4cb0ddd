#pragma once
// The message centre: listeners for net messages (server messages and
// connection events) and for local messages, by number and target.
//
// - One callback per (number, target): adding again replaces the callback
//   and keeps its place. Any number of targets per number.
// - Delivery runs the listeners of a number in the order they were added,
//   and returns after the last one. A listener removed during a delivery is
//   not called afterwards; one added during it waits for the next message.
// - The target is retained while its callback runs, so a callback may drop
//   the last other reference to its own target.
// - Net and local numbers are separate spaces.
// Everything runs on the screen thread.
#include "core/msg/MsgObject.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tolv {

class MsgCenter {
public:
    using Callback = std::function<void(int msgId, MsgObject* msg)>;
    using ObserverId = int;

    static MsgCenter* getInstance();
    // Drops every listener (tests, and a full restart). Observers stay: their
    // owners remove them. Not to be called during a delivery.
    static void resetInstance();

    void addNetMsgListener(int msgId, engine::Ref* target, Callback callback);
    void addLocalMsgListener(int msgId, engine::Ref* target, Callback callback);
    void removeNetMsgListener(int msgId, engine::Ref* target);
    void removeLocalMsgListener(int msgId, engine::Ref* target);
    // Every net and local listener of the target.
    void removeAllListeners(engine::Ref* target);

    // Delivers to every local listener of that number before it returns. The
    // payload is held for the delivery; a payload nobody else holds dies after it.
    void postLocalMsg(int msgId, MsgObject* payload = nullptr);
    // The network manager's entry: the same delivery for net listeners.
    void dispatchNetMsg(int msgId, MsgObject* msg = nullptr);

    // Core services that keep their state from messages (player values, the
    // stay in the game) watch every message of a space before its listeners
    // run. Observers are not listeners and are not counted.
    ObserverId addNetObserver(Callback callback);
    ObserverId addLocalObserver(Callback callback);
    void removeObserver(ObserverId id);

    // Listeners in both spaces; for one target when given.
    std::size_t listenerCount() const;
    std::size_t listenerCount(engine::Ref* target) const;

private:
    struct Listener {
        engine::Ref* target;
        std::shared_ptr<const Callback> callback;
        bool removed = false;
    };
    using ListenerPtr = std::shared_ptr<Listener>;
    using Space = std::map<int, std::vector<ListenerPtr>>;
    struct Observer {
        ObserverId id;
        std::shared_ptr<const Callback> callback;
    };

    void add(Space& space, int msgId, engine::Ref* target, Callback callback);
    void remove(Space& space, int msgId, engine::Ref* target);
    void deliver(Space& space, const std::vector<Observer>& observers, int msgId, MsgObject* msg);

    Space net_, local_;
    std::vector<Observer> netObservers_, localObservers_;
    ObserverId nextObserver_ = 1;
};

} // namespace tolv
