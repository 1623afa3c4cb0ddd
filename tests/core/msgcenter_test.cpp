/*
 * Registers listeners with the message centre, posts messages and compares the order of the calls
 * with the expected one. Most listeners do no more than add a word to the fixture's `calls`, which
 * makes order, omissions and repeats visible in one comparison. The harder cases change the
 * listener list, drop the last reference or throw from inside a delivery. The centre is a
 * singleton, so the fixture resets it before and after each test.
 */
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "engine/base/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

using ::testing::ElementsAre;
using tolv::MsgCenter;
using tolv::MsgObject;

namespace {

// Sets a flag when it dies, to see how long the centre kept it.
class Target : public engine::Ref {
public:
    // The flag must outlive the target, since the destructor writes to it. Targets whose end does
    // not matter pass nothing.
    explicit Target(bool* dead = nullptr) : dead_(dead) {}
    ~Target() override
    {
        if (dead_) *dead_ = true;
    }

private:
    bool* dead_;
};

class MsgCenterTest : public ::testing::Test {
protected:
    // Reset on both sides, so that neither listeners left by earlier tests nor those of this one,
    // which point into the fixture, carry over.
    void SetUp() override { MsgCenter::resetInstance(); }
    void TearDown() override { MsgCenter::resetInstance(); }

    // A listener that records `name` when it runs.
    MsgCenter::Callback record(const std::string& name)
    {
        // The name is copied but the fixture is held by pointer, so the callback must be gone from
        // the centre before the fixture is.
        return [this, name](int, MsgObject*) { calls.push_back(name); };
    }

    // Fetched while the fixture is constructed, before SetUp resets the centre. The tests
    // therefore rely on resetInstance() emptying this same object and not replacing it.
    MsgCenter* mc = MsgCenter::getInstance();
    // These references hold the targets until the fixture is destroyed, which is after TearDown
    // has dropped the listeners.
    engine::RefPtr<Target> a = engine::makeRef<Target>(), b = engine::makeRef<Target>(),
                           c = engine::makeRef<Target>();
    std::vector<std::string> calls;
};

TEST_F(MsgCenterTest, DeliversInTheOrderAddedAndReAddReplacesInPlace)
{
    mc->addLocalMsgListener(500, a, record("a"));
    mc->addLocalMsgListener(500, b, record("b"));
    mc->addLocalMsgListener(500, c, record("c"));
    // Number and target together identify a listener. This call swaps the callback and keeps the
    // place between a and c, so the count stays at 3.
    mc->addLocalMsgListener(500, b, record("b2"));
    mc->postLocalMsg(500);
    EXPECT_THAT(calls, ElementsAre("a", "b2", "c"));
    EXPECT_EQ(mc->listenerCount(), 3u);
}

TEST_F(MsgCenterTest, NetAndLocalNumbersAreSeparateSpaces)
{
    mc->addNetMsgListener(101, a, record("net"));
    mc->addLocalMsgListener(101, a, record("local"));
    mc->dispatchNetMsg(101);
    mc->postLocalMsg(101);
    // Takes away just the net listener for 101. The second dispatch then adds nothing, and the
    // second post still adds "local".
    mc->removeNetMsgListener(101, a);
    mc->dispatchNetMsg(101);
    mc->postLocalMsg(101);
    EXPECT_THAT(calls, ElementsAre("net", "local", "local"));
}

TEST_F(MsgCenterTest, ListenerRemovedDuringDeliveryIsNotCalledAfterwards)
{
    mc->addLocalMsgListener(7, a, [&](int, MsgObject*) {
        calls.push_back("a");
        mc->removeLocalMsgListener(7, c);                 // later in this delivery
        mc->removeAllListeners(a);                        // itself
        mc->addLocalMsgListener(7, b, record("b-new"));   // replaces b in place, for this delivery too
        mc->addLocalMsgListener(7, c, record("c-again")); // added during the delivery: waits
    });
    mc->addLocalMsgListener(7, b, record("b"));
    mc->addLocalMsgListener(7, c, record("c"));
    mc->postLocalMsg(7);
    // c lost its old entry and its new one waits, so the first post ends with b-new. In the second
    // post a is gone and c comes last.
    EXPECT_THAT(calls, ElementsAre("a", "b-new"));
    calls.clear();
    mc->postLocalMsg(7);
    EXPECT_THAT(calls, ElementsAre("b-new", "c-again"));
}

TEST_F(MsgCenterTest, PostReturnsAfterEveryListenerEvenWhenTheyPostInTurn)
{
    mc->addLocalMsgListener(400, a, [&](int, MsgObject*) {
        calls.push_back("exit");
        // The inner post runs all its listeners before it returns, so "nested" falls between
        // "exit" and "exit done", and "exit 2" has to wait for both.
        mc->postLocalMsg(401);
        calls.push_back("exit done");
    });
    mc->addLocalMsgListener(401, b, record("nested"));
    mc->addLocalMsgListener(400, c, record("exit 2"));
    mc->postLocalMsg(400);
    calls.push_back("after post");
    EXPECT_THAT(calls, ElementsAre("exit", "nested", "exit done", "exit 2", "after post"));
}

TEST_F(MsgCenterTest, TargetIsKeptAliveDuringItsOwnCall)
{
    bool dead = false;
    engine::RefPtr<Target> owned = engine::makeRef<Target>(&dead);
    mc->addLocalMsgListener(1, owned, [&](int, MsgObject*) {
        mc->removeAllListeners(owned.get());
        // From here on only the centre's own reference holds the target. Without that, the
        // destructor would run in the middle of the callback and set `dead`.
        owned.reset(); // the last owner lets go from inside the callback
        calls.push_back(dead ? "dead inside" : "alive inside");
    });
    mc->postLocalMsg(1);
    EXPECT_THAT(calls, ElementsAre("alive inside"));
    EXPECT_TRUE(dead);

    // A target that nobody owns is not retained, so the delivery cannot delete it.
    bool unownedDead = false;
    auto* unowned = new Target(&unownedDead);
    mc->addLocalMsgListener(2, unowned, record("unowned"));
    mc->postLocalMsg(2);
    EXPECT_FALSE(unownedDead);
    // The centre holds a plain pointer to this target, so the listener has to go before the
    // delete.
    mc->removeAllListeners(unowned);
    delete unowned;
}

TEST_F(MsgCenterTest, PayloadLivesForTheDeliveryAndLongerOnlyIfRetained)
{
    engine::RefPtr<tolv::LM_TipInfo> kept;
    mc->addLocalMsgListener(500, a, [&](int, MsgObject* msg) {
        auto* tip = tolv::msgCast<tolv::LM_TipInfo>(msg);
        // Inside a lambda a failed ASSERT returns from the lambda alone; the test itself goes on.
        ASSERT_NE(tip, nullptr);
        calls.push_back(tip->getText());
        kept = tip;
    });
    auto tip = tolv::LM_TipInfo::create();
    tip->setText("背包已满");
    mc->postLocalMsg(500, tip);
    EXPECT_THAT(calls, ElementsAre("背包已满"));
    // Two owners remain, `tip` and `kept`; the centre has let go of the payload by the time the
    // post returns.
    EXPECT_EQ(tip->getReferenceCount(), 2); // the poster's and the listener's
    tip.reset();
    EXPECT_EQ(kept->getReferenceCount(), 1);

    mc->addLocalMsgListener(3, a, [&](int, MsgObject* msg) { calls.push_back(msg ? "object" : "none"); });
    // A post without an object still reaches the listener, with a null message, so callbacks must
    // check before they read it.
    mc->postLocalMsg(3);
    EXPECT_EQ(calls.back(), "none");
}

TEST_F(MsgCenterTest, AFailingListenerDoesNotStopTheOthers)
{
    // The sink writes to `calls` too, which shows when the failure is logged: once, before b is
    // called.
    auto previous = engine::logging::setSink([&](engine::LogLevel, const std::string& text) {
        calls.push_back("log");
        (void)text;
    });
    mc->addLocalMsgListener(9, a, [](int, MsgObject*) { throw std::runtime_error("bad reply"); });
    mc->addLocalMsgListener(9, b, record("b"));
    mc->postLocalMsg(9);
    // Restored before the check, because the sink points into this fixture and must not stay
    // installed.
    engine::logging::setSink(previous);
    EXPECT_THAT(calls, ElementsAre("log", "b"));
}

TEST_F(MsgCenterTest, ObserversRunFirstAndAreNotCounted)
{
    mc->addNetMsgListener(251, a, record("listener"));
    // An observer is added without a message number or a target, and is removed by the id returned
    // here.
    auto id = mc->addNetObserver(record("observer"));
    mc->dispatchNetMsg(251);
    EXPECT_THAT(calls, ElementsAre("observer", "listener"));
    EXPECT_EQ(mc->listenerCount(), 1u);

    // Resetting the centre drops listeners; observers belong to their owners.
    MsgCenter::resetInstance();
    EXPECT_EQ(mc->listenerCount(), 0u);
    mc->dispatchNetMsg(251);
    EXPECT_EQ(calls.back(), "observer");
    // The reset does not do this. Left in place, the observer would call into a destroyed fixture
    // during later tests.
    mc->removeObserver(id);
    calls.clear();
    mc->dispatchNetMsg(251);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MsgCenterTest, CountsAndRemovesByTarget)
{
    mc->addNetMsgListener(1, a, record("x"));
    mc->addNetMsgListener(2, a, record("x"));
    mc->addLocalMsgListener(1, a, record("x"));
    mc->addLocalMsgListener(1, b, record("x"));
    // The count by target spans both number spaces: two net listeners and one local. Removing by
    // target spans them as well and leaves just b's.
    EXPECT_EQ(mc->listenerCount(a), 3u);
    mc->removeAllListeners(a);
    EXPECT_EQ(mc->listenerCount(a), 0u);
    EXPECT_EQ(mc->listenerCount(), 1u);
    mc->removeLocalMsgListener(1, c); // not there: nothing happens
    EXPECT_EQ(mc->listenerCount(), 1u);
}

} // namespace
