/*
 * Checks the JSON messages the game exchanges with its server and between its own parts. Values
 * are encoded and posted under two ids, replies are decoded under a depth cap, and fields are read
 * with defaults when missing or of a wrong type. Local script messages pass through the message
 * centre, where a listener turns the content back into JSON. Bad input is expected to give null, a
 * default or nothing sent, and not an exception.
 */
#include "GameServerFixture.h"
#include "core/msg/LocalMessages.h"
#include "engine/base/Log.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"

#include <gmock/gmock.h>

using apptest::JsonCall;
using nlohmann::json;
using ::testing::ElementsAre;

namespace {

class JsonCallTest : public apptest::GameServerFixture {};

// Null and an empty text both go out as empty text. A text is passed on as it is, without quotes
// or a check, and the other kinds are encoded: an empty table becomes {} and so stays distinct
// from no data.
TEST_F(JsonCallTest, DataIsSentByItsKind)
{
    struct Case {
        json data;
        std::string sent;
    };
    const Case cases[] = {
        {nullptr, ""},                                  // nothing
        {"", ""},                                       // an empty text
        {"not json {", "not json {"},                   // a text goes unchecked
        {R"({"ready":"made"})", R"({"ready":"made"})"}, // a ready-made JSON text
        {json::object(), "{}"},                         // an empty table
        {{{"copyid", 3}, {"times", 2}}, R"({"copyid":3,"times":2})"},
        {json::array({1, 2.5, "x", true}), R"([1,2.5,"x",true])"},
    };
    for (const auto& c : cases) JsonMsg_postToGameServer(37, 2, c.data);

    const auto calls = takeJsonCalls();
    // Fatal, because the loop below indexes cases by the position of each call.
    ASSERT_EQ(calls.size(), std::size(cases));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i], (JsonCall{37, 2, cases[i].sent})) << "case " << i;
    }
}

TEST_F(JsonCallTest, WritesTheConsoleLineWithBothIds)
{
    std::vector<std::string> lines;
    auto previous =
        engine::logging::setSink([&](engine::LogLevel, const std::string& text) { lines.push_back(text); });
    JsonMsg_postToGameServer(37, 2);
    // The sink refers to the local lines, so it is replaced before they go out of scope.
    engine::logging::setSink(previous);
    EXPECT_THAT(lines, ElementsAre("JsonMsg_postToGameServer: 37 _ 2"));
}

// The byte 0xff never occurs in UTF-8, and the library's default dump throws on it. The message
// must still go out and decode to an object.
TEST_F(JsonCallTest, TextsThatAreNotUtf8AreRepairedNotThrown)
{
    const json data = {{"name", std::string("bad\xff")}};
    EXPECT_NO_THROW(JsonMsg_postToGameServer(1, 1, data));
    const auto calls = takeJsonCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(JsonMsg_decode(calls[0].data).is_object());
}

TEST(JsonDecode, KeepsIntegersFractionsTextsAndBooleansApart)
{
    const json v = JsonMsg_decode(R"({"i":1,"f":1.5,"z":2.0,"s":"1","b":true,"n":null})");
    ASSERT_TRUE(v.is_object());
    EXPECT_TRUE(v["i"].is_number_integer());
    EXPECT_TRUE(v["f"].is_number_float());
    // 2.0 must stay a fraction although its value is whole, because the integer reader goes by the
    // type.
    EXPECT_TRUE(v["z"].is_number_float());
    EXPECT_TRUE(v["s"].is_string());
    EXPECT_TRUE(v["b"].is_boolean());
    EXPECT_TRUE(v["n"].is_null());
    EXPECT_EQ(JsonMsg_encode(JsonMsg_decode("{}")), "{}");
}

// Covers empty, broken off, followed by more text and ending in a stray comma. Null is the single
// sign of failure, so a reply holding a valid null looks the same.
TEST(JsonDecode, TextThatIsNotJsonGivesNoValue)
{
    for (const char* text : {"", "oops", "{\"a\":1", "{} trailing", "[1,]"}) {
        EXPECT_TRUE(JsonMsg_decode(text).is_null()) << text;
    }
    // A reply's empty text is no data: an empty object, not "no value".
    EXPECT_EQ(JsonMsg_replyData(""), json::object());
    EXPECT_TRUE(JsonMsg_replyData("oops").is_null());
}

// The cap is inclusive: kJsonMaxDepth nested arrays still decode, one more gives null.
TEST(JsonDecode, NestingPastTheDepthCapGivesNoValue)
{
    // Writes all openings and then all closings, so depth 3 with brackets gives [[[]]]. With an
    // empty closing it is a run of openings, as used for the text below.
    auto nested = [](int depth, const char* open, const char* close) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    EXPECT_TRUE(JsonMsg_decode(nested(kJsonMaxDepth, "[", "]")).is_array());
    EXPECT_TRUE(JsonMsg_decode(nested(kJsonMaxDepth + 1, "[", "]")).is_null());
    EXPECT_TRUE(JsonMsg_decode(nested(100000, "{\"a\":", "}")).is_null());
    // Brackets inside texts, escaped quotes included, are no nesting.
    std::string text = R"({"s":"\")" + nested(200, "[", "") + R"("})";
    // The escaped quote does not end the text, so the 200 brackets after it are still content and
    // the value is one quote followed by them.
    EXPECT_EQ(JsonMsg_decode(text)["s"], "\"" + std::string(200, '['));
}

TEST(JsonFields, DefaultsForWhatIsMissingAndALogLineForAWrongType)
{
    // The big number is 2^53 + 1, which a double cannot hold; a detour through floating point
    // would give 9007199254740992.
    const json record = json::parse(R"({"n": 7, "big": 9007199254740993, "f": 1.5, "s": "abc", "id": 12,
                                        "none": null, "list": [1], "flag": true})");
    struct Case {
        json record;
        const char* key;
        std::optional<long long> number;
        std::string text;
        bool logged;
    };
    // Null, an absent key and a record that is no object take the default silently; a value of the
    // wrong type is logged too. Numbers can be read as text, 1.5 giving "1.5", but a text is not
    // read as a number.
    const Case cases[] = {
        {record, "n", 7, "7", false},
        {record, "big", 9007199254740993LL, "9007199254740993", false},
        {record, "f", std::nullopt, "1.5", true}, // a fraction is no integer
        {record, "s", std::nullopt, "abc", true},
        {record, "none", std::nullopt, "dflt", false},
        {record, "absent", std::nullopt, "dflt", false},
        {record, "list", std::nullopt, "dflt", true},
        {record, "flag", std::nullopt, "dflt", true},
        {json::array({1, 2}), "n", std::nullopt, "dflt", false},
        {json(), "n", std::nullopt, "dflt", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        auto previous =
            engine::logging::setSink([&](engine::LogLevel, const std::string& text) { lines.push_back(text); });
        // Both readers run under the same sink, so the logged column means that at least one of
        // them wrote a line. For "s" the text reader succeeds and the integer reader is the one
        // that complains.
        const auto number = JsonMsg_int(c.record, c.key);
        const std::string text = JsonMsg_text(c.record, c.key, "dflt");
        engine::logging::setSink(previous);
        EXPECT_EQ(number, c.number) << c.key;
        EXPECT_EQ(text, c.text) << c.key;
        EXPECT_EQ(!lines.empty(), c.logged) << c.key;
        for (const std::string& line : lines) EXPECT_NE(line.find(c.key), std::string::npos) << line;
    }
}

TEST(JsonDecode, EscapedSlashesBecomePlain)
{
    EXPECT_EQ(JsonMsg_unescapeSlashes(R"({"url":"http:\/\/a.test\/b"})"), R"({"url":"http://a.test/b"})");
    // A lone backslash at the end has no following character to look at and must be kept.
    EXPECT_EQ(JsonMsg_unescapeSlashes("\\"), "\\");
    EXPECT_EQ(JsonMsg_unescapeSlashes(""), "");
}

// Listens on ids on both sides of the posting boundary, so a message that should have been held
// back would appear in heard.
class ScriptMsgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tolv::MsgCenter::resetInstance();
        for (int id : {LocalMsgID::LM_TIP_NORMAL, LocalMsgID::LM_SCRIPT_JSON_MSG_BASEID,
                       LocalMsgID::LM_SCRIPT_GUIDE_AUTO_EQUIP, LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL})
            tolv::MsgCenter::getInstance()->addLocalMsgListener(
                id, target.get(), [this](int msgId, tolv::MsgObject* m) {
                    heard.push_back({msgId, recvScriptMsg(msgId, m)});
                });
    }
    // The listeners capture this fixture and must be gone before it is destroyed.
    void TearDown() override { tolv::MsgCenter::resetInstance(); }

    struct Heard {
        int id;
        json payload;
    };
    engine::RefPtr<engine::Ref> target = engine::makeRef<apptest::Probe>();
    std::vector<Heard> heard;
};

// The boundary id itself is excluded. Arrays count as tables like objects do, while a text or null
// is not posted.
TEST_F(ScriptMsgTest, PostsOnlyTablesAboveTheBoundary)
{
    const json table = {{"panelID", 5}, {"isCloseOtherDlg", true}};
    postScriptMsg(LocalMsgID::LM_SCRIPT_JSON_MSG_BASEID, table);          // the boundary itself
    postScriptMsg(LocalMsgID::LM_TIP_NORMAL, table);                      // below it
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, json("text")); // not a table
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, json(nullptr));
    EXPECT_TRUE(heard.empty());

    postScriptMsg(LocalMsgID::LM_SCRIPT_GUIDE_AUTO_EQUIP, table);
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, json::array({1, true, false}));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].id, LocalMsgID::LM_SCRIPT_GUIDE_AUTO_EQUIP);
    EXPECT_EQ(heard[0].payload, table);
    EXPECT_EQ(heard[1].payload, json::array({1, true, false}));
}

// No message at all gives an empty object, but content that does not parse gives null.
TEST(RecvScriptMsg, ReadsTheContentOfALocalJsonMessage)
{
    EXPECT_EQ(recvScriptMsg(10006, nullptr), json::object());

    auto info = tolv::LM_GeneralInfo::create();
    info->setContentString("[3,true,false]");
    const json list = recvScriptMsg(10009, info.get());
    ASSERT_TRUE(list.is_array());
    EXPECT_EQ(list, json::array({3, true, false}));

    info->setContentString("not json");
    EXPECT_TRUE(recvScriptMsg(10006, info.get()).is_null());

    auto tip = tolv::LM_TipInfo::create();
    tip->setText("{}");
    // The tip's text would be valid JSON, yet it gives null: the content is taken from the general
    // message kind, not from a tip.
    EXPECT_TRUE(recvScriptMsg(10006, tip.get()).is_null());
}

} // namespace
