/*
 * Offers touches and keys to listeners in priority order. A touch that begins is kept in active_
 * and offered along an order worked out afresh from the running scene's tree; a listener that
 * accepts it stores the id, and later phases go only to those holding it. Callbacks may add or
 * remove listeners or dispatch again, so removal only marks a listener, and compact() erases the
 * marked ones once no dispatch is running.
 */
#include "engine/scene/EventDispatcher.h"
#include "engine/base/Guard.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Ranks the nodes of `ranks` (given -1) by drawing order over the running scene;
// those not found keep -1. Only branches that lead to them are walked (`toward`:
// them and their ancestors), and nothing is stored per node drawn.
void rankInDrawOrder(const Node* n, std::unordered_map<const Node*, int>& ranks,
                     const std::unordered_set<const Node*>& toward, int& next)
{
    // Relies on the children being sorted by z. If a node and its children of z -1 and 0 are all
    // wanted, they get 1, 0 and 2. A node that is not wanted takes no number, and the last loop
    // alone walks its children.
    const auto& kids = n->getChildren();
    size_t i = 0;
    if (auto it = ranks.find(n); it != ranks.end()) {
        // Its children of negative z, at the front, draw before it.
        for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
            if (toward.count(kids[i].get())) rankInDrawOrder(kids[i].get(), ranks, toward, next);
        it->second = next++;
    }
    for (; i < kids.size(); ++i)
        if (toward.count(kids[i].get())) rankInDrawOrder(kids[i].get(), ranks, toward, next);
}

void rankInDrawOrder(const Node* scene, std::unordered_map<const Node*, int>& ranks)
{
    std::unordered_set<const Node*> toward;
    for (const auto& [node, rank] : ranks) {
        // Up to the first ancestor marked already: the rest of the way is marked too.
        const Node* up = node;
        while (up && toward.insert(up).second) up = up->getParent();
    }
    int next = 0;
    // An unmarked scene has none of the wanted nodes below it, so the ranks stay -1.
    if (toward.count(scene)) rankInDrawOrder(scene, ranks, toward, next);
}
} // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* l, Node* node)
{
    if (!l || !node) return;
    // A plain pointer that does not keep the node alive: removeEventListenersForTarget() must run
    // before the node is freed, as dispatching reads it.
    l->node_ = node;
    l->removed_ = false;
    touch_.push_back(l);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListenerTouchOneByOne* l, int priority)
{
    if (!l) return;
    l->node_ = nullptr;
    l->fixedPriority_ = priority == 0 ? 1 : priority; // 0 is the scene graph's own band
    l->removed_ = false;
    touch_.push_back(l);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerKeyboard* l, Node* node)
{
    if (!l || !node) return;
    l->node_ = node;
    l->removed_ = false;
    keys_.push_back(l);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListenerKeyboard* l, int priority)
{
    if (!l) return;
    l->node_ = nullptr;
    // Unlike for touches, 0 is kept, which ranks level with listeners attached to nodes.
    l->fixedPriority_ = priority;
    l->removed_ = false;
    keys_.push_back(l);
}

void EventDispatcher::removeEventListener(Ref* listener)
{
    for (auto& l : touch_)
        if (l.get() == listener) l->removed_ = true;
    for (auto& l : keys_)
        if (l.get() == listener) l->removed_ = true;
    compact();
}

void EventDispatcher::removeEventListenersForTarget(Node* node)
{
    for (auto& l : touch_)
        if (l->node_ == node) l->removed_ = true;
    for (auto& l : keys_)
        if (l->node_ == node) l->removed_ = true;
    compact();
}

void EventDispatcher::removeAllEventListeners()
{
    for (auto& l : touch_) l->removed_ = true;
    for (auto& l : keys_) l->removed_ = true;
    compact();
}

size_t EventDispatcher::listenerCount() const
{
    size_t n = 0;
    for (auto& l : touch_) n += l->removed_ ? 0 : 1;
    for (auto& l : keys_) n += l->removed_ ? 0 : 1;
    return n;
}

void EventDispatcher::compact()
{
    // A nested dispatch ends with the count still above zero, so the erasing waits for the
    // outermost one, which calls this again at zero.
    if (dispatching_ > 0) return;
    std::erase_if(touch_, [](auto& l) { return l->removed_; });
    std::erase_if(keys_, [](auto& l) { return l->removed_; });
}

std::vector<RefPtr<EventListenerTouchOneByOne>> EventDispatcher::orderedTouchListeners(int claimedBy) const
{
    // A disabled listener also misses the later phases of a touch it has claimed.
    const auto considered = [&](const EventListenerTouchOneByOne& l) {
        return !l.removed_ && l.enabled_ &&
               (claimedBy < 0 || std::find(l.claimed_.begin(), l.claimed_.end(), claimedBy) != l.claimed_.end());
    };
    std::unordered_map<const Node*, int> ranks;
    for (auto& l : touch_)
        if (l->node_ && considered(*l)) ranks.emplace(l->node_, -1);
    // One node needs no order, only to be on stage (checked below): a touch's later
    // phases walk no tree.
    if (ranks.size() > 1 || claimedBy < 0) {
        // A new touch takes this path even for one node, which must be found under the running
        // scene; with no scene, the ranks stay -1 and attached listeners drop out.
        if (Scene* s = Director::getInstance()->getRunningScene()) rankInDrawOrder(s, ranks);
    } else {
        for (auto& [node, rank] : ranks) rank = 0;
    }

    struct Item {
        RefPtr<EventListenerTouchOneByOne> l;
        int band;  // 0 fixed < 0, 1 scene graph, 2 fixed > 0
        int key;   // within the band, lower first
        size_t arrival;
    };
    std::vector<Item> items;
    for (size_t i = 0; i < touch_.size(); ++i) {
        auto& l = touch_[i];
        if (!considered(*l)) continue;
        if (l->node_) {
            const int rank = ranks[l->node_];
            if (rank < 0 || !l->node_->isRunning()) continue; // off stage
            // Front-most first; among listeners of one node, the latest added first.
            items.push_back({l, 1, -rank, touch_.size() - i});
        } else {
            items.push_back({l, l->fixedPriority_ < 0 ? 0 : 2, l->fixedPriority_, i});
        }
    }
    // Fixed -5, nodes ranked 7 and 4, then fixed 1 come out in that order, the ranks being negated
    // into keys -7 and -4. If the first and last of three listeners share a node, their arrivals
    // are 3 and 1, so the last leads.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.band != b.band) return a.band < b.band;
        if (a.key != b.key) return a.key < b.key;
        return a.arrival < b.arrival;
    });
    // These references keep the listeners alive while callbacks change touch_.
    std::vector<RefPtr<EventListenerTouchOneByOne>> out;
    out.reserve(items.size());
    for (auto& it : items) out.push_back(it.l);
    return out;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& location)
{
    Touch* touch = nullptr;
    if (phase == TouchPhase::Began) {
        active_[id] = Touch{id, location, location, location};
        touch = &active_[id];
    } else {
        auto it = active_.find(id);
        if (it == active_.end()) return; // never began
        it->second.previous = it->second.location;
        it->second.location = location;
        touch = &it->second;
    }
    // A copy, since a callback may dispatch again and erase the entry in active_.
    Touch t = *touch;

    ++dispatching_;
    auto listeners = orderedTouchListeners(phase == TouchPhase::Began ? -1 : id);
    if (phase == TouchPhase::Began) {
        for (auto& l : listeners) {
            if (l->removed_ || !l->onTouchBegan) continue;
            // The callback may drop the last other reference to its node.
            RefPtr<Node> keep(l->node_);
            bool claimed = false;
            guarded("touch listener", [&] { claimed = l->onTouchBegan(t); });
            if (claimed) {
                l->claimed_.push_back(id);
                // Without swallowing, the touch goes on and several listeners can claim it.
                if (l->swallow_) break;
            }
        }
    } else {
        for (auto& l : listeners) {
            auto c = std::find(l->claimed_.begin(), l->claimed_.end(), id);
            if (c == l->claimed_.end()) continue;
            // Done before the callback: active_ still holds the id, so a cancelAllTouches() call
            // made there would otherwise reach this listener a second time.
            if (phase != TouchPhase::Moved) l->claimed_.erase(c);
            if (l->removed_) continue;
            RefPtr<Node> keep(l->node_);
            auto& cb = phase == TouchPhase::Moved   ? l->onTouchMoved
                       : phase == TouchPhase::Ended ? l->onTouchEnded
                                                    : l->onTouchCancelled;
            if (cb) {
                auto fn = cb; // the callback may replace itself
                guarded("touch listener", fn, t);
            }
        }
        // Listeners that were skipped (off stage) forget the touch too.
        if (phase != TouchPhase::Moved)
            for (auto& l : touch_) std::erase(l->claimed_, id);
    }
    --dispatching_;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) active_.erase(id);
    compact();
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed)
{
    ++dispatching_;
    // A copy, so callbacks can add listeners; those added miss the current key.
    auto keys = keys_;
    // Priority -1 goes first, then attached listeners and fixed 0 mixed in order of adding, then
    // 2. No listener can stop a key from reaching the others.
    std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) {
        int pa = a->node_ ? 0 : a->fixedPriority_, pb = b->node_ ? 0 : b->fixedPriority_;
        return pa < pb;
    });
    for (auto& l : keys) {
        if (l->removed_) continue;
        if (l->node_ && !l->node_->isRunning()) continue;
        RefPtr<Node> keep(l->node_);
        auto fn = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (fn) guarded("key listener", fn, code);
    }
    --dispatching_;
    compact();
}

void EventDispatcher::cancelAllTouches()
{
    // The ids are collected first because each cancel erases from active_.
    std::vector<int> ids;
    for (auto& [id, t] : active_) ids.push_back(id);
    for (int id : ids) {
        // Looked up again, as an earlier callback may have ended this touch. It is cancelled where
        // it last was, with zero delta.
        auto it = active_.find(id);
        if (it != active_.end()) dispatchTouch(TouchPhase::Cancelled, id, it->second.location);
    }
}

} // namespace engine
