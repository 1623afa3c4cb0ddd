/*
 * Exercises a store of JSON replies: what it keeps, what it drops when full, and whom it calls.
 * The fixture puts a fresh store into the scene before each test, and the replies sent there are
 * recorded by it under their module and function pair, then delivered to the widgets registered
 * for them. Those widgets write into one shared log, so a test can compare the order and number of
 * calls as well as the stored data. All of this depends on the store being in the scene, since it
 * listens for messages only while it is there.
 */
#include "../GameServerFixture.h"
#include "engine/scene/Scene.h"
#include "src/app/models/Player_MsgData.h"

#include <functional>
#include <gmock/gmock.h>

using nlohmann::json;
using ::testing::ElementsAre;

namespace {

// Being reference counted, it lets a test see from the count whether the store still holds it.
class Subscriber : public engine::Ref, public JsonMsgSubscriber {
public:
    Subscriber(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void onRecv_JsonMsg(int moduleID, int funcID, const json& data) override
    {
        // Logged before the callback runs, so a delivery's own line precedes anything the callback
        // sets off. The payload is dumped without spaces, as in: A 41/3 {"v":1}.
        log_.push_back(name_ + " " + std::to_string(moduleID) + "/" + std::to_string(funcID) + " " +
                       data.dump());
        if (onCall) onCall();
    }
    // Empty unless a test sets it, to change the subscriptions in the middle of a delivery.
    std::function<void()> onCall;

private:
    std::string name_;
    // Shared by all subscribers of a test, which is what makes the order between them visible. The
    // vector must outlive every call.
    std::vector<std::string>& log_;
};

class ReplyStoreTest : public apptest::GameServerFixture {
protected:
    void SetUp() override
    {
        GameServerFixture::SetUp();
        // Read before the store enters the scene, because entering adds a listener of its own.
        listenersBefore = tolv::MsgCenter::getInstance()->listenerCount();
        store = Player_MsgData::create();
        scene()->addChild(store);
    }

    engine::RefPtr<Subscriber> subscriber(const std::string& name)
    {
        return engine::makeRef<Subscriber>(name, log);
    }

    std::size_t listenersBefore = 0;
    engine::RefPtr<Player_MsgData> store;
    std::vector<std::string> log;
};

TEST_F(ReplyStoreTest, KeepsTheLastReplyOfEveryPair)
{
    reply(41, 1, json{{"star", 1}});
    reply(41, 1, json{{"star", 2}});
    reply(99, 7, "");
    reply(5, 5, "not json");

    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(store->getData(41, 1), (json{{"star", 2}}));
    EXPECT_EQ(store->getData(99, 7), json::object()) << "an empty text is stored as an empty object";
    EXPECT_TRUE(store->getData(5, 5).is_null()) << "a text that is not JSON reads as absent";
    EXPECT_TRUE(store->getData(41, 2).is_null());
    EXPECT_TRUE(store->getData(1, 1).is_null());
}

TEST_F(ReplyStoreTest, KeepsABoundedAmountDroppingTheOldestUnsubscribedFirst)
{
    auto a = subscriber("A");
    store->register_widget(7, std::nullopt, a.get()); // every function of module 7
    store->register_widget(8, 2, a.get());            // one function of module 8
    // Six pairs follow with room for four. 8/3 and then 1/1 are dropped, although 7/1 and 8/2 are
    // older, because those two have a subscriber.
    store->setLimits({4, 1u << 20});
    reply(7, 1, json{{"v", 1}});
    reply(8, 2, json{{"v", 1}});
    reply(8, 3, json{{"v", 1}});
    reply(1, 1, json{{"v", 1}});
    reply(1, 2, json{{"v", 1}});
    reply(1, 3, json{{"v", 1}});
    EXPECT_EQ(store->entryCount(), 4u);
    EXPECT_FALSE(store->getData(7, 1).is_null()) << "subscribed through its module";
    EXPECT_FALSE(store->getData(8, 2).is_null()) << "subscribed through its function";
    EXPECT_TRUE(store->getData(8, 3).is_null()) << "the oldest unsubscribed went first";
    EXPECT_TRUE(store->getData(1, 1).is_null());
    EXPECT_FALSE(store->getData(1, 2).is_null());
    EXPECT_FALSE(store->getData(1, 3).is_null());

    // Past the byte bound: a large reply stays while it is the newest, then goes.
    store->setLimits({100, 64u << 10});
    reply(2, 1, json{{"big", std::string(200u << 10, 'x')}});
    EXPECT_FALSE(store->getData(2, 1).is_null());
    reply(2, 2, json{{"v", 1}});
    EXPECT_TRUE(store->getData(2, 1).is_null());
    // The bound holds again once the 200 KiB reply is gone; while that one was the newest, the
    // store was allowed to exceed it.
    EXPECT_LE(store->storedBytes(), 64u << 10);
    EXPECT_FALSE(store->getData(7, 1).is_null());
    // A reply replacing its pair is counted once.
    for (int i = 0; i < 50; ++i) reply(3, 1, json{{"v", i}});
    EXPECT_EQ(store->getData(3, 1), (json{{"v", 49}}));
    // The four are 7/1, 8/2, 2/2 and 3/1. The large reply had already pushed out 1/2 and 1/3, and
    // the fifty replies to 3/1 take one place.
    EXPECT_EQ(store->entryCount(), 4u);

    // Unsubscribed, the module's replies may go too.
    store->unregister_widget(a.get());
    // Lowering the limits trims at once, without waiting for another reply. With nobody
    // subscribed, age alone decides and the newest pair stays.
    store->setLimits({1, 1u << 20});
    EXPECT_EQ(store->entryCount(), 1u);
    EXPECT_EQ(store->getData(3, 1), (json{{"v", 49}}));
}

TEST_F(ReplyStoreTest, DeliversToTheModuleListThenTheFunctionList)
{
    auto a = subscriber("A");
    auto b = subscriber("B");
    store->register_widget(41, 3, a.get());
    store->register_widget(41, std::nullopt, a.get());
    store->register_widget(41, std::nullopt, b.get());

    reply(41, 3, json{{"v", 1}});
    // A registered for the function first, yet its module entry is served first. A widget in both
    // lists is called once for each.
    EXPECT_THAT(log, ElementsAre(R"(A 41/3 {"v":1})", R"(B 41/3 {"v":1})", R"(A 41/3 {"v":1})"));
    log.clear();
    reply(41, 4, "");
    EXPECT_THAT(log, ElementsAre("A 41/4 {}", "B 41/4 {}"));
    log.clear();
    reply(42, 3, "{}");
    EXPECT_TRUE(log.empty());
}

TEST_F(ReplyStoreTest, UnregisteringDropsEveryEntryAndEmptyModules)
{
    auto a = subscriber("A");
    auto b = subscriber("B");
    store->register_widget(41, 3, a.get());
    store->register_widget(41, 3, a.get());
    store->register_widget(41, std::nullopt, b.get());
    store->register_widget(7, std::nullopt, a.get());
    store->register_widget(std::nullopt, 3, a.get()); // no module: ignored
    store->register_widget(41, 3, nullptr);           // no widget: ignored
    // A duplicate registration is kept as a second entry: two for A and one for B.
    EXPECT_EQ(store->widgetCount(41), 3u);
    EXPECT_EQ(store->widgetCount(7), 1u);

    store->unregister_widget(a.get());
    EXPECT_EQ(store->widgetCount(41), 1u);
    EXPECT_EQ(store->widgetCount(7), 0u);
    store->unregister_widget(a.get()); // not registered any more: nothing changes
    store->unregister_widget(b.get());
    EXPECT_EQ(store->widgetCount(41), 0u);

    reply(41, 3, "{}");
    EXPECT_TRUE(log.empty());
}

TEST_F(ReplyStoreTest, AWidgetLeavingDuringADeliveryIsNotCalledAfterwards)
{
    auto a = subscriber("A");
    auto b = subscriber("B");
    auto late = subscriber("late");
    store->register_widget(41, std::nullopt, a.get());
    store->register_widget(41, 3, b.get());
    // Runs while 41/3 is being delivered, after the module list has started and before the
    // function list is reached, so B is removed before its turn.
    a->onCall = [&] {
        store->unregister_widget(b.get());
        store->register_widget(41, 3, late.get());
    };
    reply(41, 3, "{}");
    EXPECT_THAT(log, ElementsAre("A 41/3 {}")) << "the newcomer waits for the next reply";
    log.clear();
    // Left in place, the callback would register the newcomer a second time during the next reply.
    a->onCall = nullptr;
    reply(41, 3, "{}");
    EXPECT_THAT(log, ElementsAre("A 41/3 {}", "late 41/3 {}"));
}

TEST_F(ReplyStoreTest, IsTheInstanceOnlyWhileInTheScene)
{
    EXPECT_EQ(Player_MsgData::getInstance(), store.get());
    EXPECT_EQ(tolv::MsgCenter::getInstance()->listenerCount(), listenersBefore + 1);
    auto a = subscriber("A");
    const int held = a->getReferenceCount();
    store->register_widget(41, std::nullopt, a.get());
    // The store retains a registered widget, so it must give that reference back when it leaves
    // the scene.
    EXPECT_EQ(a->getReferenceCount(), held + 1);
    reply(41, 1, "{}");
    EXPECT_THAT(log, ElementsAre("A 41/1 {}"));
    log.clear();

    store->removeFromParent();
    EXPECT_EQ(Player_MsgData::getInstance(), nullptr);
    EXPECT_EQ(tolv::MsgCenter::getInstance()->listenerCount(), listenersBefore);
    EXPECT_EQ(a->getReferenceCount(), held) << "a store that left holds no widget";
    reply(41, 2, "{}");
    EXPECT_TRUE(store->getData(41, 2).is_null()) << "no replies are stored after exit";

    // The next stay starts with an empty store.
    auto next = Player_MsgData::create();
    scene()->addChild(next);
    EXPECT_EQ(Player_MsgData::getInstance(), next.get());
    EXPECT_TRUE(next->getData(41, 1).is_null());
    reply(41, 1, "{}");
    // Registrations do not carry over either: the widget belonged to the store that left.
    EXPECT_TRUE(log.empty());
}

TEST_F(ReplyStoreTest, AReplacedStoreLeavingLaterKeepsTheNewInstance)
{
    // Two stores are in the scene for a moment and the later one becomes the instance. The earlier
    // one may clear the instance on leaving only if it is still the instance itself.
    auto next = Player_MsgData::create();
    scene()->addChild(next);
    store->removeFromParent();
    EXPECT_EQ(Player_MsgData::getInstance(), next.get());
}

} // namespace
