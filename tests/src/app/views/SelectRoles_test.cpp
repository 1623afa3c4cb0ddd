/*
 * Covers the character selection screen from the server's list text to entering the game.
 * openSelect feeds in a list, CharInfo::parse splits such text, and the screen fills two slots
 * from it; taps then change the selection, delete a character, open the creation screen or start
 * loading. The checks read three outputs: which named nodes are shown, what the AudioManager
 * recorded, and which messages reached the test server. Recorded sounds are cleared by hand where
 * a test counts only the later ones.
 */
#include "CharacterScreensFixture.h"
#include "engine/ui/Label.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/views/LoadingView.h"
#include "src/app/views/UIRootView.h"

namespace charscreenstest {
namespace {

using tolv::AudioManager;

TEST(CharInfoTest, ParsesRecordsAndTheLastIndex)
{
    struct Case {
        std::string text;
        std::size_t characters;
        std::string lastIndex;
    };
    // Records are separated by # and their fields by /, in the order name, level, career, gender;
    // the text after the last # is the last index. With no # at all, as in onlyIndex, there are no
    // records and the whole text is the index.
    const Case cases[] = {
        {"", 0, ""},
        {"战神/45/1/1#0", 1, "0"},
        {"甲/1/1/1#乙/2/3/2#1", 2, "1"},
        {"甲/1/1/1#乙/2/3/2#丙/3/2/1#0", 3, "0"},
        {"onlyIndex", 0, "onlyIndex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CharInfo info = CharInfo::parse(c.text);
        EXPECT_EQ(info.characters.size(), c.characters);
        EXPECT_EQ(info.lastIndex, c.lastIndex);
    }
    // Fields are filled by position: in 乙/2/3 the 3 lands in charCareer and nothing is left for
    // the gender.
    CharInfo two = CharInfo::parse("甲/1/1/1#乙/2/3#1");
    EXPECT_EQ(two.characters[1].charName, "乙");
    EXPECT_EQ(two.characters[1].charCareer, "3");
    EXPECT_EQ(two.characters[1].charGender, "") << "a short record keeps its missing fields empty";
    EXPECT_TRUE(two.hasCharacter("甲"));
    EXPECT_FALSE(two.hasCharacter("丙"));
}

class SelectRolesTest : public CharacterScreensTest {
protected:
    // Gives null when the slot has no figure, which some tests expect, so check it before use.
    engine::Node* figure(int slot) { return find("roleBtn" + std::to_string(slot)); }
    engine::Node* slotPanel(int slot) { return find("role_" + std::to_string(slot)); }
    // The search starts at the slot's own panel, so an icon in the other slot cannot satisfy it.
    bool slotIcon(int slot, int career) { return shown("icon_" + std::to_string(career), slotPanel(slot)); }
    bool marked(int slot) { return shown("seled", slotPanel(slot)); }
};

TEST_F(SelectRolesTest, OneCharacterFillsSlotOneAndTakesOverFromTheLoginScreen)
{
    // Index 7 points past the single record, and slot 1 is selected all the same.
    openSelect("战神/45/3/2#7");
    EXPECT_EQ(child(ViewTag::LoginViewTag), nullptr);
    EXPECT_EQ(login->musicStops, 1);
    EXPECT_EQ(AudioManager::getInstance()->getBackgroundMusic(), "sound/103.mp3");
    EXPECT_TRUE(AudioManager::getInstance()->isBackgroundMusicLooping());

    // role_1 and role_2 are the filled slots; role_3 stands in for an empty slot 2 and role_4 for
    // an empty slot 1. One character therefore shows role_1 and role_3.
    EXPECT_TRUE(shown("role_1"));
    EXPECT_FALSE(shown("role_2"));
    EXPECT_TRUE(shown("role_3"));
    EXPECT_FALSE(shown("role_4"));
    EXPECT_FALSE(shown("createRole"));
    EXPECT_EQ(selectScreen()->getOpIndex(), 1);
    EXPECT_EQ(find<engine::ui::Text>("Text_level", slotPanel(1))->getString(), "45 级");
    EXPECT_EQ(find<engine::ui::Text>("Text_name", slotPanel(1))->getString(), "战神");
    ASSERT_NE(figure(1), nullptr);
    EXPECT_TRUE(figure(1)->isVisible());
    EXPECT_FLOAT_EQ(figure(1)->getScaleX(), 1.15f);
    // Taoist: only its description, career art and icon.
    EXPECT_TRUE(shown("des_3"));
    EXPECT_FALSE(shown("des_1"));
    EXPECT_TRUE(shown("daoke_5"));
    EXPECT_FALSE(shown("zhanke_7"));
    EXPECT_TRUE(slotIcon(1, 3));
    EXPECT_FALSE(slotIcon(1, 1));
    // Career 3 and gender 2 of the record appear in the frame name.
    EXPECT_TRUE(engine::ui::SpriteFrameCache::getInstance()->isSpriteFrameExist("re3_2_1.png"));
}

TEST_F(SelectRolesTest, TwoCharactersWithIndexOneSelectSlotTwo)
{
    // The list's index counts from 0 and getOpIndex from 1, so #1 gives slot 2; an op index of 0
    // is left for no selection.
    openSelect("甲/10/1/1#乙/20/2/2#1");
    EXPECT_EQ(selectScreen()->getOpIndex(), 2);
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(1));
    EXPECT_TRUE(figure(2)->isVisible());
    EXPECT_FALSE(figure(1)->isVisible());
    EXPECT_TRUE(shown("des_2"));
    EXPECT_TRUE(shown("fake_6"));
    // Slot 1 still shows its own character.
    EXPECT_EQ(find<engine::ui::Text>("Text_name", slotPanel(1))->getString(), "甲");
    EXPECT_TRUE(slotIcon(1, 1));
    EXPECT_FALSE(slotIcon(1, 2));
    EXPECT_FALSE(shown("role_3"));
    EXPECT_FALSE(shown("role_4"));
}

TEST_F(SelectRolesTest, SlotTapSelectsWithItsSoundAndTellsTheServerNothing)
{
    openSelect("甲/10/1/1#乙/20/2/2#0");
    EXPECT_EQ(selectScreen()->getOpIndex(), 1);
    take(NetMsgID::CM_DB_DELETECHR);
    tap(slotPanel(2));
    EXPECT_EQ(selectScreen()->getOpIndex(), 2);
    EXPECT_TRUE(figure(2)->isVisible());
    EXPECT_FALSE(figure(1)->isVisible());
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(1));
    EXPECT_EQ(soundEffects(), std::vector<std::string>{"sound/105.mp3"});
    // Pending network events are run first, so a message sent by the tap would have reached the
    // server. The check then covers messages of every kind, not just deletes.
    engine::io::pollAll();
    EXPECT_TRUE(server->received().empty());
}

TEST_F(SelectRolesTest, DeletingBothCharactersEndsInTheNoCharacterLayout)
{
    openSelect("甲/10/1/1#乙/20/2/2#0");
    tap("Button_2");
    EXPECT_EQ(messageBoxText(), "确定删除该角色？");
    tapBoxButton("取  消");
    EXPECT_EQ(messageBox(), nullptr);
    EXPECT_TRUE(take(NetMsgID::CM_DB_DELETECHR).empty()) << "cancelling sends nothing";
    EXPECT_EQ(selectScreen()->getOpIndex(), 1);

    tap("Button_2");
    tapBoxButton("确  定");
    // The request names the character, not the slot, so it stays right whichever slot is selected.
    auto sent = take(NetMsgID::CM_DB_DELETECHR);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(textField(sent[0], "CharName"), "甲");
    // Slot 1 is gone at once; slot 2 takes the selection.
    EXPECT_EQ(figure(1), nullptr);
    EXPECT_FALSE(shown("role_1"));
    EXPECT_TRUE(shown("role_4"));
    EXPECT_EQ(selectScreen()->getOpIndex(), 2);
    EXPECT_TRUE(figure(2)->isVisible());
    EXPECT_TRUE(shown("des_2"));

    tap("Button_2");
    tapBoxButton("确  定");
    sent = take(NetMsgID::CM_DB_DELETECHR);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(textField(sent[0], "CharName"), "乙");
    EXPECT_EQ(selectScreen()->getOpIndex(), 0);
    for (const char* hidden :
         {"role_1", "role_2", "des_1", "des_2", "des_3", "zhanke_7", "fake_6", "daoke_5"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    for (const char* visible : {"role_3", "role_4", "createRole"}) EXPECT_TRUE(shown(visible)) << visible;

    // With nothing left, delete and enter only show the notice.
    AudioManager::getInstance()->clearRequests();
    tap("Button_2");
    tap("Button_1");
    EXPECT_EQ(messageBox(), nullptr);
    EXPECT_EQ(soundEffects(), (std::vector<std::string>{"sound/104.mp3", "sound/104.mp3"}));
    int notices = 0;
    // Notices are Label children of the screen, told from other labels by their text; each match
    // adds 1.
    for (auto& c : selectScreen()->getChildren())
        if (auto* label = dynamic_cast<engine::ui::Label*>(c.get()))
            notices += label->getString() == SelectRoles::kNoCharacterNotice;
    EXPECT_EQ(notices, 2) << "each tap makes a notice";
    advanceSeconds(0.9f);
    EXPECT_EQ(find("floatingNotice"), nullptr) << "the notice removes itself after rising";
    EXPECT_TRUE(take(NetMsgID::CM_DB_DELETECHR).empty());
    EXPECT_EQ(child(ViewTag::LoadingViewTag), nullptr);
}

TEST_F(SelectRolesTest, EnteringGoesThroughTheLoadingScreenToTheUIRoot)
{
    openSelect("甲/10/1/1#乙/20/2/2#1");
    tap("Button_1");
    EXPECT_EQ(tolv::GameController::getInstance()->getSelectedCharacterName(), "乙");
    EXPECT_EQ(child(ViewTag::selectRolesViewTag), nullptr);
    EXPECT_EQ(AudioManager::getInstance()->getBackgroundMusic(), "") << "the root stopped the music";
    ASSERT_NE(child(ViewTag::LoadingViewTag), nullptr);

    advanceFrames(8); // the core's loading steps
    // GameController has the selected name right after the tap, while CM_SELECTCHR is looked for
    // once the loading frames have run.
    auto select = take(NetMsgID::CM_SELECTCHR);
    ASSERT_EQ(select.size(), 1u);
    EXPECT_EQ(textField(select[0], "SelectCharInfo"), "乙");
    enterGame("乙");
    EXPECT_NE(child(ViewTag::UIRootViewTag), nullptr);
    // The role atlases of the screen went with it.
    EXPECT_FALSE(engine::ui::SpriteFrameCache::getInstance()->isSpriteFrameExist("re2_2_1.png"));
}

TEST_F(SelectRolesTest, ANewerListIsKeptForCreationAndTheWayBack)
{
    openSelect("甲/10/1/1#0");
    // A second reply while the screen is open only replaces the stored text. Slot 2 is still drawn
    // as empty, so role_3 stays there to be tapped.
    replyCharacters("甲/10/1/1#乙/20/2/2#0");
    EXPECT_FALSE(shown("role_2")) << "the open screen is not redrawn";
    EXPECT_EQ(selectScreen()->getCurCharInfo(), "甲/10/1/1#乙/20/2/2#0");

    AudioManager::getInstance()->clearRequests();
    tap("role_3");
    ASSERT_NE(createScreen(), nullptr);
    EXPECT_EQ(selectScreen(), nullptr) << "creation removed the selection";
    EXPECT_EQ(soundEffects().front(), "sound/105.mp3");
    EXPECT_EQ(AudioManager::getInstance()->getBackgroundMusic(), "sound/103.mp3");
    EXPECT_TRUE(shown("Button_3"));

    tap("Button_3");
    ASSERT_NE(selectScreen(), nullptr);
    EXPECT_EQ(createScreen(), nullptr);
    EXPECT_TRUE(shown("role_2")) << "built from the newer list";
    // The request log was cleared before leaving, so the loop covers both changes of screen.
    for (const auto& r : AudioManager::getInstance()->getRequests())
        EXPECT_NE(r.kind, AudioManager::Request::Kind::StopBackgroundMusic) << "the music goes on";
}

TEST_F(SelectRolesTest, AnEmptyNewerListOpensCreationWithoutTheBackButton)
{
    openSelect("甲/10/1/1#0");
    // Whether there is a way back depends on the newest reply, not on the list the screen was
    // opened with.
    replyCharacters("");
    tap("role_3");
    ASSERT_NE(createScreen(), nullptr);
    EXPECT_FALSE(shown("Button_3"));
}

TEST_F(SelectRolesTest, AnUnknownCareerShowsTheSlotWithoutAFigure)
{
    // Career 9 has no figure or description, yet the record is kept and can enter the game by its
    // name.
    openSelect("怪/1/9/1#0");
    EXPECT_TRUE(shown("role_1"));
    EXPECT_EQ(figure(1), nullptr);
    EXPECT_FALSE(shown("des_1"));
    tap("Button_1");
    EXPECT_EQ(tolv::GameController::getInstance()->getSelectedCharacterName(), "怪");
}

} // namespace
} // namespace charscreenstest
