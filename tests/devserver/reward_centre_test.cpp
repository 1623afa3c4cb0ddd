// The development reward centre: three prizes at the first entry, a take of one or all
// reported prize by prize, and nothing seeded again at the next entry.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/features/RewardCentre.h"
#include "devserver_fixture.h"
#include "wire_client.h"

namespace {

namespace id = tolv::wire::id;
using devserver::RewardCentre;
using tolv::wire::WireMessage;

class RewardCentreTest : public devtest::BackendTest {
protected:
    // With the TCP game servers switched off, the test talks to the login and game server objects
    // directly through a GameLink.
    void SetUp() override
    {
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
    }
    // The prize list of an entry.
    std::vector<std::int64_t> enter(bool create)
    {
        std::vector<WireMessage> entry;
        // The device token is the same on every call, so a second call with create false comes
        // back to the character the first one made.
        link_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("dev-prizes"), "Taker",
                                   create, &entry);
        std::vector<std::int64_t> ids;
        // A failed entry also gives an empty list, which looks the same as an entry without
        // prizes; the test therefore checks link_ itself after expecting an empty list.
        if (!link_) return ids;
        for (const auto& m : entry)
            if (m.id == id::SM_CENTER_PRIZE_LIST)
                for (const auto& prize : m.field("PrizeListVec")->asList()) ids.push_back(prize.at(0).asInt());
        return ids;
    }
    // Gives the prize ids in the order their removals were reported; a refused take gives an empty
    // list.
    std::vector<std::int64_t> take(std::int64_t prizeId)
    {
        std::vector<std::int64_t> gone;
        for (const auto& m : link_->send(devtest::clientMessage(id::CM_TAKE_CENTER_PRIZE, {{"PrizeID", prizeId}})))
            if (m.id == id::SM_CENTER_PRIZE_DEL) gone.push_back(devtest::intOf(m, "PrizeID"));
        return gone;
    }
    std::unique_ptr<devtest::GameLink> link_;
};

TEST_F(RewardCentreTest, TheSeedsArriveOnceAndATakeReportsEachPrizeItGave)
{
    const auto ids = enter(true);
    ASSERT_EQ(ids.size(), RewardCentre::seeds().size());
    EXPECT_EQ(take(ids[1]), (std::vector<std::int64_t>{ids[1]}));
    EXPECT_TRUE(take(ids[1]).empty()) << "taken already";
    EXPECT_TRUE(take(987654).empty());
    // A PrizeID of -1 takes whatever is left: the middle prize went before, so the first and third
    // remain, reported in list order.
    EXPECT_EQ(take(-1), (std::vector<std::int64_t>{ids[0], ids[2]}));
    link_->close();
    EXPECT_TRUE(enter(false).empty()) << "seeded once";
    EXPECT_TRUE(link_) << "the second entry";
}

} // namespace
