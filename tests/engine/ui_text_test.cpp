// Texts: letters by UTF-8 character, wrapping, and text entry with its events.
#include "ui_fixture.h"

namespace uitest {
namespace {

class TextTest : public UiTest {};

TEST_F(TextTest, LettersByCharacterIndexSkipCharactersWithoutAGlyph)
{
    // Eleven bytes but seven characters, since each of the two CJK characters takes three bytes in
    // UTF-8. An index or length counted in bytes would fail here.
    auto label = Label::createWithTTF("金币 x\n12", "fonts/msyh.ttf", 20);
    place(label, 100, 100);
    // 金 币 ' ' x '\n' 1 2
    EXPECT_EQ(label->getStringLength(), 7);
    // The space and the line break have no letter, yet they keep their index: "x" stays at 3 and
    // "1" at 5.
    const bool hasLetter[] = {true, true, false, true, false, true, true};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(label->getLetter(i) != nullptr, hasLetter[i]) << "letter " << i;
    // One past the end and a negative index both give null.
    EXPECT_EQ(label->getLetter(7), nullptr);
    EXPECT_EQ(label->getLetter(-1), nullptr);
    EXPECT_EQ(label->getLetter(1)->getString(), "币");

    // Letters are nodes: colour them and run actions on them.
    LabelLetter* first = label->getLetter(0);
    first->setColor(Color3B::RED);
    first->runAction(FadeOut::create(0.5f).get());
    // 0.6 s is past the 0.5 s fade, so the opacity has reached its end value.
    advanceSeconds(0.6f);
    EXPECT_EQ(first->getOpacity(), 0);
    // Asking for index 0 again must give a letter that still has the colour set through first.
    EXPECT_EQ(label->getLetter(0)->getColor(), Color3B::RED);

    // The second line sits below the first.
    EXPECT_LT(label->getLetter(5)->getPositionY(), label->getLetter(0)->getPositionY());
    // "1" starts the second line at the left, while "x" is the fourth character of the first, so
    // its x is larger.
    EXPECT_LT(label->getLetter(5)->getPositionX(), label->getLetter(3)->getPositionX());

    // A new text makes new letters; the old ones leave.
    label->setString("ab");
    // No letter is a child right after setString(); getLetter() makes it when asked. The pointer
    // first belongs to the old text and is not used past this point.
    EXPECT_EQ(label->getChildrenCount(), 0u);
    ASSERT_NE(label->getLetter(1), nullptr);
    EXPECT_EQ(label->getLetter(1)->getString(), "b");
}

TEST_F(TextTest, TextWidgetHasLettersToo)
{
    auto text = Text::create("两个 字", "fonts/msyh.ttf", 18);
    place(text, 0, 0);
    EXPECT_NE(text->getLetter(0), nullptr);
    EXPECT_EQ(text->getLetter(2), nullptr);
    EXPECT_NE(text->getLetter(3), nullptr);
}

TEST_F(TextTest, WrapsAtTheWidthInsideWordsAndBetweenCjkCharacters)
{
    auto one = Label::createWithTTF("中", "fonts/msyh.ttf", 20);
    // The height of one line in the same font and size, the measure for the wrapped texts below.
    const float lineH = one->getContentSize().height;

    // Ten characters of about 20 each need some 200, twice the width of 100, so at least two lines
    // come out. The zero height sets no limit, and the reported width is that of the area, not of
    // the longest line.
    auto cjk = Label::createWithTTF("一二三四五六七八九十", "fonts/msyh.ttf", 20, {100, 0});
    EXPECT_FLOAT_EQ(cjk->getContentSize().width, 100);
    EXPECT_GE(cjk->getContentSize().height, 2 * lineH);

    // There is no space to break at, so wrapping only between words would leave this on one line.
    auto word = Label::createWithTTF("abcdefghijklmnopqrstuvwxyz", "fonts/msyh.ttf", 20, {60, 0});
    EXPECT_GE(word->getContentSize().height, 2 * lineH);

    auto spaced = Text::create("aaaa bbbb", "fonts/msyh.ttf", 20);
    spaced->setTextAreaSize({60, 0});
    place(spaced, 0, 0);
    // The break comes after the space: "bbbb" starts the second line.
    EXPECT_LT(spaced->getLetter(5)->getPositionY(), spaced->getLetter(0)->getPositionY());
    // An equal x shows that the space stays on the first line; if it led the second, "bbbb" would
    // be pushed to the right.
    EXPECT_FLOAT_EQ(spaced->getLetter(5)->getPositionX(), spaced->getLetter(0)->getPositionX());
}

TEST(Utf8Prefix, CutsWholeCharactersOnly)
{
    // The limit counts characters, not bytes: "公告板" cut to 2 keeps six bytes, and the four-byte
    // emoji counts as one. A limit above the length keeps the whole text, and 0 keeps nothing.
    struct Case {
        const char* text;
        std::size_t chars;
        const char* kept;
    } cases[] = {
        {"abc", 2, "ab"},   {"abc", 5, "abc"},  {"", 3, ""},
        {"公告板", 2, "公告"}, {"a😀b", 2, "a😀"}, {"公告", 0, ""},
        {"ab\xE5\x85", 3, "ab\xE5\x85"}, // a cut character at the end stays one
    };
    for (const Case& c : cases) EXPECT_EQ(utf8Prefix(c.text, c.chars), c.kept) << c.text << " " << c.chars;
}

TEST_F(TextTest, LineSpacingAddsBetweenLines)
{
    auto a = Label::createWithTTF("a\nb\nc", "fonts/msyh.ttf", 20);
    const float h = a->getContentSize().height;
    // Three lines have two gaps, so 30 more per gap adds 60 to the height.
    a->setLineSpacing(30);
    EXPECT_FLOAT_EQ(a->getContentSize().height, h + 60);
}

class TextFieldTest : public UiTest {
protected:
    // Gives a placed field of a fixed 200x30 whose events are collected in events_, so a test can
    // compare their kind and order as one string.
    TextField* field()
    {
        auto f = TextField::create("请输入", "fonts/msyh.ttf", 20);
        f->ignoreContentAdaptWithSize(false);
        f->setContentSize({200, 30});
        f->setName("field");
        f->addEventListener([this](Ref*, TextField::EventType t) {
            // Indexed by the value of the event type, so the names must stay in the order of that
            // enum.
            static const char* names[] = {"attach", "detach", "insert", "delete"};
            events_ += std::string(events_.empty() ? "" : " ") + names[static_cast<int>(t)];
        });
        return place(f, 200, 200);
    }
    std::string events_;
};

TEST_F(TextFieldTest, TapAttachesAndTypingGivesInsertAndDeleteEvents)
{
    TextField* f = field();
    EXPECT_EQ(f->getPlaceHolder(), "请输入");
    tap(f);
    EXPECT_TRUE(f->isAttachedWithIME());
    Ime::insertText("你好");
    Ime::insertText("a");
    // Takes the "a"; the next two calls each take a whole three-byte character, first "好", then
    // "你".
    Ime::deleteBackward();
    EXPECT_EQ(f->getString(), "你好");
    Ime::deleteBackward();
    Ime::deleteBackward();
    Ime::deleteBackward(); // empty: nothing to delete, no event
    f->detachWithIME();
    Ime::insertText("lost"); // nobody listens now
    EXPECT_EQ(f->getString(), "");
    // There is one insert per insertText() call, not per character: "你好" gives a single one.
    EXPECT_EQ(events_, "attach insert insert delete delete delete detach");
}

TEST_F(TextFieldTest, MaxLengthCountsCharactersAndPasswordsNeverShow)
{
    TextField* f = field();
    f->setMaxLengthEnabled(true);
    f->setMaxLength(3);
    f->attachWithIME();
    // Four characters meet a limit of 3: what fits goes in, "b" is dropped, and it still counts as
    // one insert.
    Ime::insertText("密码ab");
    EXPECT_EQ(f->getString(), "密码a");
    Ime::insertText("c"); // full: no event
    EXPECT_EQ(events_, "attach insert");

    // Switched on with the text already there: its three characters turn into three stars in the
    // dump, while getString() still gives the plain text.
    f->setPasswordEnabled(true);
    const std::string dump = dumpTree();
    EXPECT_EQ(dump.find("密码"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"***\""), std::string::npos) << dump;
    EXPECT_EQ(f->getString(), "密码a");

    // The limit holds for text set by code as well as for typed text.
    f->setString("toolongtext");
    EXPECT_EQ(f->getString(), "too");
}

TEST_F(TextFieldTest, AnotherFieldTakingTheKeyboardDetachesTheFirst)
{
    TextField* f = field();
    auto other = TextField::create();
    place(other, 0, 0);
    f->attachWithIME();
    // No detach call is made on f; it loses the keyboard, and its listener is told, because other
    // takes it.
    other->attachWithIME();
    EXPECT_FALSE(f->isAttachedWithIME());
    EXPECT_EQ(events_, "attach detach");
    other->removeFromParent(); // leaving the stage lets go of the keyboard
    EXPECT_EQ(Ime::current(), nullptr);
}

TEST_F(TextFieldTest, EnlargedTouchArea)
{
    TextField* f = field(); // 200x30 centred at (200, 200)
    // The field spans y 185 to 215, so 225 misses it. A touch height of 60 spans 170 to 230 and
    // takes the point in.
    EXPECT_FALSE(f->hitTest({200, 225}));
    f->setTouchSize({200, 60});
    f->setTouchAreaEnabled(true);
    EXPECT_TRUE(f->hitTest({200, 225}));
}

TEST_F(TextFieldTest, EditBoxEvents)
{
    auto box = EditBox::create({300, 40}, "chat_input.png", TextureResType::Plist);
    box->setPlaceHolder("请输入聊天信息");
    box->setFontSize(20);
    box->setPlaceholderFontSize(20);
    box->setMaxLength(4);
    box->setReturnType(EditBox::KeyboardReturnType::Send);
    place(box, 300, 300);
    ASSERT_NE(box->getBackground(), nullptr);
    // The background is stretched to the size of the box.
    EXPECT_EQ(box->getBackground()->getContentSize(), Size(300, 40));
    std::string log;
    box->addEventListener([&](EditBox*, EditBox::EventType t) {
        // In the order of the event type's values, which index this array.
        static const char* names[] = {"begin", "changed", "end", "return"};
        log += std::string(log.empty() ? "" : " ") + names[static_cast<int>(t)];
    });

    EXPECT_NE(dumpTree().find("请输入聊天信息"), std::string::npos);
    tap(box.get());
    Ime::insertText("hello");
    Ime::pressReturn();
    // The limit of 4 cuts "hello" to "hell". Return also ends the editing, and "end" is reported
    // before "return".
    EXPECT_EQ(box->getText(), "hell");
    EXPECT_EQ(log, "begin changed end return");
    box->setText("x");
    EXPECT_EQ(box->getText(), "x");
}

} // namespace
} // namespace uitest
