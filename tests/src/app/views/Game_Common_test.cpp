/*
 * Checks free helper functions and a double-ended queue by calling them directly, mostly from
 * tables of inputs and expected texts that print the input on failure. The chat tests go one step
 * further and feed the produced markup to the rich-text parser, to see that a player's text comes
 * back unchanged. Two things are shared by the whole program: the random source, which is seeded
 * before orders are compared, and the configuration cache, which is saved and put back.
 */
#include "core/ui/HtmlMarkup.h"
#include "src/app/GameEntry.h"
#include "src/app/views/Game_Common.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using nlohmann::json;

namespace {

// The input is a json value because the helpers take any json type and answer an empty text for
// what is not a number.
struct NumberCase {
    json in;
    std::string out;
};

TEST(GameCommonNumbers, ConvertCountUsesTheTenThousandSignFrom100000)
{
    // From 100000 on the number is divided by 10000 and the rest dropped: 123456 gives 12,
    // 1234567.8 gives 123. The largest unsigned value does not fit a signed 64-bit integer, so it
    // must not pass through one. A digit inside a text is still no number.
    const NumberCase cases[] = {
        {99999, "99999"},     {100000, "10万"},
        {123456, "12万"},     {-7, "-7"},
        {2.5, "2.5"},         {3.0, "3"},
        {1234567.8, "123万"}, {"5", ""},
        {nullptr, ""},        {true, ""},
        {json::array(), ""},  {std::uint64_t{18446744073709551615u}, "1844674407370955万"},
    };
    for (const auto& c : cases) EXPECT_EQ(game_convertCount(c.in), c.out) << c.in.dump();
}

TEST(GameCommonNumbers, IntegerConvertCNReadsWholeNumbers)
{
    // Only exactly 10 and -10 drop the leading one; 15 and 110 keep it. A run of zeros inside is
    // read once, as in 1001, and zeros at the end are not read. A decimal counts when it is whole,
    // so 3.0 passes and 2.5 gives an empty text.
    const NumberCase cases[] = {
        {0, "零"},
        {10, "十"},
        {-10, "负十"},
        {7, "七"},
        {15, "一十五"},
        {20, "二十"},
        {105, "一百零五"},
        {110, "一百一十"},
        {1001, "一千零一"},
        {10010, "一万零一十"},
        {-3, "负三"},
        {3.0, "三"},
        // From 100000 on every digit takes its own position's unit.
        {100000, "一十万"},
        {2.5, ""},
        {nullptr, ""},
        {"5", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Integer_convertCN(c.in), c.out) << c.in.dump();
    // The lowest integer has no positive counterpart; it must still convert.
    EXPECT_EQ(Integer_convertCN(std::numeric_limits<std::int64_t>::min()).rfind("负", 0), 0u);
}

TEST(GameCommonClock, FormatsHoursMinutesAndSeconds)
{
    EXPECT_EQ(Time_sencondToHHMMSS(3661), "01:01:01");
    // Hours do not wrap at a day, and with 100 hours the field simply grows to three digits.
    EXPECT_EQ(Time_sencondToHHMMSS(25 * 3600), "25:00:00");
    EXPECT_EQ(Time_sencondToHHMMSS(0), "00:00:00");
    EXPECT_EQ(Time_sencondToHHMMSS(100 * 3600 + 59), "100:00:59");
    // The short form drops whole hours: 3700 seconds are 1 hour, 1 minute and 40 seconds, shown as
    // 01:40.
    EXPECT_EQ(Time_sencondToMMSS(3600 + 100), "01:40");
    EXPECT_EQ(Time_sencondToMMSS(59), "00:59");
    // A countdown that overshoots by a tick shows zero, not a negative clock.
    EXPECT_EQ(Time_sencondToHHMMSS(-1), "00:00:00");
    EXPECT_EQ(Time_sencondToMMSS(-61), "00:00");
}

struct SplitCase {
    std::string s, separator;
    std::vector<std::string> pieces;
};

TEST(GameCommonTexts, StringSplitKeepsEmptyEndPieces)
{
    // Each separator adds a piece, even an empty one, so two separators in a||b give three pieces.
    // An empty text or an empty separator gives no pieces at all, not one empty piece.
    const SplitCase cases[] = {
        {"a|b", "|", {"a", "b"}},
        {"a|", "|", {"a", ""}},
        {"|a", "|", {"", "a"}},
        {"a||b", "|", {"a", "", "b"}},
        {"|", "|", {"", ""}},
        {"", "|", {}},
        {"a", "", {}},
        {"abc", ":", {"abc"}},
        {"1::2", "::", {"1", "2"}},
        // Plain text, not a pattern.
        {"a.b", ".", {"a", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(stringSplit(c.s, c.separator), c.pieces) << c.s;
}

TEST(GameCommonTexts, StringSplitTo2DSplitsEachPiece)
{
    // The separator at the end leaves an empty third piece, and splitting an empty text gives no
    // pieces, hence the empty last row.
    const std::vector<std::vector<std::string>> rows = {{"1", "2"}, {"3"}, {}};
    EXPECT_EQ(stringSplitTo2D("1:2|3|", "|", ":"), rows);
    EXPECT_TRUE(stringSplitTo2D("", "|", ":").empty());
}

TEST(GameCommonTexts, SkipStringAndIsNull)
{
    // Only a prefix is cut off. The same letters at the end stay, and a text shorter than the
    // prefix comes back whole.
    EXPECT_EQ(skipString("guide_bag", "guide_"), "bag");
    EXPECT_EQ(skipString("bag_guide_", "guide_"), "bag_guide_");
    EXPECT_EQ(skipString("guide", "guide_"), "guide");
    EXPECT_TRUE(isNull(""));
    EXPECT_FALSE(isNull(" "));
}

TEST(GameCommonTexts, DownLineStringCountsCharactersByWidth)
{
    // Narrow characters count one underscore and wide ones two, so the first case gives 1 + 1 + 2
    // + 2 = 6. In the cut-off case the a gives one and the lone lead byte two.
    const std::pair<std::string, std::string> cases[] = {
        {"ab中文", "______"},
        {"！", "__"},
        {"😀", "__"},
        {"", ""},
        // A cut-off character still counts once and the walk ends.
        {"a\xe4", "___"},
        // A stray continuation byte counts as one byte.
        {"\x80", "_"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(getDownLineString(in), out) << in;
        EXPECT_EQ(String_getDownLineString(in), out) << in;
    }
}

TEST(GameCommonTexts, ChatEmojiCodesBecomeElements)
{
    // No value means that no code was found, which differs from an empty text. A code is # with
    // exactly three digits: #0123 uses 012 and leaves the 3 as text, and in ##123 the first #
    // stays a plain character.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"", std::nullopt},
        {"hello", std::nullopt},
        {"#12", std::nullopt},
        {"a#12b", std::nullopt},
        {"#0123", "<emoji name=\"#012\" />3"},
        {"hi#001#002", "hi<emoji name=\"#001\" /><emoji name=\"#002\" />"},
        {"##123", "#<emoji name=\"#123\" />"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(transformChatEmojiMsg(in), out) << in;
}

TEST(GameCommonTexts, ChatTextCannotOpenOrCloseAMarkupRun)
{
    // Mixes tags, both kinds of quote and an ampersand right before a real code, so escaping and
    // emoji replacement have to work together in one text.
    const auto out = transformChatEmojiMsg("</font><font color='0xffff0000'>x&#001\"");
    ASSERT_TRUE(out);
    EXPECT_EQ(*out,
              "&lt;/font&gt;&lt;font color=&apos;0xffff0000&apos;&gt;x&amp;<emoji name=\"#001\" />&quot;");
    // The first opening bracket in the result is that of the emoji element, so none from the
    // player's text survived.
    EXPECT_EQ(out->find('<'), out->find("<emoji"));

    // The rich-text label reads it back as the player's characters, with no run opened.
    const auto markup = tolv::html::parseMarkup(*out);
    EXPECT_EQ(tolv::html::plainText(markup), "</font><font color='0xffff0000'>x&#001\"");
    // A default style on every piece shows that the typed font tag had no effect.
    for (const auto& piece : markup.pieces) EXPECT_EQ(piece.style, tolv::html::RunStyle{});
    // Text before the emoji, the emoji itself, and the quote after it.
    ASSERT_EQ(markup.pieces.size(), 3u);
    EXPECT_EQ(markup.pieces[1].kind, tolv::html::PieceKind::Emoji);

    // Content that already is markup keeps its runs.
    EXPECT_EQ(transformChatEmojiMsg("<font size='20'>#005</font>", true),
              "<font size='20'><emoji name=\"#005\" /></font>");
    // The ampersand of an inserted entity must not be escaped again, or < would end up as &amp;lt;
    // instead of &lt;.
    EXPECT_EQ(escapeRichText("a<b>&\"'"), "a&lt;b&gt;&amp;&quot;&apos;");
}

TEST(GameCommonTexts, ColourAttributeIsAlphaThenRedGreenBlue)
{
    // The arguments are red, green, blue, alpha, but alpha is written first: 128 becomes 80, then
    // ff, 00 and 10. Each part keeps two digits.
    EXPECT_EQ(c4bToHexStr({255, 0, 16, 128}), "0x80ff0010");
    EXPECT_EQ(c4bToHexStr({0, 202, 28, 255}), "0xff00ca1c");
}

TEST(GameCommonDump, ScalarsTakeOneLine)
{
    EXPECT_EQ(gameValue_toString(5), "  \"<var>\" = 5");
    EXPECT_EQ(gameValue_toString("x", "name"), "  \"name\" = \"x\"");
    EXPECT_EQ(gameValue_toString(2.5, "f"), "  \"f\" = 2.5");
    EXPECT_EQ(gameValue_toString(false, "b"), "  \"b\" = false");
}

TEST(GameCommonDump, TablesAreSortedAlignedAndIndented)
{
    // Keys at one level are padded to the longest of them, so lv gets three blanks to match empty
    // and items. Array positions count from 0 and stand without quotes.
    const json record = {{"name", "x"}, {"lv", 3}, {"items", {1, {{"id", 7}}}}, {"empty", json::object()}};
    EXPECT_EQ(gameValue_toString(record, "rec"), "  \"rec\" = {\n"
                                                 "      \"empty\" = {\n"
                                                 "      }\n"
                                                 "      \"items\" = {\n"
                                                 "          0 = 1\n"
                                                 "          1 = {\n"
                                                 "              \"id\" = 7\n"
                                                 "          }\n"
                                                 "      }\n"
                                                 "      \"lv\"    = 3\n"
                                                 "      \"name\"  = \"x\"\n"
                                                 "  }");
}

TEST(GameCommonDump, KeysSortNumbersByValueAndTextsByText)
{
    // Eleven entries are the fewest at which the two orders differ: as text, 10 would come before
    // 2.
    json list = json::array();
    for (int i = 0; i < 11; ++i) list.push_back(i);
    const std::string listDump = gameValue_toString(list);
    EXPECT_LT(listDump.find("\n      2  = 2"), listDump.find("\n      10 = 10"));

    // Keys of an object are texts even when they look like numbers, so here 10 does come before 9.
    const std::string textDump = gameValue_toString(json{{"9", 1}, {"10", 2}, {"a", 3}});
    EXPECT_LT(textDump.find("\"10\""), textDump.find("\"9\""));
    EXPECT_LT(textDump.find("\"9\""), textDump.find("\"a\""));
}

TEST(GameCommonDump, TablesBelowTheDepthAreCutOff)
{
    // Four tables inside one another. By default three are written out and the fourth, under c, is
    // cut; with a depth of 1 only the outermost is written.
    const json deep = {{"a", {{"b", {{"c", {{"d", 1}}}}}}}};
    EXPECT_EQ(gameValue_toString(deep), "  \"<var>\" = {\n"
                                        "      \"a\" = {\n"
                                        "          \"b\" = {\n"
                                        "              \"c\" = *MAX NESTING*\n"
                                        "          }\n"
                                        "      }\n"
                                        "  }");
    EXPECT_EQ(gameValue_toString(deep, "v", 1), "  \"v\" = {\n      \"a\" = *MAX NESTING*\n  }");
}

TEST(GameCommonCollections, DequeEndsAndNegativePositions)
{
    // Positions run from first to last, so an empty queue has last one below first, here 0 and -1.
    Deque<int> q;
    EXPECT_EQ(q.first(), 0);
    EXPECT_EQ(q.last(), -1);
    EXPECT_EQ(q.popFront(), std::nullopt);
    EXPECT_TRUE(q.empty());
    EXPECT_EQ(q.first(), 0);

    // A push at the front goes one below first, to -1, which makes both ends equal for a single
    // element.
    q.pushFront(1);
    EXPECT_EQ(q.first(), -1);
    EXPECT_EQ(q.last(), -1);
    EXPECT_EQ(q.popFront(), 1);
    EXPECT_TRUE(q.empty());

    // The 2 sits at position 0, the 3 at -1 and the 4 at -2.
    q.pushBack(2);
    q.pushFront(3);
    q.pushFront(4);
    EXPECT_EQ(q.first(), -2);
    EXPECT_EQ(q.last(), 0);
    EXPECT_EQ(q.popFront(), 4);
    EXPECT_EQ(q.popFront(), 3);
    EXPECT_EQ(q.popFront(), 2);
    EXPECT_EQ(q.popFront(), std::nullopt);
    // Positions are not reset when the queue runs empty: three pops moved first from -2 to 1, and
    // the pop on the empty queue moved nothing.
    EXPECT_EQ(q.first(), 1);
    EXPECT_EQ(q.last(), 0);

    Deque<> records;
    records.pushBack({{"exp", 10}});
    EXPECT_EQ(records.popFront(), json({{"exp", 10}}));
}

TEST(GameCommonCollections, ShuffleIsAPermutationFromTheSeededSource)
{
    // One element has only one order, and a count of zero or less gives an empty list.
    EXPECT_EQ(shuaffleTable(1), std::vector<int>{1});
    EXPECT_TRUE(shuaffleTable(0).empty());
    EXPECT_TRUE(shuaffleTable(-4).empty());

    gameRandomSeed(42);
    const auto first = shuaffleTable(10);
    // Sorted, the result must be 1 to 10 again, which shows that nothing is lost or doubled.
    auto sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    gameRandomSeed(42);
    EXPECT_EQ(shuaffleTable(10), first);
}

TEST(GameCommonCollections, ShuffleReachesEveryOrder)
{
    gameRandomSeed(7);
    std::vector<std::vector<int>> seen;
    for (int i = 0; i < 200; ++i) {
        auto order = shuaffleTable(3);
        if (std::find(seen.begin(), seen.end(), order) == seen.end()) seen.push_back(order);
    }
    // Three elements have 3 * 2 * 1 = 6 orders. The fixed seed makes the 200 draws the same on
    // each run.
    EXPECT_EQ(seen.size(), 6u);
}

TEST(GameCommonConfCache, OnlyTextKeysWithAValueExist)
{
    // The cache is global, so it is copied here and put back at the end. A failed EXPECT does not
    // leave the test, so the last line is still reached.
    const json saved = g_gameConfCache;
    // The wing key is present but null, which counts as missing.
    g_gameConfCache = {{"dxdb", {{"status", 1}}}, {"wing", nullptr}};
    EXPECT_TRUE(GameConfCache_isExist("dxdb"));
    EXPECT_FALSE(GameConfCache_isExist("wing"));
    EXPECT_FALSE(GameConfCache_isExist("levelBuy"));
    EXPECT_FALSE(GameConfCache_isExist(5));
    EXPECT_FALSE(GameConfCache_isExist(nullptr));
    // An array has no text keys, so the lookup has to answer false and not throw.
    g_gameConfCache = json::array();
    EXPECT_FALSE(GameConfCache_isExist("dxdb"));
    g_gameConfCache = saved;
}

} // namespace
