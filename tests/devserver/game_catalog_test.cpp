/*
 * Checks the catalogue by calling its functions directly, with no backend or socket: the replies
 * sent on entering the game, and the answer to one JSON request. Both tests parse the reply's JSON
 * text and compare values, so key order and spacing do not matter.
 */
#include "devserver/GameCatalog.h"
#include "devserver/GameCodes.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
namespace codes = devserver::codes;

TEST(GameCatalogTest, EnteringTheGameSendsTheModuleSwitchesFirstAsThreeWords)
{
    const auto replies = devserver::enterGameReplies({});
    ASSERT_FALSE(replies.empty());
    EXPECT_EQ(replies[0].moduleId, codes::MODULE_ID_MODULE_MANAGER);
    EXPECT_EQ(replies[0].funcId, codes::FUNC_ID_SEND_MODULE_SWITCH_INFO);
    const json words = json::parse(replies[0].json);
    for (const char* key : {"SwitchFlag1", "SwitchFlag2", "SwitchFlag3"}) {
        ASSERT_TRUE(words.contains(key)) << key;
        EXPECT_EQ(words[key].get<std::uint64_t>(), 0xFFFFFFFFu) << key;
    }
}

TEST(GameCatalogTest, HasNewQueryEchoesThePanelWithNothingNew)
{
    struct Case {
        std::string request;
        json panel;
    };
    // An empty string, broken text and an array are three requests that carry no panel id; each
    // must still get an answer, with panel 0.
    const Case cases[] = {{R"({"panelid":42})", 42}, {"", 0}, {"not json", 0}, {"[1]", 0}};
    for (const Case& c : cases) {
        auto answer = devserver::answerJsonFunction(codes::MODULE_ID_MODULE_MANAGER,
                                                    codes::FUNC_ID_QUERY_MODULE_HOT, c.request, {});
        ASSERT_TRUE(answer) << c.request;
        EXPECT_EQ(answer->funcId, codes::FUNC_ID_QUERY_MODULE_HOT);
        EXPECT_EQ(json::parse(answer->json), (json{{"panelid", c.panel}, {"flag", 0}})) << c.request;
    }
}

} // namespace
