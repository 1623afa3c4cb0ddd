#include "core/ui/HtmlLayout.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace tolv::html;
using engine::Size;

// A font of round numbers: ASCII half the size wide, other characters the size, lines
// as high as the size; emoji 24 square.
Size fixedMeasure(const std::string& s, float size)
{
    float w = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) w += c < 0x80 ? size / 2 : size;
    return {w, size};
}
Size fixedEmoji(const std::string&, float)
{
    return {24, 24};
}

TextLayout lay(const std::string& markup, float wrap = 0, float spacing = 0)
{
    LayoutOptions o;
    o.wrapWidth = wrap;
    o.lineSpacing = spacing;
    return layoutMarkup(parseMarkup(markup), o, fixedMeasure, fixedEmoji);
}

// The runs' texts, lines separated by "/".
std::string lines(const TextLayout& l)
{
    std::string out;
    float lastY = -1;
    for (const auto& r : l.runs) {
        if (lastY >= 0 && r.box.origin.y + r.box.size.height > lastY + 0.01f) out += '/';
        out += r.kind == PieceKind::Emoji ? "[" + r.text + "]" : r.text;
        lastY = r.box.origin.y + r.box.size.height;
    }
    return out;
}

TEST(HtmlLayout, LineCountsAndSizes)
{
    struct Row {
        std::string markup;
        float wrap;
        int lines;
        Size size;
    };
    const Row rows[] = {
        {"", 0, 0, {0, 0}},
        {"hello world", 0, 1, {110, 20}},
        {"a</br>b", 0, 2, {10, 40}},
        {"a</br>", 0, 1, {10, 20}},      // a closing break adds no empty line
        {"a</br></br>", 0, 2, {10, 40}}, // but a break after it does
        {"</br>", 0, 1, {0, 20}},
        {"一二三四五六", 0, 1, {120, 20}},
        {"一二三四五六", 50, 3, {40, 60}}, // CJK breaks between any two characters
        {"aaa bbb ccc", 75, 2, {70, 40}},  // Latin at spaces; the trailing space does not count
        {"abcdefghij", 35, 4, {30, 80}},   // a word wider than the line breaks inside
        {"ab一二cd", 45, 2, {40, 40}},
    };
    for (const auto& row : rows) {
        const TextLayout l = lay(row.markup, row.wrap);
        EXPECT_EQ(l.lineCount, row.lines) << row.markup << " at " << row.wrap;
        EXPECT_EQ(l.size, row.size) << row.markup << " at " << row.wrap;
    }
}

TEST(HtmlLayout, WrapsLatinAtSpacesAndDropsLeadingSpaces)
{
    EXPECT_EQ(lines(lay("aaa bbb ccc", 75)), "aaa bbb/ccc");
    const TextLayout l = lay("aaa   bbb", 40);
    EXPECT_EQ(lines(l), "aaa /bbb");
    ASSERT_EQ(l.runs.size(), 2u);
    EXPECT_EQ(l.runs[1].box.origin.x, 0);
    // A word that would fit on a line of its own moves down whole.
    EXPECT_EQ(lines(lay("aa bbbb", 45)), "aa /bbbb");
}

TEST(HtmlLayout, NarrowerWidthsGiveMoreLines)
{
    const std::string text =
        "<font color='0xFFFF0000'>当前销毁的物品是：</font>Sword of the north</br>是否确定销毁？";
    int previous = 0;
    for (float wrap : {0.f, 300.f, 150.f, 80.f, 40.f}) {
        const int n = lay(text, wrap).lineCount;
        EXPECT_GT(n, previous) << "at " << wrap;
        previous = n;
    }
}

TEST(HtmlLayout, RunsShareALineBottomAndKeepTheirStyle)
{
    const TextLayout l = lay("a<font size='40' color='0xFF00FF00'>B</font>c");
    ASSERT_EQ(l.runs.size(), 3u);
    EXPECT_EQ(l.size, Size(40, 40));
    EXPECT_EQ(l.runs[0].box, engine::Rect(0, 20, 10, 20));
    EXPECT_EQ(l.runs[1].box, engine::Rect(10, 0, 20, 40));
    EXPECT_EQ(l.runs[1].fontSize, 40);
    EXPECT_EQ(l.runs[1].color, engine::Color4B(0, 255, 0, 255));
    EXPECT_EQ(l.runs[2].color, engine::Color4B(255, 255, 255, 255)); // the default
}

TEST(HtmlLayout, LineSpacingGoesBetweenLines)
{
    const TextLayout l = lay("a\nb\nc", 0, 5);
    EXPECT_EQ(l.size.height, 3 * 20 + 2 * 5);
    ASSERT_EQ(l.runs.size(), 3u);
    EXPECT_EQ(l.runs[2].box.origin.y, 50);
}

TEST(HtmlLayout, EmojiSitInTheLineAndWrapLikeCharacters)
{
    const TextLayout l = lay("a<emoji name='#001'/>b");
    EXPECT_EQ(lines(l), "a[#001]b");
    ASSERT_EQ(l.runs.size(), 3u);
    EXPECT_EQ(l.runs[1].box, engine::Rect(10, 0, 24, 24));
    EXPECT_EQ(l.runs[2].box.origin.x, 34);
    EXPECT_EQ(l.size, Size(44, 24));

    EXPECT_EQ(lines(lay("ab<emoji name='#001'/>", 30)), "ab/[#001]");
    // Wider than the line: it still shows, alone on its line.
    EXPECT_EQ(lay("<emoji name='#001'/>", 10).size.width, 24);
}

TEST(HtmlLayout, LinksKeepTheirIndexOnEveryLine)
{
    const TextLayout l = lay("x <a href='t'>一二三四</a>", 50);
    EXPECT_EQ(lines(l), "x 一/二三/四");
    std::vector<int> links;
    for (const auto& r : l.runs) links.push_back(r.link);
    EXPECT_EQ(links, (std::vector<int>{-1, 0, 0, 0}));
}

} // namespace
