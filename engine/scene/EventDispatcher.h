#pragma once
// Touches and keys. Touch listeners are one-by-one: began claims a touch (or not),
// and only claiming listeners hear its moves, end or cancel. Listeners attached to
// a node go front-most first (the reverse of drawing order); fixed-priority
// listeners below 0 go before them and those above 0 after, lower first.
// A swallowing listener that claims a touch stops the others.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;      // world (design) coordinates
    Vec2 previous;
    Vec2 start;
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previous; }
    Vec2 getStartLocation() const { return start; }
    Vec2 getDelta() const { return location - previous; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventListenerTouchOneByOne : public Ref {
public:
    static RefPtr<EventListenerTouchOneByOne> create() { return makeRef<EventListenerTouchOneByOne>(); }
    std::function<bool(Touch&)> onTouchBegan;
    std::function<void(Touch&)> onTouchMoved;
    std::function<void(Touch&)> onTouchEnded;
    std::function<void(Touch&)> onTouchCancelled;
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    bool enabled_ = true;
    bool removed_ = false;
    Node* node_ = nullptr; // scene-graph priority when set
    int fixedPriority_ = 0;
    std::vector<int> claimed_;
};

// Key codes of the platform table that the game uses.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Menu = 15,
    Enter = 164,
    KeypadEnter = 35,
    Escape = 7,
};

class EventListenerKeyboard : public Ref {
public:
    static RefPtr<EventListenerKeyboard> create() { return makeRef<EventListenerKeyboard>(); }
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
    Node* getNode() const { return node_; }

private:
    friend class EventDispatcher;
    bool removed_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
};

class EventDispatcher {
public:
    // Attached listeners live while their node does and wait while it is off stage.
    void addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* l, Node* node);
    void addEventListenerWithFixedPriority(EventListenerTouchOneByOne* l, int priority);
    void addEventListenerWithSceneGraphPriority(EventListenerKeyboard* l, Node* node);
    void addEventListenerWithFixedPriority(EventListenerKeyboard* l, int priority);
    void removeEventListener(Ref* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    size_t listenerCount() const;

    // Input from the platform or from tests, in world coordinates.
    void dispatchTouch(TouchPhase phase, int id, const Vec2& location);
    void dispatchKey(KeyCode code, bool pressed);
    // Cancels every claimed touch (e.g. when the scene changes).
    void cancelAllTouches();

private:
    // The listeners in the order they are offered a touch; those that claimed it when `claimedBy` >= 0.
    std::vector<RefPtr<EventListenerTouchOneByOne>> orderedTouchListeners(int claimedBy = -1) const;
    void compact();

    std::vector<RefPtr<EventListenerTouchOneByOne>> touch_;
    std::vector<RefPtr<EventListenerKeyboard>> keys_;
    std::map<int, Touch> active_;
    int dispatching_ = 0;
};

} // namespace engine
