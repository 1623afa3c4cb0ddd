/*
 * Parses markup strings with parseMarkup and compares the pieces that come back with an expected
 * value. picture() flattens the pieces and their styles into one line, so that a row of kCases can
 * hold a whole parse as input and output, and the parameterised test runs once per row. The tests
 * after the table check what the picture leaves out or the table cannot show well: the link data,
 * a missing colour resolver, the plain text, and very large input.
 */
#include "core/ui/HtmlMarkup.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace tolv::html;

// The colour table of these tests: 28 is known, every other number is not.
std::optional<engine::Color3B> testColors(int id)
{
    // Color3B has no alpha, so a colour taken from the table comes out opaque: 28 is pictured as
    // FF010203.
    if (id == 28) return engine::Color3B(1, 2, 3);
    return std::nullopt;
}

// A short picture of the pieces: "text"(size color link), | for a break, <name> for an emoji.
std::string picture(const Markup& m)
{
    std::string out;
    for (const auto& p : m.pieces) {
        // The blank goes before each piece but the first, breaks included, so "a</br>b" gives "a"
        // | "b" and empty markup gives an empty string.
        if (!out.empty()) out += ' ';
        // A break is drawn without its style, which is why the row BreakKeepsStyle ends in a bare
        // | although the font is still open there.
        if (p.kind == PieceKind::LineBreak) {
            out += '|';
            continue;
        }
        out += p.kind == PieceKind::Emoji ? "<" + p.text + ">" : "\"" + p.text + "\"";
        std::string style;
        // Joins the parts with one blank. The order of the calls below fixes the order in the
        // expected strings: size, colour, link.
        const auto add = [&](const std::string& s) { style += (style.empty() ? "" : " ") + s; };
        // A size of 0 or less counts as not set and is left out. %g drops trailing zeros, so 200
        // prints as "200" and 18.5 as "18.5".
        if (p.style.fontSize > 0) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%g", p.style.fontSize);
            add(buf);
        }
        if (p.style.color) {
            char buf[16];
            const auto& c = *p.style.color;
            // Alpha comes first, as in the eight-digit colours of the markup, so 0x8000ff00 is
            // pictured as 8000FF00 and can be compared by eye.
            std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", c.a, c.r, c.g, c.b);
            add(buf);
        }
        // The link is an index into Markup::links and is negative outside links. The picture shows
        // just the index, so a wrong href would not be noticed here; LinksKeepTheirDataInOrder
        // checks that.
        if (p.style.link >= 0) add("L" + std::to_string(p.style.link));
        if (!style.empty()) out += "(" + style + ")";
    }
    return out;
}

// The name becomes the last part of the test's name, so googletest needs it to be unique and made
// of letters, digits and underscores.
struct Case {
    const char* name;
    std::string markup;
    std::string expected;
};

class MarkupCases : public ::testing::TestWithParam<Case> {};

TEST_P(MarkupCases, ParsesToPieces)
{
    EXPECT_EQ(picture(parseMarkup(GetParam().markup, testColors)), GetParam().expected) << GetParam().markup;
}

// Tags that are accepted vanish from the expected text, while refused ones stay in it letter for
// letter. Most rows use raw strings to keep the quotes readable. The last row needs escapes: \xFF
// and \xC3 are each invalid where they stand, so each gives its own U+FFFD, written as
// \xEF\xBF\xBD.
const Case kCases[] = {
    {"Plain", "hello 世界", R"("hello 世界")"},
    {"Empty", "", ""},
    // font runs as the callers write them
    {"SingleQuotes", "<font size='20' color='0xFFFFE8AB'>a</font>b", R"("a"(20 FFFFE8AB) "b")"},
    {"DoubleQuotesAndBlanks", "<font color = \"0xFFFFE8AB\">a</font>", R"("a"(FFFFE8AB))"},
    {"LowerAndMixedHex", "<font color='0xff00FF00'>g</font>", R"("g"(FF00FF00))"},
    {"AlphaKept", "<font color='0x8000ff00'>g</font>", R"("g"(8000FF00))"},
    {"SixDigitsOpaque", "<font color='0XFF0000'>r</font>", R"("r"(FFFF0000))"},
    {"UnquotedValues", "<font size=24 color=0xFF0000FF>u</font>", R"("u"(24 FF0000FF))"},
    {"UpperCaseNames", "<FONT Color='0xFFFF0000'>x</Font>", R"("x"(FFFF0000))"},
    {"ColorTableNumber", "<font color='28'>name</font>想加你为好友", R"("name"(FF010203) "想加你为好友")"},
    {"UnknownColorNumberKeepsOuter", "<font color='0xFFFF0000'><font color='999'>n</font></font>",
     R"("n"(FFFF0000))"},
    {"SizeClampedAndDecimal", "<font size='5000'>a</font><font size='18.5'>b</font>",
     R"("a"(200) "b"(18.5))"},
    {"NoAttributes", "<font>a</font>", R"("a")"},
    {"UnknownAttributeIgnored", "<font face='x' size='12'>a</font>", R"("a"(12))"},
    {"Nesting", "<font size='30' color='0xFFFF0000'>a<font color='0xFF00FF00'>b</font>c</font>d",
     R"("a"(30 FFFF0000) "b"(30 FF00FF00) "c"(30 FFFF0000) "d")"},
    // breaks and line feeds
    {"Breaks", "a</br>b<br/>c<br>d<BR />e\nf\r\ng", R"("a" | "b" | "c" | "d" | "e" | "f" | "g")"},
    {"BreakKeepsStyle", "<font size='30'>a</br></font>", R"("a"(30) |)"},
    // entities
    {"Entities", "&lt;b&gt; &amp; &quot;x&quot; &apos;y&apos;", R"("<b> & "x" 'y'")"},
    {"OtherEntitiesStay", "&nbsp;&#60;&", R"("&nbsp;&#60;&")"},
    {"EntityInAttribute", "<a href='a&amp;b'>x</a>", R"("x"(L0))"},
    // emoji
    {"Emoji", "hi<emoji name=\"#012\" />!", R"("hi" <#012> "!")"},
    {"EmojiTakesStyle", "<font size='16'><emoji name='#001'></emoji></font>", R"(<#001>(16))"},
    {"EmojiWithoutName", "<emoji />", R"("<emoji />")"},
    {"EmojiBadName", "<emoji name='../x' />", R"("<emoji name='../x' />")"},
    // links
    {"Link", "go <a href='npc:12'>there</a> now", R"("go " "there"(L0) " now")"},
    {"LinkWithoutHref", "<a>x</a>", R"("x"(L0))"},
    {"LinkAndFontNest", "<font color='0xFFFF0000'><a href='1'>a<font size='30'>b</font></a></font>",
     R"("a"(FFFF0000 L0) "b"(30 FFFF0000 L0))"},
    {"TwoLinks", "<a href='1'>a</a><a href='2'>b</a>", R"("a"(L0) "b"(L1))"},
    {"LinkInsideLinkIsText", "<a href='1'>a<a href='2'>b</a>c</a>", R"("a<a href='2'>b"(L0) "c</a>")"},
    {"ClosingClosesInner", "<font color='0xFFFF0000'><a href='q'>x</font>y</a>",
     R"("x"(FFFF0000 L0) "y</a>")"},
    // bad markup shows as text
    {"UnknownTag", "<b>x</b>", R"("<b>x</b>")"},
    {"StrayBrackets", "a < b > c", R"("a < b > c")"},
    {"LoneOpenAtEnd", "a<", R"("a<")"},
    {"DoubleOpen", "<<font>x</font>", R"("<x")"},
    {"TagWithoutEnd", "<font color='0xFFFF0000'", R"("<font color='0xFFFF0000'")"},
    {"TagCutByNextTag", "<font color='1'<br>x", R"("<font color='1'" | "x")"},
    {"BadColor", "<font color='red'>x</font>", R"("<font color='red'>x</font>")"},
    {"BadHexLength", "<font color='0xFFF'>x", R"("<font color='0xFFF'>x")"},
    {"NegativeSize", "<font size='-3'>x", R"("<font size='-3'>x")"},
    {"ZeroSize", "<font size='0'>x", R"("<font size='0'>x")"},
    {"AttributeWithoutValue", "<font bold>x", R"("<font bold>x")"},
    {"UnclosedQuote", "<font color='0xFFFF0000>x", R"("<font color='0xFFFF0000>x")"},
    {"StrayClosing", "</font>x</a>", R"("</font>x</a>")"},
    {"UnclosedRunLastsToEnd", "<font color='0xFFFF0000'>x</br>y", R"("x"(FFFF0000) | "y"(FFFF0000))"},
    {"InvalidUtf8Replaced", "a\xFF\xC3z", "\"a\xEF\xBF\xBD\xEF\xBF\xBDz\""},
};

// Names each test after its row, such as Html/MarkupCases.ParsesToPieces/Plain, so that one row
// can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Html, MarkupCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlMarkup, LinksKeepTheirDataInOrder)
{
    const Markup m = parseMarkup("<a href=\"task:7\">a</a> <a>b</a> <A HREF='x y'>c</A>");
    // A link without href still takes a slot, with an empty string. Without it "x y" would move to
    // index 1 and the indices in the pieces would no longer match.
    EXPECT_EQ(m.links, (std::vector<std::string>{"task:7", "", "x y"}));
}

TEST(HtmlMarkup, ColorNumberWithoutResolverKeepsDefault)
{
    // The same 28 that testColors resolves leaves the colour unset here, but the tag is still
    // accepted and does not show as text.
    EXPECT_EQ(picture(parseMarkup("<font color='28'>n</font>")), R"("n")");
}

TEST(HtmlMarkup, PlainTextAndEmojiFrame)
{
    const Markup m = parseMarkup("<font color='0xFFFF0000'>红</font>字</br>a<emoji name='#012'/>b");
    // A break turns into a line feed and an emoji into its name, so no piece is lost in the plain
    // text.
    EXPECT_EQ(plainText(m), "红字\na#012b");
    EXPECT_EQ(emojiFrameName("#012"), "emoji_#012.png");
}

// Pathological input must neither recurse nor rescan: these finish at once.
TEST(HtmlMarkup, DeepNestingAndBracketFloods)
{
    // 100000 tags of 16 characters, none of them closed. Tags alone make no pieces, so the single
    // "x" is the one piece, and it carries the innermost size.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<font size='12'>";
    deep += "x";
    const Markup nested = parseMarkup(deep);
    ASSERT_EQ(nested.pieces.size(), 1u);
    EXPECT_EQ(nested.pieces[0].style.fontSize, 12);

    // No bracket here starts a valid tag. The whole flood must come back as one text piece, not as
    // one piece per bracket.
    const std::string flood(200000, '<');
    const Markup brackets = parseMarkup(flood);
    ASSERT_EQ(brackets.pieces.size(), 1u);
    EXPECT_EQ(brackets.pieces[0].text, flood);

    // With nothing open, each closing tag is kept as text, so the output equals the input.
    std::string closers;
    for (int i = 0; i < 50000; ++i) closers += "</font></a>";
    EXPECT_EQ(plainText(parseMarkup(closers)), closers);
}

} // namespace
