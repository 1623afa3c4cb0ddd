// What the game world lends features that act across characters: one stay
// reaching another's, and a calendar that tests move on.
#include "core/wire/MessageIds.h"
#include "devserver/Feature.h"
#include "devserver/GameCodes.h"
#include "devserver_fixture.h"

#include <thread>

namespace {

namespace id = tolv::wire::id;
using tolv::wire::WireMessage;

// Two characters can be in the game at once here, each on its own link and device token, which is
// what reaching from one to another needs.
class WorldReachTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(data_.path().empty());
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
    }

    std::unique_ptr<devtest::GameLink> play(const std::string& device, const std::string& name)
    {
        return devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken(device), name);
    }

    // What the link received within a second, until a message of the number came.
    static const WireMessage* awaitOn(devtest::GameLink& link, std::vector<WireMessage>& seen, int number)
    {
        // A hundred rounds of 10 ms make up the second. The result points into seen, so it stays
        // valid only until the caller adds to that vector.
        for (int i = 0; i < 100; ++i) {
            auto mail = link.take();
            seen.insert(seen.end(), mail.begin(), mail.end());
            if (const WireMessage* hit = devtest::findIn(seen, number)) return hit;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return nullptr;
    }
};

TEST_F(WorldReachTest, AStayReachesAnotherCharactersTurnOnlyWhileItIsInTheGame)
{
    auto alice = play("dev-reach-a", "Alice");
    auto bob = play("dev-reach-b", "Bob");
    ASSERT_TRUE(alice && bob);
    auto world = backend_.world();
    const auto bobId = world->onlineRoleId("Bob");
    ASSERT_TRUE(bobId);
    EXPECT_EQ(world->onlineRoles().size(), 2u);

    // The function runs in Bob's turn, not at once in the test, so his link is polled for the
    // message.
    ASSERT_TRUE(world->deliverTo(*bobId, [](devserver::PlayerContext& ctx) {
        ctx.send(devserver::intValue(ctx.player.roleId, devserver::codes::INTVALUE_GOLD, 4242));
    }));
    std::vector<WireMessage> seen;
    const WireMessage* pushed = awaitOn(*bob, seen, id::SM_INTVALUE_CHANGED);
    ASSERT_TRUE(pushed);
    EXPECT_EQ(devtest::intOf(*pushed, "Value"), 4242);
    EXPECT_EQ(devtest::intOf(*pushed, "ObjID"), *bobId);
    // What is sent through Bob's context must not show up on Alice's link.
    EXPECT_TRUE(alice->take().empty());

    bob->close();
    EXPECT_FALSE(world->onlineRoleId("Bob"));
    // The id was taken while Bob was in the game, so the refusal comes from his leaving and not
    // from an unknown id.
    EXPECT_FALSE(world->deliverTo(*bobId, [](devserver::PlayerContext&) { ADD_FAILURE() << "ran after leaving"; }));
}

TEST_F(WorldReachTest, TheCalendarMovesOnWhenATestSaysSo)
{
    auto world = backend_.world();
    const auto before = world->now();
    const auto day = world->today();
    world->advanceClock(std::chrono::hours(24));
    // The real clock runs on between the two readings, so the gap may be a little more than 24
    // hours.
    EXPECT_GE(world->now() - before, std::chrono::hours(24));
    EXPECT_EQ(world->today(), day + 1);
}

} // namespace
