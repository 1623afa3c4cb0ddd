/*
 * Keeps a tree of nodes and runs its life cycle, transforms, timers and drawing. Parents hold
 * children by RefPtr and children point back with a plain pointer, so linking and unlinking also
 * enter or exit the subtree when the parent is running. Setters drop cached transforms and mark
 * the node and its ancestors changed; visit() reads those marks to decide whether the last
 * recording can be drawn again or the children must be walked. Timers and actions live in the
 * Director's scheduler and action manager with the node as target, so scheduling needs a Director,
 * while the destructor, enterTree and exitTree test for one.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
uint64_t nextArrival()
{
    // One counter serves all parents and starts handing out at 1; among siblings with equal z the
    // smaller number is drawn first.
    static uint64_t n = 0;
    return ++n;
}
Director* director() { return Director::getInstance(); }
} // namespace

RefPtr<Node> Node::create() { return createNode<Node>(); }

Node::Node() = default;

Node::~Node()
{
    // A child held by another RefPtr outlives this node, and its plain back pointer would dangle.
    for (auto& c : children_) c->parent_ = nullptr;
    // Listeners and timers refer to this node by address.
    if (Director* d = director()) {
        d->getEventDispatcher().removeEventListenersForTarget(this);
        d->getScheduler().unscheduleAllForTarget(this);
    }
}

// The null tests are needed here because the arguments are read before the full overload can
// reject a null child.
void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0, child ? child->tag_ : kInvalidTag); }
void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int z, int tag)
{
    if (!child) {
        logWarn("addChild: no child");
        return;
    }
    // A node is not moved implicitly: it must leave its old parent first, with cleanup false if
    // its timers and actions are to survive the move.
    if (child->parent_) {
        logWarn("addChild: node '", child->name_, "' already has a parent");
        return;
    }
    if (child == this) return;
    child->tag_ = tag;
    child->localZ_ = z;
    child->arrival_ = nextArrival();
    child->parent_ = this;
    // The newcomer arrives last: order holds unless it sits below the current last child.
    if (!children_.empty() && z < children_.back()->localZ_) childrenDirty_ = true;
    // The order test above has to come before this push, while back() is still the old last child.
    // With children at z 0 and 5, a newcomer at 3 needs a sort; one at 5 does not, since its
    // arrival number is the largest.
    children_.push_back(child);
    markDirty();
    onChildrenChanged();
    // Entering comes last, so that the child's enter hooks already find their parent and siblings
    // linked.
    if (running_) child->enterTree();
}

void Node::addChild(Node* child, int z, const std::string& name)
{
    if (!child) return;
    child->name_ = name;
    addChild(child, z, child->tag_);
}

Node* Node::getChildByTag(int tag) const
{
    // Untagged nodes carry kInvalidTag, so a search for it would return an arbitrary untagged
    // child.
    if (tag == kInvalidTag) return nullptr;
    // Sorting first makes duplicates predictable: the match with the lowest z, then the earliest
    // arrival, wins.
    sortChildrenIfNeeded();
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    if (name.empty()) return nullptr;
    sortChildrenIfNeeded();
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// A match deep inside an earlier child beats a later direct child. If the first child holds a
// grandchild "x" and the second child is itself "x", the grandchild is returned.
Node* Node::findChildByName(const std::string& name) const
{
    if (name.empty()) return nullptr;
    sortChildrenIfNeeded();
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* n = c->findChildByName(name)) return n;
    }
    return nullptr;
}

// Hands out the live vector, not a copy. Code that may add or remove children while looping has to
// copy it first, as enterTree and exitTree do.
const std::vector<RefPtr<Node>>& Node::getChildren() const
{
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const
{
    if (!childrenDirty_) return;
    // The arrival number survives a z change. If A and B arrive in that order at z 0 and A goes to
    // 1 and back to 0, A is again drawn before B.
    std::stable_sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

void Node::setLocalZOrder(int z)
{
    if (z == localZ_) return;
    localZ_ = z;
    // Only flags the parent; the sort waits for the next read, so many z changes in a row cost one
    // sort.
    if (parent_) parent_->childrenDirty_ = true;
    markDirty();
}

Scene* Node::getScene() const
{
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The root need not be a Scene: for a detached subtree the cast gives null.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::removeFromParent(bool cleanup)
{
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child) return;
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
}

void Node::detachChild(size_t index, bool cleanup)
{
    RefPtr<Node> child = children_[index]; // alive until the end of this call at least
    markDirty();
    // Exit hooks and cleanup run while the child is still linked, so they can reach their parent
    // and siblings.
    if (running_) child->exitTree();
    if (cleanup) child->cleanup();
    // onExit may have rearranged children: find it again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    onChildrenChanged();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup)
{
    if (!children_.empty()) markDirty();
    // Exit hooks may add or remove children; work on a copy.
    auto kids = children_;
    for (auto& c : kids) {
        if (running_) c->exitTree();
        if (cleanup) c->cleanup();
        c->parent_ = nullptr;
    }
    // Only nodes from the copy are erased: a child that an exit hook added during the loop stays.
    std::erase_if(children_, [&](const RefPtr<Node>& c) {
        return std::find(kids.begin(), kids.end(), c) != kids.end();
    });
    onChildrenChanged();
}

// Descendants are not told. They notice a moved ancestor in worldTransformFor, when the parent
// transform handed down differs from the one they kept.
void Node::transformChanged()
{
    toParentValid_ = false;
    worldValid_ = false;
    markDirty();
}

void Node::setPosition(const Vec2& p)
{
    if (p.x == position_.x && p.y == position_.y) return;
    position_ = p;
    transformChanged();
}

void Node::setAnchorPoint(const Vec2& a)
{
    if (a.x == anchor_.x && a.y == anchor_.y) return;
    anchor_ = a;
    transformChanged();
}

void Node::setContentSize(const Size& s)
{
    if (s.width == contentSize_.width && s.height == contentSize_.height) return;
    contentSize_ = s;
    // The size is part of the transform, because the anchor is a fraction of it.
    transformChanged();
}

void Node::setScale(float sx, float sy)
{
    if (sx == scaleX_ && sy == scaleY_) return;
    scaleX_ = sx;
    scaleY_ = sy;
    transformChanged();
}

void Node::setRotation(float deg)
{
    if (deg == rotation_) return;
    rotation_ = deg;
    transformChanged();
}

void Node::setVisible(bool v)
{
    if (v == visible_) return;
    visible_ = v;
    // markDirty() would not do here: once the node is hidden, isShown() is false and the frame
    // that removes it from the screen would not be requested. Hence the test starts at the parent.
    noteChanged();
    // Showing or hiding changes the screen when the ancestors show.
    if (running_ && shownFrom(parent_) && opacity_ > 0) requestDraw();
}

void Node::setOpacity(uint8_t o)
{
    if (o == opacity_) return;
    opacity_ = o;
    noteChanged();
    // Fading to nothing or from nothing shows too.
    if (running_ && visible_ && shownFrom(parent_)) requestDraw();
}

void Node::setColor(const Color3B& c)
{
    if (c.r == color_.r && c.g == color_.g && c.b == color_.b) return;
    color_ = c;
    markDirty();
}

void Node::setOpaque(bool opaque)
{
    if (opaque == opaque_) return;
    opaque_ = opaque;
    markDirty();
}

bool Node::isVisibleInTree() const
{
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

const AffineTransform& Node::getNodeToParentTransform() const
{
    if (toParentValid_) return toParent_;
    // Translate to position, rotate clockwise, scale, then move the anchor to the origin.
    const float rad = -rotation_ * std::numbers::pi_v<float> / 180.f;
    // With the negated angle, 90 degrees gives c = 0 and s = -1, so the x axis (1, 0) turns to (0,
    // -1), clockwise where y points up.
    const float c = std::cos(rad), s = std::sin(rad);
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    const Vec2 ap{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // Chosen so that the anchor point lands on position_. For size 40 x 20, anchor (0.5, 0.5),
    // position (100, 50), scale 1 and 90 degrees, ap is (20, 10), tx = 100 - 10 = 90 and ty = 50 +
    // 20 = 70; applying the matrix to ap gives (100, 50) again.
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    toParent_ = t;
    toParentValid_ = true;
    return toParent_;
}

// Multiplies up to the root on each call instead of using world_, which is refreshed only when the
// node is visited and may be out of date between frames.
AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }

namespace {
// All four corners are needed, since rotation or a negative scale can make any of them the extreme
// one. A 10 wide box with scaleX -1 and its anchor at 0 spans x from -10 to 0, so the result
// starts at -10 with width 10.
Rect boxOf(const AffineTransform& t, const Size& s)
{
    Vec2 p[4] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({0, s.height}), t.apply({s.width, s.height})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (auto& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}
} // namespace

Rect Node::getBoundingBox() const { return boxOf(getNodeToParentTransform(), contentSize_); }
Rect Node::getWorldBoundingBox() const { return boxOf(getNodeToWorldTransform(), contentSize_); }

// An override that does not call this version leaves the callback set by setOnEnterCallback unrun;
// onExit works the same way.
void Node::onEnter()
{
    if (onEnterCb_) onEnterCb_();
}

void Node::onExit()
{
    if (onExitCb_) onExitCb_();
}

void Node::enterTree()
{
    // Set before onEnter, so that timers started in the hook are not paused and children added in
    // it enter at once through addChild.
    running_ = true;
    if (Director* d = director()) d->getScheduler().resumeTarget(this);
    RefPtr<Node> keep(this);
    onEnter();
    // Enter hooks may add or remove children; walk a copy.
    auto kids = getChildren();
    // Skips children that a hook moved away or that already entered, and stops entering more once
    // a hook has taken this node off stage.
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_ && running_) c->enterTree();
}

void Node::exitTree()
{
    RefPtr<Node> keep(this);
    auto kids = getChildren();
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->exitTree();
    // running_ is still true inside the hook. Pausing afterwards also catches timers the hook
    // starts; they are paused, not removed, so a node taken out without cleanup resumes them on
    // its next enterTree.
    onExit();
    running_ = false;
    if (Director* d = director()) d->getScheduler().pauseTarget(this);
}

// Works through the whole subtree whether or not it is running. The copy of the children protects
// the walk from overrides that change the list.
void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    if (Director* d = director()) d->getEventDispatcher().removeEventListenersForTarget(this);
    auto kids = children_;
    for (auto& c : kids) c->cleanup();
}

void Node::scheduleUpdate(int priority, Scheduler::UpdatePace pace)
{
    auto& s = director()->getScheduler();
    // A node off stage is paused first, so its updates wait until enterTree resumes the target.
    if (!running_) s.pauseTarget(this);
    s.scheduleUpdate(
        this, priority,
        [this](float dt) {
            // update() may remove this node from its parent and drop the last other reference.
            RefPtr<Node> keep(this);
            update(dt);
        },
        pace);
}

void Node::unscheduleUpdate() { director()->getScheduler().unscheduleUpdate(this); }

// The wrapper captures a plain pointer, because a RefPtr stored with the timer would keep the node
// alive as long as the timer exists. The destructor unschedules the node's timers, and a RefPtr is
// held only during the call.
Scheduler::Callback Node::keepAliveDuring(Scheduler::Callback cb)
{
    // The node may remove itself from inside its timer.
    return [this, cb = std::move(cb)](float dt) {
        RefPtr<Node> keep(this);
        cb(dt);
    };
}

Scheduler::Handle Node::schedule(Scheduler::Callback cb, float interval, const std::string& key)
{
    return schedule(std::move(cb), interval, Scheduler::kRepeatForever, 0.f, key);
}

Scheduler::Handle Node::schedule(Scheduler::Callback cb, float interval, unsigned times, float delay,
                                 const std::string& key)
{
    auto& s = director()->getScheduler();
    if (!running_) s.pauseTarget(this);
    return s.schedule(keepAliveDuring(std::move(cb)), this, interval, times, delay, key);
}

Scheduler::Handle Node::scheduleOnce(Scheduler::Callback cb, float delay, const std::string& key)
{
    auto& s = director()->getScheduler();
    if (!running_) s.pauseTarget(this);
    return s.scheduleOnce(keepAliveDuring(std::move(cb)), this, delay, key);
}

void Node::unschedule(Scheduler::Handle h) { director()->getScheduler().unschedule(h); }
void Node::unschedule(const std::string& key) { director()->getScheduler().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return director()->getScheduler().isScheduled(key, this); }

void Node::unscheduleAllCallbacks()
{
    auto& s = director()->getScheduler();
    // The pause is read before the removal and set again after it, so timers added later to an
    // off-stage node still wait for it to enter.
    const bool paused = s.isTargetPaused(this);
    s.unscheduleAllForTarget(this);
    if (paused) s.pauseTarget(this);
}

Action* Node::runAction(Action* action)
{
    director()->getActionManager().addAction(action, this);
    return action;
}
void Node::stopAllActions() { director()->getActionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* a) { director()->getActionManager().removeAction(a); }
void Node::stopActionByTag(int tag) { director()->getActionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return director()->getActionManager().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const
{
    return director()->getActionManager().getNumberOfRunningActionsInTarget(this);
}

// The parent transform serves as the key of the cache: a change in this node clears worldValid_,
// and a change above shows up as a different parentWorld.
const AffineTransform& Node::worldTransformFor(const AffineTransform& parentWorld)
{
    if (!worldValid_ || worldParent_ != parentWorld) {
        world_ = parentWorld.concat(getNodeToParentTransform());
        worldParent_ = parentWorld;
        worldValid_ = true;
    }
    return world_;
}

void Node::visit(Renderer& r, const AffineTransform& parentWorld, float parentOpacity)
{
    // Returns before the change marks are cleared, so changes made while hidden are still pending
    // when the node shows again.
    if (!visible_) return;
    ++DrawRequest::nodesVisited;
    // A copy: a child's drawing may change this node's transform, and so world_.
    const AffineTransform world = worldTransformFor(parentWorld);
    // Opacities multiply down the tree: 128 under a parent at 0.5 gives about 0.25.
    const float opacity = parentOpacity * (opacity_ / 255.f);
    // Three cases: nothing changed, and the old recording may be drawn again; only something below
    // changed, and the children are visited but may reuse their own recordings; or this node
    // changed, and fresh tells the renderer so.
    const bool fresh = selfChanged_, unchanged = !selfChanged_ && !innerChanged_;
    // Cleared first: a change made while drawing is drawn in the next frame.
    selfChanged_ = innerChanged_ = false;
    // drawAgain can decline even for an unchanged node, which is then recorded like a changed one.
    if (unchanged && r.drawAgain(record_, world, opacity)) return;
    r.beginRecord(record_, world, opacity, fresh);
    // Only full opacity along the whole path covers what lies beneath: a node at 254 gives about
    // 0.996 and reports nothing.
    if (opaque_ && opacity >= 1.f) r.coverRect(world, Rect({0, 0}, contentSize_));
    visitContent(r, world, opacity);
    r.endRecord(record_, fresh);
}

void Node::visitContent(Renderer& r, const AffineTransform& world, float opacity)
{
    // By index, holding one child at a time: drawing code must not free a child
    // mid-walk, and a child added meanwhile is drawn from the next frame on.
    const std::vector<RefPtr<Node>>& kids = childrenToVisit();
    const size_t n = kids.size();
    size_t i = 0;
    // Children at z -1, 0 and 2 are drawn as -1, this node's own content, 0, 2. The second loop
    // goes on from the same i. The fixed n leaves out late additions, and kids.size() is read anew
    // in case children were removed.
    for (; i < n && i < kids.size() && kids[i]->localZ_ < 0; ++i) {
        RefPtr<Node> child = kids[i];
        child->visit(r, world, opacity);
    }
    draw(r, world, opacity);
    for (; i < n && i < kids.size(); ++i) {
        RefPtr<Node> child = kids[i];
        child->visit(r, world, opacity);
    }
}

void Node::setComponent(const std::string& key, NodeComponent* component)
{
    auto it = std::find_if(components_.begin(), components_.end(), [&](auto& e) { return e.first == key; });
    if (it != components_.end()) {
        if (component)
            it->second = component;
        else
            components_.erase(it);
    } else if (component) {
        // Null for an unknown key matches neither branch and changes nothing.
        components_.emplace_back(key, component);
    }
}

NodeComponent* Node::getComponent(const std::string& key) const
{
    for (auto& [k, c] : components_)
        if (k == key) return c.get();
    return nullptr;
}

// clone() builds its copy through this, so a derived class that does not override it is cloned as
// a plain Node.
RefPtr<Node> Node::createEmpty() const { return Node::create(); }

// Writes the fields directly, without the virtual setters or a redraw request. User data, the user
// object and the enter and exit callbacks are not copied; a derived class has to add its own
// fields in an override.
void Node::copyPropertiesTo(Node& n) const
{
    n.tag_ = tag_;
    n.name_ = name_;
    if (n.parent_ && n.localZ_ != localZ_) n.parent_->childrenDirty_ = true;
    n.localZ_ = localZ_;
    n.position_ = position_;
    n.anchor_ = anchor_;
    n.contentSize_ = contentSize_;
    n.scaleX_ = scaleX_;
    n.scaleY_ = scaleY_;
    n.rotation_ = rotation_;
    n.visible_ = visible_;
    n.opaque_ = opaque_;
    n.opacity_ = opacity_;
    n.color_ = color_;
    // The setters were bypassed, so the cached transforms must be dropped by hand.
    n.toParentValid_ = n.worldValid_ = false;
    for (auto& [key, c] : components_)
        if (auto copy = c->cloneComponent()) n.setComponent(key, copy.get());
}

RefPtr<Node> Node::clone() const
{
    RefPtr<Node> n = createEmpty();
    if (!n) return nullptr;
    copyPropertiesTo(*n);
    // Going through the sorted list gives the copies new arrival numbers in the same order, so
    // siblings with equal z keep their places. They are added beside any children createEmpty()
    // already made, and a child whose clone is null is left out.
    for (auto& c : getChildren())
        if (auto cc = c->clone()) n->addChild(cc.get(), c->localZ_, c->tag_);
    return n;
}

} // namespace engine
