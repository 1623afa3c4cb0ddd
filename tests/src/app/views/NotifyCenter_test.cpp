/*
 * Checks NotifyCenter, a shared hub that delivers a tagged JSON message to the listeners
 * registered for that tag. The tests reach it through getInstance(), since its registrations
 * outlive a released instance and would otherwise leak from one test into the next. Effects are
 * measured in two ways: by what the listeners record, and by the reference count of the observing
 * node, which rises by one per entry held. The fixture therefore keeps one reference of its own to
 * the nodes it makes and unregisters them after the test.
 */
#include "engine/base/Log.h"
#include "src/app/views/Game_Common.h"

#include <gtest/gtest.h>

using engine::Node;
using engine::RefPtr;

namespace {

class NotifyCenterTest : public ::testing::Test {
protected:
    // Unregistering comes first because releaseInstance() does not clear the lists. Listeners in
    // these tests capture locals by reference, so an entry left behind would call into a finished
    // test on a later post.
    void TearDown() override
    {
        for (auto& node : observers_) NotifyCenter::getInstance()->removeObserver(node.get());
        NotifyCenter::releaseInstance();
    }

    // A node that the test keeps and that is removed from the hub afterwards.
    Node* makeObserver()
    {
        // The vector's reference is the baseline of the count checks: 1 means the hub holds
        // nothing, and each entry adds 1.
        observers_.push_back(Node::create());
        return observers_.back().get();
    }

    static void post() { NotifyCenter::getInstance()->postNotify(NotifyTag::GOTO_MAINSCENE); }
    static void observe(Node* target, const NotifyCenter::Listener& listener)
    {
        NotifyCenter::getInstance()->addObserver(target, listener, NotifyTag::GOTO_MAINSCENE);
    }

    std::vector<RefPtr<Node>> observers_;
};

TEST_F(NotifyCenterTest, SameTargetAndListenerAreKeptOnce)
{
    Node* panel = makeObserver();
    int calls = 0;
    // One named Listener is passed to both calls, which is what makes them duplicates. Two lambdas
    // with the same text count as two listeners, as the next test shows.
    const NotifyCenter::Listener close = [&](const nlohmann::json&) { ++calls; };
    observe(panel, close);
    observe(panel, close);
    // One reference from observers_ plus one from the single entry; a second entry would make it
    // 3.
    EXPECT_EQ(panel->getReferenceCount(), 2);
    post();
    EXPECT_EQ(calls, 1);
}

TEST_F(NotifyCenterTest, RemovingATargetDropsEveryEntryAndReference)
{
    Node* panel = makeObserver();
    int calls = 0;
    observe(panel, [&](const nlohmann::json&) { ++calls; });
    observe(panel, [&](const nlohmann::json&) { ++calls; });
    NotifyCenter::getInstance()->addObserver(
        panel, [&](const nlohmann::json&) { ++calls; }, "OTHER");
    // One own reference plus three entries, two under the main-scene tag and one under "OTHER".
    EXPECT_EQ(panel->getReferenceCount(), 4);
    post();
    EXPECT_EQ(calls, 2);

    // No tag is passed, so the entries under both tags go and the count falls from 4 to 1. The
    // posts below must then leave calls at 2.
    NotifyCenter::getInstance()->removeObserver(panel);
    EXPECT_EQ(panel->getReferenceCount(), 1);
    post();
    NotifyCenter::getInstance()->postNotify("OTHER");
    EXPECT_EQ(calls, 2);
}

TEST_F(NotifyCenterTest, MissingArgumentsAddNothing)
{
    Node* panel = makeObserver();
    auto hub = NotifyCenter::getInstance();
    hub->addObserver(
        nullptr, [](const nlohmann::json&) {}, NotifyTag::GOTO_MAINSCENE);
    // An empty Listener and an empty Callback are tried separately, as addObserver takes either
    // kind.
    hub->addObserver(panel, NotifyCenter::Listener(), NotifyTag::GOTO_MAINSCENE);
    hub->addObserver(panel, NotifyCenter::Callback(), NotifyTag::GOTO_MAINSCENE);
    hub->addObserver(
        panel, [](const nlohmann::json&) {}, "");
    hub->removeObserver(nullptr);
    // Three of the calls above named this panel, so a single accepted one would show here as 2.
    EXPECT_EQ(panel->getReferenceCount(), 1);
}

TEST_F(NotifyCenterTest, OnePostClosesEveryPanelThatRemovesItselfMeanwhile)
{
    auto root = Node::create();
    std::vector<std::string> closed;
    for (const char* name : {"bag", "shop", "chat"}) {
        // This reference ends with the loop pass, leaving the panel to root and the hub. The
        // listener gives up both while it runs. These panels are not in observers_, so they must
        // unregister themselves.
        auto panel = Node::create();
        panel->setName(name);
        root->addChild(panel);
        // Captured as a plain pointer: a RefPtr inside the listener would add an owner of its own
        // and hide whether the post keeps the panel alive.
        Node* self = panel.get();
        observe(self, [self, &closed](const nlohmann::json&) {
            NotifyCenter::getInstance()->removeObserver(self);
            self->removeFromParent();
            // Still alive: the post holds it until this listener returns.
            closed.push_back(self->getName());
        });
    }
    post();
    EXPECT_EQ(closed, (std::vector<std::string>{"bag", "shop", "chat"}));
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(NotifyCenterTest, APostDeliversToTheEntriesPresentWhenItBegan)
{
    Node* first = makeObserver();
    Node* second = makeObserver();
    Node* late = makeObserver();
    std::vector<std::string> calls;
    // Changes the list in the middle of a post, in both directions. The removed "second" is still
    // called in that round, and the added "late" waits for the next one.
    observe(first, [&](const nlohmann::json&) {
        calls.push_back("first");
        NotifyCenter::getInstance()->removeObserver(second);
        observe(late, [&](const nlohmann::json&) { calls.push_back("late"); });
    });
    observe(second, [&](const nlohmann::json&) { calls.push_back("second"); });

    post();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    post();
    // "late" was added twice (once per post of "first"), but as two different listeners.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(NotifyCenterTest, ListenersReceiveTheData)
{
    Node* panel = makeObserver();
    nlohmann::json received;
    NotifyCenter::getInstance()->addObserver(
        panel, [&](const nlohmann::json& d) { received = d; }, "DATA");
    NotifyCenter::getInstance()->postNotify("DATA", {{"id", 3}});
    EXPECT_EQ(received, nlohmann::json({{"id", 3}}));
}

TEST_F(NotifyCenterTest, APostWritesTheConsoleLineEvenWithoutObservers)
{
    std::vector<std::string> lines;
    // setSink returns the sink it replaces. That one is put back before the check, because the
    // temporary sink writes to a local vector.
    auto previous =
        engine::logging::setSink([&](engine::LogLevel, const std::string& text) { lines.push_back(text); });
    NotifyCenter::getInstance()->postNotify("NOBODY");
    // An empty tag writes no line, so two posts leave one entry.
    NotifyCenter::getInstance()->postNotify("");
    engine::logging::setSink(previous);
    EXPECT_EQ(lines, std::vector<std::string>{"----------->>: NOBODY"});
}

TEST_F(NotifyCenterTest, ReleasingTheInstanceKeepsTheLists)
{
    auto scene = Node::create();
    NotifyCenter* hub = NotifyCenter::getInstance();
    EXPECT_EQ(hub, NotifyCenter::getInstance());
    EXPECT_EQ(hub->getReferenceCount(), 1);
    // The hub is itself a node, so a scene can own it alongside the singleton's own reference.
    scene->addChild(hub);
    EXPECT_EQ(hub->getReferenceCount(), 2);

    Node* panel = makeObserver();
    int calls = 0;
    observe(panel, [&](const nlohmann::json&) { ++calls; });
    NotifyCenter::releaseInstance();
    // The scene's reference keeps the old node until the scene lets it go.
    EXPECT_EQ(hub->getReferenceCount(), 1);
    // Drops the last reference counted above, so the hub pointer must not be used after this.
    scene->removeAllChildren();

    // Goes through a newly obtained instance, yet the panel registered before the release is still
    // called.
    post();
    EXPECT_EQ(calls, 1);
    NotifyCenter::getInstance()->removeObserver(panel);
    EXPECT_EQ(panel->getReferenceCount(), 1);
    post();
    EXPECT_EQ(calls, 1);
}

} // namespace
