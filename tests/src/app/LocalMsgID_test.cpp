/*
 * Pins the local message table to its numbers: how many entries it holds, that no two share a
 * number, where the JSON range begins and what a lookup by name gives. The tests only read the
 * static table, so they need no set-up and no order among themselves.
 */
#include "TableChecks.h"
#include "src/app/LocalMsgID.h"

#include <gtest/gtest.h>

TEST(LocalMsgID, HasEveryMessageAndTheBaseWithUniqueNumbers)
{
    EXPECT_EQ(std::size(LocalMsgID::entries), 93u);
    EXPECT_EQ(repeatedNumbers(LocalMsgID::entries), std::vector<std::string>{});
}

TEST(LocalMsgID, JsonRangeStartsAboveTheBase)
{
    static_assert(LocalMsgID::LM_SCRIPT_JSON_MSG_BASEID == 10000);
    std::vector<std::string_view> jsonMessages;
    for (const auto& e : LocalMsgID::entries)
        if (e.value > LocalMsgID::LM_SCRIPT_JSON_MSG_BASEID) jsonMessages.push_back(e.name);
    // Nine of the system's and the core's two guide messages.
    EXPECT_EQ(jsonMessages.size(), 11u);
}

TEST(LocalMsgID, LookupByName)
{
    struct Case {
        const char* name;
        std::optional<int> number;
    };
    // The misses count as much as the hits: the key is spelt MOSNTER, so the name spelt MONSTER
    // must find nothing, and neither may a CM_ name or the empty string.
    const Case cases[] = {
        {"LM_SHOW_LOADING_VIEW", 1},
        {"LM_TIP_NORMAL", 500},
        {"LM_EXIT_GAME", 400},
        {"LM_LOGIN_SHOW_SERVER_SELECTE_VIEW", 1200},
        {"LM_LOGIN_BIND_ACCOUNT_LOGIN", 1211},
        {"LM_SHOW_MOSNTER_NAME_SWITCH", 803},
        {"LM_SCRIPT_JSON_MSG_BASEID", 10000},
        {"LM_SCRIPT_ACTION_OPEN_PANEL", 10006},
        {"LM_SCRIPT_ACTION_PLAY_VOICE", 10011},
        {"LM_SHOW_MONSTER_NAME_SWITCH", std::nullopt},
        {"CM_LOGIN", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalMsgID::lookup(c.name), c.number) << c.name;
}
