// What the game relies on in the scene graph: enter/exit order, removal inside
// callbacks, drawing order, and touch priority with swallowing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// Drives a live scene through a test app and checks the order in which nodes enter, exit, draw and
// are offered touches. Probe nodes append to a log owned by the fixture and TouchRig listeners
// append to the rig's own log, so a test compares one list of strings with the expected order.
// Frames and taps are stepped by hand, so deferred work such as a timer or a scene change waits
// until the test advances the clock. A log has to exist for as long as a callback can still write
// to it.
class Probe : public Node {
public:
    // Borrowed, and null until init runs. Both callbacks use it without a check, so init must come
    // before the probe enters a scene.
    std::vector<std::string>* log = nullptr;
    bool init(std::vector<std::string>* l, const std::string& name)
    {
        log = l;
        setName(name);
        return true;
    }
    void onEnter() override
    {
        // Logged after the base call, while onExit logs before it. The expected orders therefore
        // hold only if the base calls do not themselves walk the children: a base onEnter that
        // entered them would put "enter child" ahead of "enter parent".
        Node::onEnter();
        log->push_back("enter " + getName());
    }
    void onExit() override
    {
        log->push_back("exit " + getName());
        Node::onExit();
    }
};

class SceneGraph : public testsupport::TestApp {
protected:
    std::vector<std::string> log; // outlives the scene, which is torn down after the test body
};

TEST_F(SceneGraph, EnterRunsParentFirstAndExitChildrenFirst)
{
    auto parent = createNode<Probe>(&log, "parent");
    auto child = createNode<Probe>(&log, "child");
    parent->addChild(child.get());
    EXPECT_TRUE(log.empty()) << "nothing enters off stage";

    scene()->addChild(parent.get());
    EXPECT_EQ(log, (std::vector<std::string>{"enter parent", "enter child"}));
    EXPECT_TRUE(child->isRunning());

    log.clear();
    // The two RefPtrs keep both nodes alive after the removal, so isRunning can still be asked of
    // the child.
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"exit child", "exit parent"}));
    EXPECT_FALSE(child->isRunning());
}

TEST_F(SceneGraph, NodeRemovedInsideItsOwnCallbackLivesUntilItReturns)
{
    // Only the parent holds each node; each removes itself from its own callback.
    auto timerNode = Node::create();
    auto actionNode = Node::create();
    auto touchNode = Node::create();
    for (Node* n : {timerNode.get(), actionNode.get(), touchNode.get()}) scene()->addChild(n);
    Node* rawTimer = timerNode.get();
    Node* rawAction = actionNode.get();
    Node* rawTouch = touchNode.get();
    // From here the scene's reference is the last lasting one. Removal inside a callback would
    // destroy the node, and with it the running callback, unless the engine holds a further
    // reference for the length of the call.
    timerNode.reset();
    actionNode.reset();
    touchNode.reset();

    std::vector<int> refsAfterRemoval;
    rawTimer->scheduleOnce(
        [&](float) {
            rawTimer->removeFromParent();
            refsAfterRemoval.push_back(rawTimer->getReferenceCount());
        },
        0.f);
    rawAction->runAction(CallFunc::create([&] {
        rawAction->removeFromParent();
        refsAfterRemoval.push_back(rawAction->getReferenceCount());
    }));
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch&) {
        rawTouch->removeFromParent();
        refsAfterRemoval.push_back(rawTouch->getReferenceCount());
        return true;
    };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(l.get(), rawTouch);

    // One frame runs both the zero-delay timer and the action; the tap below triggers the third
    // removal.
    advanceFrames(1);
    tapAt({0, 0});
    // Checked before the loop, which would pass without testing anything if no callback had run.
    ASSERT_EQ(refsAfterRemoval.size(), 3u);
    for (int refs : refsAfterRemoval) EXPECT_GE(refs, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(SceneGraph, ChildrenOrderByZThenArrival)
{
    auto root = Node::create();
    // Sorted by z, with ties kept in order of arrival: b and e at -1, d at 0, a and c at 5, which
    // reads "bedac".
    const std::vector<std::pair<std::string, int>> adds = {{"a", 5}, {"b", -1}, {"c", 5}, {"d", 0}, {"e", -1}};
    for (auto& [name, z] : adds) {
        auto n = Node::create();
        n->setName(name);
        root->addChild(n.get(), z);
    }
    std::string order;
    for (auto& c : root->getChildren()) order += c->getName();
    EXPECT_EQ(order, "bedac");

    // Changing z must re-sort children that have already been read in order: a moves from 5 to -2
    // and so from fourth place to first.
    root->getChildByName("a")->setLocalZOrder(-2);
    order.clear();
    for (auto& c : root->getChildren()) order += c->getName();
    EXPECT_EQ(order, "abedc");

    // Added once the order was read: in the middle, at the end, and a re-added node
    // arriving after its equals.
    auto add = [&](const std::string& name, int z) {
        auto n = Node::create();
        n->setName(name);
        root->addChild(n.get(), z);
    };
    add("f", 0);
    add("g", 5);
    // The parent holds the only other reference, so without this one b would be destroyed by the
    // removal and could not be added again.
    RefPtr<Node> b(root->getChildByName("b"));
    b->removeFromParent();
    // b now arrives after e at the same z, so the order is a (-2), e and b (-1), d and f (0), c
    // and g (5).
    root->addChild(b.get(), -1);
    order.clear();
    for (auto& c : root->getChildren()) order += c->getName();
    EXPECT_EQ(order, "aebdfcg");
}

TEST_F(SceneGraph, DirectAndDeepLookupsAreApart)
{
    auto root = Node::create();
    auto mid = Node::create();
    auto leaf = Node::create();
    mid->setName("icon_bg");
    leaf->setName("btn");
    leaf->setTag(100);
    mid->addChild(leaf.get(), 0, 100);
    root->addChild(mid.get());
    EXPECT_EQ(root->getChildByName("icon_bg"), mid.get());
    EXPECT_EQ(root->getChildByName("btn"), nullptr);
    // Only this lookup descends through mid to the leaf. The getChildBy calls stop at direct
    // children, which is why the same name and tag give null on root.
    EXPECT_EQ(root->findChildByName("btn"), leaf.get());
    EXPECT_EQ(mid->getChildByTag(100), leaf.get());
    EXPECT_EQ(root->getChildByTag(100), nullptr);
}

TEST_F(SceneGraph, BoundingBoxIsTheSameForAFlippedNode)
{
    auto n = Node::create();
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    Rect normal = n->getBoundingBox();
    n->setScaleX(-1);
    Rect flipped = n->getBoundingBox();
    EXPECT_FLOAT_EQ(normal.origin.x, flipped.origin.x);
    EXPECT_FLOAT_EQ(normal.size.width, flipped.size.width);
    // The anchor is the middle of a 40 by 20 box, so the origin is 100 - 20 = 80 and 100 - 10 =
    // 90. Mirroring about that middle swaps the left and right edges, and the box must still
    // report the smaller x as its origin with a positive width.
    EXPECT_EQ(normal, Rect(80, 90, 40, 20));

    // A 90 degree clockwise turn swaps the box's sides.
    n->setScaleX(1);
    n->setRotation(90);
    Rect turned = n->getBoundingBox();
    EXPECT_NEAR(turned.size.width, 20, 1e-3);
    EXPECT_NEAR(turned.size.height, 40, 1e-3);
    // Clockwise: the local +x axis points down in the parent.
    Vec2 p = n->convertToWorldSpace({40, 10});
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 80, 1e-3);
}

// Attaches listeners that record what they hear. They capture the rig's address, so it must
// neither move nor go away while a touch can still be dispatched to them.
struct TouchRig {
    std::vector<std::string> log;
    RefPtr<EventListenerTouchOneByOne> attach(Node* n, const std::string& name, bool claim, bool swallow)
    {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name and the claim flag are captured by value because the callback runs after attach
        // has returned.
        l->onTouchBegan = [this, name, claim](Touch&) {
            log.push_back("began " + name);
            return claim;
        };
        l->onTouchEnded = [this, name](Touch&) { log.push_back("ended " + name); };
        Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(l.get(), n);
        return l;
    }
};

TEST_F(SceneGraph, TouchesGoFrontMostFirstAndSwallowingStopsOthers)
{
    auto back = Node::create();
    auto front = Node::create();
    auto top = Node::create(); // added later at the same z: drawn above
    scene()->addChild(back.get(), 0);
    scene()->addChild(front.get(), 10);
    scene()->addChild(top.get(), 10);

    TouchRig rig;
    rig.attach(back.get(), "back", true, false);
    rig.attach(front.get(), "front", true, false);
    auto topL = rig.attach(top.get(), "top", false, true);

    tapAt({1, 1});
    // top swallows but returns false from began. Swallowing counts only for a claimed touch, so
    // the others still hear it, and top gets no "ended".
    EXPECT_EQ(rig.log, (std::vector<std::string>{"began top", "began front", "began back", "ended front",
                                                 "ended back"}));

    // A swallowing listener that claims stops everything behind it.
    rig.log.clear();
    topL->onTouchBegan = [&](Touch&) {
        rig.log.push_back("began top");
        return true;
    };
    tapAt({1, 1});
    EXPECT_EQ(rig.log, (std::vector<std::string>{"began top", "ended top"}));

    // Off-stage nodes hear nothing.
    rig.log.clear();
    // top would still claim and swallow if it were asked, so "began back" below shows that leaving
    // the stage silences a listener without detaching it.
    top->removeFromParent();
    front->removeFromParent();
    tapAt({1, 1});
    EXPECT_EQ(rig.log, (std::vector<std::string>{"began back", "ended back"}));
}

TEST_F(SceneGraph, NestedNodesAreOfferedATouchInTheReverseOfTheirDrawingOrder)
{
    // Drawn: aBelow (negative z, before its parent), a, a1, a1x, a2, bBelow, b.
    std::map<std::string, RefPtr<Node>> n;
    for (const char* name : {"a", "aBelow", "a1", "a1x", "a2", "b", "bBelow", "away", "awayKid"})
        n[name] = Node::create();
    scene()->addChild(n["b"].get(), 1);
    scene()->addChild(n["a"].get(), 0);
    // a2 is added before a1 but has the higher z, so arrival order alone would give the wrong
    // result.
    n["a"]->addChild(n["a2"].get(), 2);
    n["a"]->addChild(n["a1"].get(), 0);
    n["a"]->addChild(n["aBelow"].get(), -1);
    n["a1"]->addChild(n["a1x"].get(), 0);
    n["b"]->addChild(n["bBelow"].get(), -5);
    n["away"]->addChild(n["awayKid"].get()); // never on stage

    TouchRig rig;
    // The map hands out nodes by name, so listeners are registered in an order unrelated to
    // drawing. None claims the touch, so it is offered to every node on stage.
    for (auto& [name, node] : n) rig.attach(node.get(), name, false, false);
    tapAt({1, 1});
    EXPECT_EQ(rig.log, (std::vector<std::string>{"began b", "began bBelow", "began a2", "began a1x",
                                                 "began a1", "began a", "began aBelow"}));
}

TEST_F(SceneGraph, ListenerRemovedDuringDispatchIsNotCalledAfterwards)
{
    auto a = Node::create();
    auto b = Node::create();
    scene()->addChild(a.get(), 0);
    scene()->addChild(b.get(), 1);
    TouchRig rig;
    auto la = rig.attach(a.get(), "a", true, false);
    auto front = EventListenerTouchOneByOne::create();
    // b has the higher z and is asked first. It returns false, so the touch would go on to a had
    // its listener not just been removed.
    front->onTouchBegan = [&](Touch&) {
        Director::getInstance()->getEventDispatcher().removeEventListener(la.get());
        return false;
    };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(front.get(), b.get());
    tapAt({0, 0});
    EXPECT_TRUE(rig.log.empty());
}

TEST_F(SceneGraph, ReplacedSceneGoesAtTheNextTick)
{
    auto first = Scene::create("first");
    auto probe1 = createNode<Probe>(&log, "one");
    first->addChild(probe1.get());
    Director::getInstance()->runWithScene(first.get());
    auto second = Scene::create("second");
    auto probe2 = createNode<Probe>(&log, "two");
    second->addChild(probe2.get());
    // Drops the "enter one" entry, leaving only what the replacement causes.
    log.clear();
    Director::getInstance()->replaceScene(second.get());
    // replaceScene only queues the change. The old scene stays current until the next frame, where
    // it exits before the new one enters.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), first.get());
    advanceFrames(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), second.get());
    EXPECT_EQ(log, (std::vector<std::string>{"exit one", "enter two"}));
}

TEST_F(SceneGraph, CloneCopiesTheSubtree)
{
    auto root = Node::create();
    root->setName("row");
    auto child = Node::create();
    child->setName("lab_name");
    child->setPosition(3, 4);
    // The arguments after the child are z order 2 and tag 7, both checked on the copy.
    root->addChild(child.get(), 2, 7);
    auto copy = root->clone();
    ASSERT_TRUE(copy);
    Node* c = copy->getChildByName("lab_name");
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, child.get());
    EXPECT_EQ(c->getTag(), 7);
    EXPECT_EQ(c->getLocalZOrder(), 2);
    EXPECT_EQ(c->getPosition(), Vec2(3, 4));
}

} // namespace
