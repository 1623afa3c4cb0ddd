/*
 * Drives the character creation screen the way a player does: taps, typed text and the enter key
 * go in, and widgets, sounds, sprite frames and sent messages are read back. Tests that need a
 * known name write their own name file first, and they do so before openCreate because the screen
 * draws a name while it opens. Replies from the server are pushed in by hand, so a test decides
 * when a creation succeeds or is refused.
 */
#include "CharacterScreensFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/TextField.h"
#include "engine/ui/resources/SpriteFrame.h"

#include <fstream>

namespace charscreenstest {
namespace {

using tolv::AudioManager;

class CreateRolesTest : public CharacterScreensTest {
protected:
    // A name file in the writable folder, found before the packaged one.
    void useNameFile(const std::string& content)
    {
        // The folder has to exist first, since a file stream creates the file but no folders.
        const auto dir = writableDir() / "res/data/config";
        std::filesystem::create_directories(dir);
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before the search path is added. A second call overwrites the first content.
        std::ofstream(dir / "name.json") << content;
        engine::FileUtils::getInstance().addSearchPath(writableDir().string() + "/", true);
    }
    std::string name() { return createScreen()->getNameField()->getText(); }
    void typeName(const std::string& text) { createScreen()->getNameField()->setText(text); }
    // Box 3 gives career 3, box 4 gives sex 1 and box 5 gives sex 2.
    engine::ui::CheckBox* box(int n) { return find<engine::ui::CheckBox>("CheckBox_" + std::to_string(n)); }
    // Takes the waiting creation messages out of the queue, so a second call returns only what was
    // sent since the first. Each text reads name/career/sex.
    std::vector<std::string> sentCreations()
    {
        std::vector<std::string> out;
        for (const auto& m : take(NetMsgID::CM_DB_CREATECHR)) out.push_back(textField(m, "CreateCharInfo"));
        return out;
    }
};

// With one family name and one given name per sex, a random draw has a single possible result for
// each sex, and the tests can compare whole names.
constexpr const char* kOneName =
    R"([{"family_name": "李", "givenname_male": "逍遥", "givenname_female": "灵儿"}])";

TEST_F(CreateRolesTest, OpenedByTheLoginScreenStartsAsAMaleWarrior)
{
    useNameFile(kOneName);
    openCreate();
    EXPECT_EQ(child(ViewTag::LoginViewTag), nullptr);
    EXPECT_EQ(login->musicStops, 1);
    EXPECT_EQ(AudioManager::getInstance()->getBackgroundMusic(), "sound/103.mp3");
    EXPECT_FALSE(shown("Button_3")) << "no back button without characters";
    EXPECT_FALSE(shown("TextField_1"));
    EXPECT_TRUE(box(1)->isSelected());
    EXPECT_TRUE(box(4)->isSelected());
    for (int n : {2, 3, 5}) EXPECT_FALSE(box(n)->isSelected()) << n;
    EXPECT_TRUE(shown("des_1"));
    EXPECT_TRUE(shown("flag_1"));
    EXPECT_FALSE(shown("des_2"));
    EXPECT_EQ(name(), "李逍遥") << "family name directly followed by the male given name";
    EXPECT_EQ(createScreen()->getNameField()->getPlaceHolder(), "请输入角色名");
    EXPECT_NE(find("roleFigure"), nullptr);
    // The first number in the frame name follows the career: career 1 loads re1_1_1.png, career 3
    // loads re3_1_1.png.
    EXPECT_TRUE(engine::ui::SpriteFrameCache::getInstance()->isSpriteFrameExist("re1_1_1.png"));
}

TEST_F(CreateRolesTest, BoxesActAsRadioGroupsAndSexChangesRedrawTheName)
{
    useNameFile(kOneName);
    openCreate();
    // Forgets what was requested while the screen opened, so the sound checks below cover only
    // these taps.
    AudioManager::getInstance()->clearRequests();
    tap(box(1));
    tap(box(4));
    EXPECT_TRUE(soundEffects().empty()) << "the chosen boxes take no touches";
    EXPECT_TRUE(box(1)->isSelected());

    // A name the file cannot produce, so a redraw would show.
    typeName("自己起");
    tap(box(3));
    EXPECT_EQ(createScreen()->getCareer(), 3);
    EXPECT_TRUE(box(3)->isSelected());
    EXPECT_FALSE(box(1)->isSelected());
    EXPECT_TRUE(shown("des_3"));
    EXPECT_FALSE(shown("des_1"));
    EXPECT_TRUE(shown("flag_3"));
    EXPECT_EQ(name(), "自己起") << "a career keeps the name";

    tap(box(5));
    EXPECT_EQ(createScreen()->getSex(), 2);
    EXPECT_EQ(name(), "李灵儿");
    tap(box(4));
    EXPECT_EQ(name(), "李逍遥");
    // Three sounds for the taps on boxes 3, 5 and 4; the two taps on boxes already chosen added
    // none.
    EXPECT_EQ(soundEffects(), (std::vector<std::string>(3, "sound/105.mp3")));
    EXPECT_TRUE(engine::ui::SpriteFrameCache::getInstance()->isSpriteFrameExist("re3_1_1.png"));

    tap("Button_1");
    EXPECT_EQ(sentCreations(), std::vector<std::string>{"李逍遥/3/1"});
}

TEST_F(CreateRolesTest, RandomNameButtonReplacesTypedText)
{
    useNameFile(kOneName);
    openCreate();
    tap(box(5));
    // The typed text differs from the only female name in the file, so the button must have
    // replaced it.
    typeName("abc");
    tap("Button_2");
    EXPECT_EQ(name(), "李灵儿");
}

TEST_F(CreateRolesTest, RefusedNamesShowAMessageAndSendNothing)
{
    openCreate();
    struct Case {
        std::string typed;
        const char* message;
    };
    // The slash parts the fields of a creation text and the # parts the characters of a list
    // reply, so a name holding either could not be told from its neighbours.
    const Case cases[] = {
        {"/", CreateRoles::kIllegalName},
        {"a/b", CreateRoles::kIllegalName},
        {"名#字", CreateRoles::kIllegalName},
        {"", CreateRoles::kEmptyName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeName(c.typed);
        pressKey(engine::KeyCode::KeypadEnter);
        EXPECT_EQ(messageBoxText(), c.message);
        ASSERT_NE(messageBox(), nullptr);
        // The box has to go before the next case, or that case could read this message again.
        messageBox()->removeFromParent();
    }
    EXPECT_TRUE(sentCreations().empty());
    typeName("   ");
    pressKey(engine::KeyCode::KeypadEnter);
    // Only an empty text is refused; nothing is trimmed, so three blanks count as a name.
    EXPECT_EQ(sentCreations(), std::vector<std::string>{"   /1/1"}) << "spaces go as typed";
}

TEST_F(CreateRolesTest, CreateButtonIsLockedForASecondButTheEnterKeyIsNot)
{
    openCreate();
    typeName("勇者");
    tap("Button_1");
    tap("Button_1");
    EXPECT_EQ(sentCreations().size(), 1u);
    pressKey(engine::KeyCode::KeypadEnter);
    // The first creation was already taken out above, so a count of one means the key sent another
    // within the locked second.
    EXPECT_EQ(sentCreations().size(), 1u) << "the key is not locked";
    advanceSeconds(1.05f);
    tap("Button_1");
    EXPECT_EQ(sentCreations().size(), 1u);
    // Three taps but two sounds: the tap during the lock is silent, and so is the enter key.
    EXPECT_EQ(soundEffects(), (std::vector<std::string>(2, "sound/104.mp3")));
}

TEST_F(CreateRolesTest, OnlyAListHoldingTheNewNameEntersTheGame)
{
    openCreate();
    typeName("勇者");
    pressKey(engine::KeyCode::KeypadEnter);
    ASSERT_EQ(sentCreations().size(), 1u);

    // An empty list and a list with only another character both leave the screen open; what
    // decides is whether the sent name is among the entries.
    replyCharacters("");
    replyCharacters("别人/3/1/1#0");
    EXPECT_NE(createScreen(), nullptr) << "a list without the new name is no success";
    EXPECT_EQ(child(ViewTag::LoadingViewTag), nullptr);

    // Changes the field after sending, to show that the reply is compared with the name that went
    // out.
    typeName("改了");
    replyCharacters("别人/3/1/1#勇者/1/1/1#1");
    EXPECT_EQ(createScreen(), nullptr);
    ASSERT_NE(child(ViewTag::LoadingViewTag), nullptr);
    EXPECT_EQ(tolv::GameController::getInstance()->getSelectedCharacterName(), "勇者")
        << "the name that was sent, not what the field holds now";
    EXPECT_EQ(AudioManager::getInstance()->getBackgroundMusic(), "");
    EXPECT_FALSE(engine::ui::SpriteFrameCache::getInstance()->isSpriteFrameExist("re1_1_1.png"));
}

TEST_F(CreateRolesTest, ServerRefusalLeavesTheScreenForAnotherTry)
{
    openCreate();
    typeName("重名");
    pressKey(engine::KeyCode::KeypadEnter);
    auto window = tolv::SM_OpenWindow::create();
    window->setWinType(ClientWindowType::cwMessageBox);
    window->setInfo("角色名已存在");
    push(*window);
    EXPECT_NE(createScreen(), nullptr);
    EXPECT_EQ(messageBoxText(), "角色名已存在");
}

TEST_F(CreateRolesTest, NameListsWithoutEntriesGiveAnEmptyName)
{
    // The last list holds an entry without given names and one that is no object. The lone family
    // name is not enough for the lists to count as filled.
    for (const char* content : {"[]", "not json", R"([{"family_name": "李"}, 3])"}) {
        SCOPED_TRACE(content);
        useNameFile(content);
        RandomNameLists lists = RandomNameLists::load(CreateRoles::kNameFile);
        EXPECT_TRUE(lists.empty());
        EXPECT_EQ(lists.draw(1), "");
    }
    // The file from the last pass is still in place, so the screen opens on a list without usable
    // entries.
    openCreate();
    EXPECT_EQ(name(), "");
    EXPECT_NE(find("CheckBox_1"), nullptr) << "the screen is still built";
}

TEST_F(CreateRolesTest, PackagedNamesPairAnyFamilyNameWithAGivenName)
{
    // No file is written here, so the packaged names are read.
    RandomNameLists lists = RandomNameLists::load(CreateRoles::kNameFile);
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.familyName.size(), lists.femaleName.size());
    const std::string drawn = lists.draw(2);
    bool matched = false;
    // A family name may be paired with the given name of another entry, so every combination is
    // tried.
    for (const auto& family : lists.familyName)
        for (const auto& given : lists.femaleName) matched = matched || drawn == family + given;
    EXPECT_TRUE(matched) << drawn;
    EXPECT_EQ(CreateRoles::CreateCharInfo("道长", 3, 2), "道长/3/2");
}

} // namespace
} // namespace charscreenstest
