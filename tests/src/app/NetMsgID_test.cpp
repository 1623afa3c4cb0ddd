/*
 * Checks the network message table by splitting its entries by name prefix into three spaces: CM_,
 * SM_ and the rest, taken as connection events. Uniqueness is asked only within one space, because
 * the same number may stand under both CM_ and SM_. The tests read static data only and depend on
 * no order.
 */
#include "TableChecks.h"
#include "src/app/NetMsgID.h"

#include <gtest/gtest.h>

namespace {

// Anything with neither prefix lands here, so an entry added under a new prefix upsets the count
// of nine and the range of 1 to 9.
std::vector<NamedValue<int>> connectionEvents()
{
    std::vector<NamedValue<int>> events;
    for (const auto& e : NetMsgID::entries)
        if (!e.name.starts_with("CM_") && !e.name.starts_with("SM_")) events.push_back(e);
    return events;
}

} // namespace

TEST(NetMsgID, HasEveryMessageOfBothDirectionsAndTheConnectionEvents)
{
    // The three parts must add up to the whole, 87 + 142 + 9 = 238, so adding one message changes
    // the total and one part.
    EXPECT_EQ(std::size(NetMsgID::entries), 238u);
    EXPECT_EQ(withPrefix(NetMsgID::entries, "CM_").size(), 87u);
    EXPECT_EQ(withPrefix(NetMsgID::entries, "SM_").size(), 142u);
    EXPECT_EQ(connectionEvents().size(), 9u);
}

TEST(NetMsgID, NumbersAreUniqueWithinEachSpace)
{
    EXPECT_EQ(repeatedNumbers(withPrefix(NetMsgID::entries, "CM_")), std::vector<std::string>{});
    EXPECT_EQ(repeatedNumbers(withPrefix(NetMsgID::entries, "SM_")), std::vector<std::string>{});
    EXPECT_EQ(repeatedNumbers(connectionEvents()), std::vector<std::string>{});
}

TEST(NetMsgID, ConnectionEventsAreOneToNineBelowEveryMessage)
{
    for (const auto& e : connectionEvents()) {
        EXPECT_GE(e.value, 1) << e.name;
        EXPECT_LE(e.value, 9) << e.name;
    }
    for (const auto& e : NetMsgID::entries)
        if (e.name.starts_with("CM_") || e.name.starts_with("SM_")) {
            EXPECT_GT(e.value, 9) << e.name;
        }
}

TEST(NetMsgID, ClientAndServerMessagesMayShareANumber)
{
    static_assert(NetMsgID::CM_REQ_JSONFUNCTION == 2150 && NetMsgID::SM_LEAVE_GUILD == 2150);
    static_assert(NetMsgID::CM_LOGIN == 101 && NetMsgID::SM_LOGIN_ACK == 101);
    static_assert(NetMsgID::CM_HERO_RECALL == 2200 && NetMsgID::SM_ACK_JSONFUNCTION == 2200);
}

TEST(NetMsgID, LookupByName)
{
    struct Case {
        const char* name;
        std::optional<int> number;
    };
    // The lookup is case sensitive: cm_login finds nothing although CM_LOGIN exists.
    const Case cases[] = {
        {"CM_REQ_JSONFUNCTION", 2150},   {"SM_LEAVE_GUILD", 2150},
        {"CM_SELECTCHR", 301},           {"CM_HERO_LOGOUT", 2201},
        {"SM_DB_QUERYCHR_ACK", 200},     {"SM_RECHARGE_VERIFY_RSP", 2403},
        {"SM_SPELL_EX", 2256},           {"LOGIN_SERVER_CONNECTED", 1},
        {"DNS_SERVER_CONNECTFAILED", 9}, {"CM_NO_SUCH_MESSAGE", std::nullopt},
        {"cm_login", std::nullopt},      {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(NetMsgID::lookup(c.name), c.number) << c.name;
}
