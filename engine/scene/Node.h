#pragma once
// The scene-graph node. Parents own their children; a node that is removed
// while one of its callbacks runs stays alive until that callback returns,
// because every dispatch path holds a RefPtr to the node it calls.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawRequest.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class Action;
class Renderer;
class Scene;

// Data an engine module keeps on a node under a key (the layout loader's relayout
// rules, a nested layout's timeline).
class NodeComponent : public Ref {
public:
    // What a clone of the node gets; nothing by default.
    virtual RefPtr<NodeComponent> cloneComponent() const { return nullptr; }
};

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static RefPtr<Node> create();
    virtual bool init() { return true; }

    // --- hierarchy
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    // Direct children only; see findChildByName for a search of the whole subtree.
    Node* getChildByName(const std::string& name) const;
    // Anywhere below this node, depth first in child order.
    Node* findChildByName(const std::string& name) const;
    template <class T> T* getChildByName(const std::string& name) const
    {
        return dynamic_cast<T*>(getChildByName(name));
    }
    template <class T> T* findChildByName(const std::string& name) const
    {
        return dynamic_cast<T*>(findChildByName(name));
    }
    // Children in drawing order: local z-order, then arrival.
    const std::vector<RefPtr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Scene* getScene() const;

    // --- identity
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserObject(Ref* obj) { userObject_ = obj; }
    // One component per key; null removes it.
    void setComponent(const std::string& key, NodeComponent* component);
    NodeComponent* getComponent(const std::string& key) const;

    // --- ordering
    int getLocalZOrder() const { return localZ_; }
    void setLocalZOrder(int z);

    // --- geometry (rotation in degrees, clockwise)
    const Vec2& getPosition() const { return position_; }
    void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }
    const Vec2& getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(const Vec2& a);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& s);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    float getRotation() const { return rotation_; }
    void setRotation(float degrees);

    // --- appearance; opacity and colour cascade to children when drawn
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v);
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o);
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& c);
    // Visible and all ancestors visible.
    bool isVisibleInTree() const;
    // The node's box is opaque wherever it shows (a full-screen frame): what lies
    // wholly beneath it need not be drawn.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque);
    // On stage, and it and every ancestor visible and not wholly transparent: what
    // it draws can reach the screen.
    bool isShown() const { return running_ && shownFrom(this); }
    // What this node draws changed, shown or not: its drawing and its ancestors'
    // are not taken again from the last frame.
    void noteChanged() const
    {
        selfChanged_ = true;
        for (const Node* p = parent_; p; p = p->parent_) p->innerChanged_ = true;
    }

    // --- transforms (kept until the position, anchor, size, scale or rotation changes)
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // Box of (0,0)-(w,h) in the parent's space, normalised so a flip gives the same box.
    Rect getBoundingBox() const;
    // The same in world space.
    Rect getWorldBoundingBox() const;
    Vec2 getWorldPosition() const { return getParent() ? getParent()->convertToWorldSpace(position_) : position_; }

    // --- life cycle: when a subtree joins the running scene, onEnter runs on the
    // parent before its children; when it leaves, onExit runs on the children first.
    // Overrides need not call the base class for the children's sake.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Used by the director for a scene; nodes enter and exit through addChild/removeChild.
    void enterTree();
    void exitTree();
    // Hooks for classes that do not derive; run inside onEnter/onExit.
    void setOnEnterCallback(std::function<void()> cb) { onEnterCb_ = std::move(cb); }
    void setOnExitCallback(std::function<void()> cb) { onExitCb_ = std::move(cb); }
    // Stops actions and timers; called on removal with cleanup.
    virtual void cleanup();

    // --- scheduling (timers pause while the node is off stage)
    void scheduleUpdate(int priority = 0, Scheduler::UpdatePace pace = Scheduler::UpdatePace::EveryFrame);
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    Scheduler::Handle schedule(Scheduler::Callback cb, float interval, const std::string& key = {});
    Scheduler::Handle schedule(Scheduler::Callback cb, float interval, unsigned times, float delay,
                               const std::string& key = {});
    Scheduler::Handle scheduleOnce(Scheduler::Callback cb, float delay, const std::string& key = {});
    void unschedule(Scheduler::Handle h);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- drawing and inspection
    // Draws this node and its subtree; parentOpacity is the displayed opacity above.
    virtual void visit(Renderer& r, const AffineTransform& parentWorld, float parentOpacity);
    // Draws only this node's own content in its local frame.
    virtual void draw(Renderer& /*r*/, const AffineTransform& /*world*/, float /*opacity*/) {}
    virtual std::string typeName() const { return "Node"; }
    // Extra text for the tree dump (a label's string, an image's name).
    virtual std::string describe() const { return {}; }

    // A deep copy of this node and its subtree (no listeners, actions or timers).
    virtual RefPtr<Node> clone() const;

    Node();

protected:
    ~Node() override;
    // Copies this node's own properties into `into` (used by clone).
    virtual void copyPropertiesTo(Node& into) const;
    virtual RefPtr<Node> createEmpty() const;

    void sortChildrenIfNeeded() const;
    virtual void onChildrenChanged() {}
    // The children visit() walks, in drawing order. A container that knows most of
    // its children are out of view (a scrolled list) hands back only those in view.
    virtual const std::vector<RefPtr<Node>>& childrenToVisit() { return getChildren(); }

    // This node's own drawing and its children's, in drawing order (negative z,
    // itself, the rest). A container that shows only some of its children (the
    // rows on view) overrides this and visits those alone.
    virtual void visitContent(Renderer& r, const AffineTransform& world, float opacity);
    // parentWorld after this node's transform; recomputed only when either changed.
    const AffineTransform& worldTransformFor(const AffineTransform& parentWorld);
    // Asks for the next frame to be drawn: call on any change of what draw() shows.
    // Off stage or inside a hidden subtree nothing shows, so nothing is asked.
    void markDirty() const
    {
        noteChanged();
        if (isShown()) requestDraw();
    }

private:
    // `n` and its ancestors are visible and not wholly transparent.
    static bool shownFrom(const Node* n)
    {
        for (; n; n = n->parent_)
            if (!n->visible_ || n->opacity_ == 0) return false;
        return true;
    }
    void detachChild(size_t index, bool cleanup);
    void transformChanged();
    Scheduler::Callback keepAliveDuring(Scheduler::Callback cb);

    mutable std::vector<RefPtr<Node>> children_;
    mutable bool childrenDirty_ = false;
    // Since this node was last drawn: it changed (all under it is drawn anew), or
    // something under it did (its children are visited; the unchanged drawn again).
    mutable bool selfChanged_ = true, innerChanged_ = true;
    DrawRecord record_;
    Node* parent_ = nullptr;
    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;
    std::vector<std::pair<std::string, RefPtr<NodeComponent>>> components_;
    int localZ_ = 0;
    uint64_t arrival_ = 0;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    mutable AffineTransform toParent_;
    AffineTransform world_, worldParent_;
    mutable bool toParentValid_ = false;
    bool worldValid_ = false;
    bool visible_ = true;
    bool opaque_ = false;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool running_ = false;
    std::function<void()> onEnterCb_, onExitCb_;
};

// Creates a T through its default constructor and init(); empty when init fails.
template <class T, class... Args>
RefPtr<T> createNode(Args&&... args)
{
    RefPtr<T> n(new T());
    if (!n->init(std::forward<Args>(args)...)) return nullptr;
    return n;
}

} // namespace engine
