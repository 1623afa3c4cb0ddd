// The chat window and the mini box against a recording game server: what each send
// channel sends, the world prompt's conditions, which tabs a line joins, the line
// limit with blocked speakers, and what received text may do on screen.
#include "../../GameServerFixture.h"

#include "core/game/KeyWordFilter.h"
#include "core/ui/HTMLLabel.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Game_UserDefault.h"
#include "src/app/NetMsgID.h"
#include "src/app/UserDefaultKey.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/roleChat/ChatLine.h"
#include "src/app/views/roleChat/ChatMsgView.h"
#include "src/app/views/roleChat/ChatView.h"

namespace {

namespace T = TextMessageType;

// Each test gets a new window on the scene. The scene owns it and chat only borrows it, so chat
// must not be used after the base TearDown.
class ChatViewTest : public apptest::GameServerFixture {
protected:
    void SetUp() override
    {
        GameServerFixture::SetUp();
        // The resource root is set before the window is created, so that its layout can be found.
        // The check on the first list stops the test body from running with a window that did not
        // load.
        engine::FileUtils::getInstance().setResourceRoot(TEST_RES_DIR);
        auto view = ChatView::create();
        scene()->addChild(view.get());
        chat = view.get();
        ASSERT_NE(chat->listView(1), nullptr);
    }
    void TearDown() override
    {
        // The filter is one shared object, so words set by one test would otherwise still be
        // replaced in the next.
        tolv::KeyWordFilter::getInstance()->setWords({});
        GameServerFixture::TearDown();
    }

    struct Said {
        int type;
        std::string content;
        bool operator==(const Said&) const = default;
    };
    // Takes the messages out of the server's queue, so each call reports only what was sent since
    // the one before. Messages other than chat are dropped along the way.
    std::vector<Said> said()
    {
        std::vector<Said> out;
        for (const auto& m : takeReceived())
            if (m.id == NetMsgID::CM_SAY)
                out.push_back({static_cast<int>(m.field("MsgType")->asInt()), m.field("MsgContent")->asText()});
        return out;
    }
    void type(const std::string& text)
    {
        chat->setInputText(text);
        chat->sendInput();
    }
    // Each call makes a new message, so a window that still holds an earlier one does not see it
    // change. The static keeps only the newest alive: use the returned reference before calling
    // again.
    static const tolv::SM_TextMessage& line(int type, const std::string& sender, const std::string& content)
    {
        static engine::RefPtr<tolv::SM_TextMessage> msg;
        msg = tolv::SM_TextMessage::create();
        msg->setType(type);
        msg->setMsgSender(sender);
        msg->setMsgContent(content);
        return *msg;
    }
    // The row's content node of tab n's newest row.
    engine::Node* newestContent(int n)
    {
        // Rows are appended, so the newest is at the back. An empty list gives null, and a
        // dynamic_cast of that is null again, which the callers check.
        auto items = chat->listView(n)->getItems();
        return items.empty() ? nullptr : items.back()->getChildByName("lab_content");
    }

    ChatView* chat = nullptr;
};

TEST_F(ChatViewTest, EachChannelSendsItsPrefixAndLeavesTheInputAsThePlayerExpects)
{
    tolv::MainPlayerModel::getInstance()->setVipLevel(5); // no world prompt here
    struct Case {
        int channel;
        const char* typed;
        Said sent;
        const char* inputAfter;
    };
    // The prefix is put on when the line is sent: none for channel 1, !$ for 2, !~ for 3 and !!
    // for 4. Channel 5 sends the typed line unchanged, as the player has already written the slash
    // and the name.
    const Case cases[] = {
        {1, "你好", {T::MSGTYPE_SAY, "你好"}, ""},
        {2, "你好", {T::MSGTYPE_HORN, "!$你好"}, ""},
        {2, "@go 1", {T::MSGTYPE_HORN, "@go 1"}, ""}, // a command goes as typed
        {3, "你好", {T::MSGTYPE_GUILD, "!~你好"}, ""},
        {4, "你好", {T::MSGTYPE_GROUP, "!!你好"}, ""},
        {5, "/阿飞 你好", {T::MSGTYPE_WHISPER, "/阿飞 你好"}, ""}, // no set-up: cleared
    };
    for (const Case& c : cases) {
        chat->setSendChannel(c.channel);
        type(c.typed);
        EXPECT_EQ(said(), std::vector<Said>{c.sent}) << c.typed;
        EXPECT_EQ(chat->getInputText(), c.inputAfter) << c.typed;
    }
    // "-test" shows the debug window and sends nothing; with more around it, it is text.
    type("-test");
    EXPECT_TRUE(said().empty());
    EXPECT_EQ(chat->getInputText(), "");
    // The loop ended on the whisper channel. Back on channel 1 nothing is added, so the sent text
    // can be compared as typed.
    chat->setSendChannel(1);
    type("-test 1");
    EXPECT_EQ(said(), (std::vector<Said>{{T::MSGTYPE_SAY, "-test 1"}}));
    // An empty line is dropped before it reaches the server.
    type("");
    EXPECT_TRUE(said().empty());
}

TEST_F(ChatViewTest, AWhisperSetUpStaysForTheNextLineAndSelectsTheWhisperTab)
{
    // One call opens the window, selects tab 5 and the whisper channel, and puts the name with its
    // trailing blank into the input.
    chat->showPrivateChatView("阿飞");
    EXPECT_TRUE(chat->isVisible());
    EXPECT_EQ(chat->getShowChatMsg(), 5);
    EXPECT_EQ(chat->getCurChatType(), T::MSGTYPE_WHISPER);
    EXPECT_EQ(chat->getInputText(), "/阿飞 ");
    chat->setInputText("/阿飞 在吗");
    chat->sendInput();
    EXPECT_EQ(said(), (std::vector<Said>{{T::MSGTYPE_WHISPER, "/阿飞 在吗"}}));
    EXPECT_EQ(chat->getInputText(), "/阿飞 ");
    // The command replaces the whole input, so the name is gone from it. That clears the field
    // only; the name itself is still remembered, as the last lines show.
    type("@cmd");
    EXPECT_EQ(chat->getInputText(), "") << "a command clears instead";
    // Choosing tab 6 also moves sending back to plain speech and empties the input, so a line
    // typed there does not go to the whisper partner.
    chat->showWhichChatType(6);
    EXPECT_EQ(chat->getCurChatType(), T::MSGTYPE_SAY);
    EXPECT_EQ(chat->getInputText(), "");
    chat->setSendChannel(5);
    EXPECT_EQ(chat->getInputText(), "/阿飞 ") << "the set-up is kept while the window lives";
}

TEST_F(ChatViewTest, AWorldLineBelowVipFiveWaitsForThePromptUnlessTickedToday)
{
    auto* player = tolv::MainPlayerModel::getInstance();
    const std::string key = DayPrompt::storeKey(UserDefaultKey::WorldHorn);
    chat->setSendChannel(2);
    player->setVipLevel(4);
    // Any stored text other than today's date counts as an old tick. The attempt to send must both
    // ask and wipe the entry.
    engine::UserDefault::getInstance().setStringForKey(key, "someday");
    type("喊话");
    EXPECT_TRUE(said().empty()) << "the prompt decides";
    EXPECT_EQ(chat->getInputText(), "喊话");
    EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey(key), "") << "an old day is forgotten";

    // Today's date under the key lets the same line through at level 4, without a prompt.
    engine::UserDefault::getInstance().setStringForKey(key, DayPrompt::today());
    type("喊话");
    EXPECT_EQ(said(), (std::vector<Said>{{T::MSGTYPE_HORN, "!$喊话"}}));

    // The tick is removed first, so that level 5 alone must let the line through.
    engine::UserDefault::getInstance().deleteValueForKey(key);
    player->setVipLevel(5);
    type("喊话");
    EXPECT_EQ(said(), (std::vector<Said>{{T::MSGTYPE_HORN, "!$喊话"}}));
}

TEST_F(ChatViewTest, LinesJoinTheirTabsAndTheOldestLeavesWithOnlyItsOwnRow)
{
    struct Case {
        int type;
        std::vector<int> tabs; // tabs whose line count grows
    };
    // Tab 1 collects what any of the other tabs gets, and some types besides. Map and extended
    // hint lines go to tab 1 only, and small horn and plain hint lines to none.
    const Case cases[] = {
        {T::MSGTYPE_HORN, {1, 2}},   {T::MSGTYPE_GUILD, {1, 3}},  {T::MSGTYPE_GROUP, {1, 4}},
        {T::MSGTYPE_WHISPER, {1, 5}}, {T::MSGTYPE_SERVER, {1, 6}}, {T::MSGTYPE_HINT_EX, {1}},
        {T::MSGTYPE_MAP, {1}},        {T::MSGTYPE_SMALL_HORN, {}}, {T::MSGTYPE_HINT, {}},
    };
    for (const Case& c : cases) {
        // Lines pile up from case to case, so each case compares against the counts just before
        // it.
        std::size_t before[ChatView::kTabs];
        for (int n = 1; n <= ChatView::kTabs; ++n) before[n - 1] = chat->lineCount(n);
        chat->showChatMessage(line(c.type, "甲", "话"));
        for (int n = 1; n <= ChatView::kTabs; ++n) {
            const bool grows = std::find(c.tabs.begin(), c.tabs.end(), n) != c.tabs.end();
            EXPECT_EQ(chat->lineCount(n), before[n - 1] + (grows ? 1 : 0)) << "type " << c.type << " tab " << n;
        }
    }

    // A blocked speaker's lines count toward the hundred but have no row.
    Game_UserDefault::setBlackList("黑", {{"name", "黑"}, {"lv", 1}});
    chat->showChatMessage(line(T::MSGTYPE_HORN, "黑", "不见"));
    // The world tab now has two lines and one row, because the blocked line is kept but not drawn.
    const std::size_t rowsWithOne = chat->listView(2)->getItems().size();
    EXPECT_EQ(chat->lineCount(2), rowsWithOne + 1);
    // 98 more lines fill the tab: one from the table, one blocked and these make 100 lines with 99
    // rows.
    for (int i = 0; i < 98; ++i) chat->showChatMessage(line(T::MSGTYPE_HORN, "乙", "第" + std::to_string(i)));
    ASSERT_EQ(chat->lineCount(2), ChatView::kMaxLines);
    const std::size_t rows = chat->listView(2)->getItems().size();
    // The 101st line pushes out the oldest, which had a row, so the rows stay at 99. The blocked
    // line is now the oldest. The next line pushes that one out, and as no row goes with it the
    // rows rise to 100.
    chat->showChatMessage(line(T::MSGTYPE_HORN, "乙", "再一"));
    EXPECT_EQ(chat->line(2, 0)->getMsgSender(), "黑") << "the first world line left";
    EXPECT_EQ(chat->listView(2)->getItems().size(), rows) << "with its row";
    chat->showChatMessage(line(T::MSGTYPE_HORN, "乙", "再二"));
    EXPECT_EQ(chat->listView(2)->getItems().size(), rows + 1) << "the blocked line had no row: none is taken away";
    EXPECT_EQ(chat->lineCount(2), ChatView::kMaxLines);
}

TEST_F(ChatViewTest, ReceivedTextIsCleanedCutFilteredAndNeverMarkupOfItsOwn)
{
    tolv::KeyWordFilter::getInstance()->setWords({"外挂"});
    // The bell and the right-to-left override (U+202E) are removed, and the filtered word becomes
    // one star for each of its two characters. The tag is left in the text as plain characters.
    chat->showChatMessage(line(T::MSGTYPE_SAY, "甲\n[系统]", "卖外挂\x07\xE2\x80\xAE<a href='x'>点</a>"));
    const tolv::SM_TextMessage* kept = chat->line(1, 0);
    EXPECT_EQ(kept->getMsgSender(), "甲 [系统]") << "a line feed becomes a blank";
    EXPECT_FALSE(kept->getIsRichText());
    EXPECT_EQ(kept->getMsgContent(), "卖**<a href='x'>点</a>");
    EXPECT_NE(dynamic_cast<engine::ui::Text*>(newestContent(1)), nullptr) << "a plain label";

    // #003 is an emoji code, so the line needs the HTML label. The tag before it must then be
    // escaped, or the label would turn it into a link.
    chat->showChatMessage(line(T::MSGTYPE_SAY, "甲", "<a href='x'>点</a>#003"));
    auto* html = dynamic_cast<tolv::HTMLLabel*>(newestContent(1));
    ASSERT_NE(html, nullptr) << "an emoji makes it rich text";
    EXPECT_EQ(html->getLinkCount(), 0u) << "a player's <a> is no link";

    chat->showChatMessage(line(T::MSGTYPE_SERVER, "", "外挂举报"));
    EXPECT_EQ(chat->line(6, 0)->getMsgContent(), "外挂举报") << "system lines are not filtered";

    // The name is cut to 32 characters and the content to 1000, and each cut is marked with an
    // ellipsis.
    chat->showChatMessage(line(T::MSGTYPE_SAY, std::string(40, 'n'), std::string(1200, 'c')));
    // Index 3 of tab 1: the two spoken lines and the server line came before, as server lines join
    // tab 1 as well.
    const tolv::SM_TextMessage* cut = chat->line(1, 3);
    EXPECT_EQ(cut->getMsgSender(), std::string(32, 'n') + "…");
    EXPECT_EQ(cut->getMsgContent(), std::string(1000, 'c') + "…");
}

// The parser needs no window, so this is a plain test without the fixture.
TEST(ChatLineVoice, RecordsOutsideTheirBoundsAreText)
{
    struct Case {
        const char* content;
        bool whisper;
        bool voice;
        const char* word;
    };
    // A record needs a time within bounds and a web address. 0 and 3000 pass, -1 and 60001 do not;
    // http and https pass, a file address or none does not. A leading \x04 is skipped. In a
    // whisper, the name before the record is returned as the word.
    const Case cases[] = {
        {R"({"time":1400,"url":"http://v/1"})", false, true, ""},
        {"\x04{\"time\":0,\"url\":\"https://v/1\"}", false, true, ""},
        {R"(/阿飞 {"time":3000,"url":"http://v/2"})", true, true, "/阿飞 "},
        {R"({"time":60001,"url":"http://v/1"})", false, false, ""},
        {R"({"time":-1,"url":"http://v/1"})", false, false, ""},
        {R"({"time":100,"url":"file:///etc/passwd"})", false, false, ""},
        {R"({"time":100})", false, false, ""},
        {"not json", false, false, ""},
    };
    for (const Case& c : cases) {
        auto voice = ChatLine::parseVoiceContent(c.content, c.whisper);
        EXPECT_EQ(voice.has_value(), c.voice) << c.content;
        if (voice) {
            EXPECT_EQ(voice->word, c.word) << c.content;
        }
    }
    // The time is valid and the scheme is right, so the length of the address, over a thousand
    // characters, is the only reason to refuse it.
    const std::string longUrl = R"({"time":1,"url":"http://)" + std::string(1020, 'a') + R"("})";
    EXPECT_FALSE(ChatLine::parseVoiceRecord(longUrl));
}

TEST_F(ChatViewTest, TheMiniBoxShowsSmallHornAndDropsRowsRisingTooHigh)
{
    auto box = ChatMsgView::create();
    scene()->addChild(box.get());
    ASSERT_NE(box->getLinePanel(), nullptr);
    // A small horn line, which joins none of the window's tabs, does get a row here.
    box->showChatMessage(line(T::MSGTYPE_SMALL_HORN, "甲", "小喇叭"));
    EXPECT_EQ(box->rows().size(), 1u);
    box->showChatMessage(line(T::MSGTYPE_HINT, "", "不显示"));
    EXPECT_EQ(box->lineCount(), 1u);
    // Far more lines than the box keeps. The line count settles at one above kKeptLines, while the
    // rows are dropped by their height and not by that count.
    for (int i = 0; i < 30; ++i) box->showChatMessage(line(T::MSGTYPE_SAY, "甲", "一行"));
    EXPECT_EQ(box->lineCount(), ChatMsgView::kKeptLines + 1);
    for (engine::ui::Widget* row : box->rows()) EXPECT_LE(row->getPosition().y, ChatMsgView::kMaxRowTop);
    EXPECT_LT(box->rows().size(), 30u) << "rows go by height";
    // 900 letters wrap into a row higher than the box. Each new row lifts the older ones, so they
    // pass the limit together with it and no row is left.
    box->showChatMessage(line(T::MSGTYPE_SAY, "甲", std::string(900, 'w')));
    EXPECT_TRUE(box->rows().empty()) << "a row taller than the box goes at once, with the older ones";
}

} // namespace
