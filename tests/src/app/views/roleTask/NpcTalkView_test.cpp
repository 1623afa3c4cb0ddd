/*
 * Exercises the NPC dialog inside a running in-game screen. Dialogs open from pushed server window
 * messages and close on taps outside or on links that carry data. The results are read from three
 * places: the children of the in-game root, the player model's current talk NPC, and the messages
 * waiting for the server. The last cases leave the dialog aside and check how link strings are
 * parsed and followed.
 */
#include "TaskFixture.h"
#include "core/ui/HTMLLabel.h"
#include "engine/ui/Text.h"
#include "src/app/views/NpcTalkView.h"

namespace mainscenetest {
namespace {

class NpcTalkViewTest : public TaskTest {
protected:
    // Looks at the direct children of the in-game root in child order, so with two dialogs open
    // index 1 is the later one. The pointers do not own the dialogs, so fetch them again after
    // anything that may close one.
    std::vector<NpcTalkView*> dialogs()
    {
        std::vector<NpcTalkView*> out;
        for (auto& c : ui->getChildren())
            if (auto* d = dynamic_cast<NpcTalkView*>(c.get())) out.push_back(d);
        return out;
    }
    void npcWindow(const std::string& text, long long npc, int portrait)
    {
        openWindow(ClientWindowType::cwScriptDialog, text, npc, portrait);
    }
    // Reads 0 when nobody is being talked to, which is how the tests see that closing a dialog
    // also ends the conversation.
    long long talkingTo() { return tolv::MainPlayerModel::getInstance()->getCurTalkNpcID(); }
    tolv::HTMLLabel* label(NpcTalkView* d) { return find<tolv::HTMLLabel>("npcText", d); }
};

// Two links, addressed by index in clickLinkNode: 0 has an empty href and does nothing, 1 carries
// "script:storage".
const std::string kText = "你好</br><a href=''>看看</a></br><a href='script:storage'>打开仓库</a>";

TEST_F(NpcTalkViewTest, TheDialogNamesItsNpcShowsAPortraitThatExistsAndClosesOnATapOutside)
{
    playIn();
    auto npcs = tolv::SM_NpcList::create();
    tolv::NpcInfo veteran;
    veteran.setObjID(900003);
    veteran.setName("老兵");
    npcs->setNpcList({veteran});
    // The window message carries just the object id 900003, so the NPC has to be known from this
    // list before the window opens for its name to show.
    push(*npcs);
    npcWindow(kText, 900003, 1);
    ASSERT_EQ(dialogs().size(), 1u);
    NpcTalkView* d = dialogs()[0];
    EXPECT_EQ(find<engine::ui::Text>("text_name", d)->getString(), "老兵");
    EXPECT_NE(find("portrait", d), nullptr);
    EXPECT_EQ(talkingTo(), 900003);
    tap(d->getBackground());
    EXPECT_EQ(dialogs().size(), 1u) << "a tap inside that is not on a link";
    tapAt({480, 620});
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(talkingTo(), 0);

    // Neither number has a portrait to show, and the dialog must still open. The tap at the end of
    // each pass is needed: dialogs do not replace one another, so without it the second pass would
    // find two.
    for (int missing : {0, 99}) {
        npcWindow(kText, 900003, missing);
        ASSERT_EQ(dialogs().size(), 1u);
        EXPECT_EQ(find("portrait", dialogs()[0]), nullptr) << missing;
        tapAt({480, 620});
    }
}

TEST_F(NpcTalkViewTest, ALinkWithDataClosesEveryDialogAndAScriptLinkAnswersTheNpc)
{
    playIn();
    npcWindow(kText, 900006, 2);
    npcWindow(kText, 900007, 2);
    ASSERT_EQ(dialogs().size(), 2u) << "a newer dialog does not close an older one";
    NpcTalkView* newest = dialogs()[1];
    label(newest)->clickLinkNode(0);
    EXPECT_EQ(dialogs().size(), 2u) << "a link without data";
    EXPECT_TRUE(take(NetMsgID::CM_CLOSE_WINDOW).empty());
    label(newest)->clickLinkNode(1);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(talkingTo(), 0);
    auto answers = take(NetMsgID::CM_CLOSE_WINDOW);
    // Two dialogs closed but one answer goes out, and it names 900007: the later window had
    // replaced 900006 as the NPC being talked to.
    ASSERT_EQ(answers.size(), 1u);
    auto answer = tolv::CM_CloseWindow::fromWire(answers[0]);
    EXPECT_EQ(answer->getObj(), 900007) << "the NPC being talked to";
    EXPECT_EQ(answer->getWinType(), ClientWindowType::cwScriptDialog);
    EXPECT_EQ(answer->getInfo(), "storage");
}

TEST_F(NpcTalkViewTest, LinkDataTheCoreDoesNotKnowIsIgnoredAndAGuideClosesTheDialog)
{
    playIn();
    // Walk links, a script link with nobody talked to, and data of no known kind.
    for (const char* data : {"npc:0:50:46:老兵", "monster:1:2:3:稻草人:王", "script:storage", "http://x.test/",
                             "npc:a:1:2:x", "npc:1:2", "script:"})
        tolv::followLink(data);
    EXPECT_TRUE(take(NetMsgID::CM_CLOSE_WINDOW).empty());

    View_Guide::getInstance()->setForcedGuideShown(true);
    // With a guide forced on, the dialog is gone again as soon as it is added, and the talk NPC is
    // reset with it.
    ui->addNpcTalkView(NpcTalkView::create(kText, 900003, 1).get());
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(talkingTo(), 0);
}

TEST(TaskLinks, TheCoreReadsItsOwnLinkKinds)
{
    // After the kind come three numbers, and the rest is taken whole as text, so the colon inside
    // "老兵:甲" survives. A script link has no numbers: everything after "script:" is its text.
    auto npc = tolv::parseTaskLink("npc:3:50:46:老兵:甲");
    ASSERT_TRUE(npc);
    EXPECT_EQ(npc->kind, tolv::TaskLink::Kind::Npc);
    EXPECT_EQ((std::vector<int>{npc->mapId, npc->gridX, npc->gridY}), (std::vector<int>{3, 50, 46}));
    EXPECT_EQ(npc->text, "老兵:甲");
    auto script = tolv::parseTaskLink("script:task:1001");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->kind, tolv::TaskLink::Kind::Script);
    EXPECT_EQ(script->text, "task:1001");
    // Each entry breaks one rule: no kind or no fields, a field that is not a number, too few
    // fields, a signed number ("+2"), an empty script text, an unknown kind, or three numbers with
    // no text after them.
    for (const char* bad : {"", "npc", "npc:1:2:x:名", "npc:1:2", "monster:1:+2:3:x", "script:", "open:1", "npc:1:2:3"})
        EXPECT_FALSE(tolv::parseTaskLink(bad)) << bad;
}

} // namespace
} // namespace mainscenetest
