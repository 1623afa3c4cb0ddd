/*
 * Checks which tabs of the role window show and when a running guide keeps the window from
 * opening. Both tests enter the scene, drive the client with server messages for equipment,
 * switches and guide tips, then open the window by panel id and inspect the result. The fixture
 * forces two global flags on and puts them back afterwards.
 */
#include "../GrowthTabsFixture.h"
#include "core/game/GameEnums.h"
#include "src/app/views/guide/View_guide.h"
#include "src/config.h"

namespace mainscenetest {
namespace {

using engine::ui::CheckBox;

class RoleInfoWindowTest : public GrowthTabsTest {
protected:
    void SetUp() override
    {
        GrowthTabsTest::SetUp();
        // These are globals shared with other tests in the same process, so the old values are
        // kept for TearDown.
        savedSwitch = GAME_OPEN_SWITCH;
        savedGuide = GAME_HAS_GUIDE;
        GAME_OPEN_SWITCH = true;
        GAME_HAS_GUIDE = true;
    }
    void TearDown() override
    {
        GAME_OPEN_SWITCH = savedSwitch;
        GAME_HAS_GUIDE = savedGuide;
        GrowthTabsTest::TearDown();
    }
    CheckBox* box(RoleInfoView* window, int n)
    {
        return engine::seekChild<CheckBox>(window, "CheckBox_" + std::to_string(n));
    }
    // The equipment list pushed holds the wing alone. Nothing here takes it off again, so it stays
    // worn for the rest of the test.
    void wearWing()
    {
        tolv::BagItem wing;
        wing.setPos(tolv::EquipPos::EQUIPPOS_WING);
        wing.setItemID(7320);
        wing.setIconID(7320);
        wing.setRace(tolv::TItemRace::ITEM_RACE_WING);
        wing.setRecogID(900);
        wing.setName("翅膀");
        auto list = tolv::SM_EquipList::create();
        list->setItems({wing});
        push(*list);
    }
    void guideTip(int type, long long p1)
    {
        auto msg = tolv::SM_MobileClientTip::create();
        msg->setTipType(type);
        msg->setParam1(p1);
        push(*msg);
    }
    bool savedSwitch = false, savedGuide = false;
};

TEST_F(RoleInfoWindowTest, TheWingTabHidesWithoutAWornWingUntilItsSwitchChanges)
{
    playIn();
    // Without a wing, a switch change while the window is open shows the check box again.
    RoleInfoView* window = openWindow(PanelID::MainPlayerInfoPanel);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(box(window, 5)->isVisible());
    openSwitches(0);
    // Going through 0 first makes this call a real change, from no bit set to all 32.
    openSwitches(0xFFFFFFFFu);
    EXPECT_TRUE(box(window, 5)->isVisible());
    closeWindow();

    struct Case {
        bool wing;
        int panelID;
        int tab;
    } const cases[] = {{false, PanelID::WingPanel, 5}, {false, PanelID::MainPlayerInfoPanel, 1},
                       {true, PanelID::MainPlayerInfoPanel, 1}};
    // The case with a wing has to stay last, since the wing put on there would also count for any
    // case after it.
    for (const Case& c : cases) {
        if (c.wing) wearWing();
        window = openWindow(c.panelID);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->currentTab(), c.tab) << "the wing tab opens even without a wing";
        EXPECT_TRUE(box(window, c.tab)->isSelected());
        EXPECT_EQ(box(window, 5)->isVisible(), c.wing) << c.wing << " " << c.tab;
        for (int n : {1, 2, 3, 4, 6}) EXPECT_TRUE(box(window, n)->isVisible()) << n;
        closeWindow();
    }
}

TEST_F(RoleInfoWindowTest, OnlyTheSkillAndMeridianGuidesLetTheWindowStay)
{
    playIn();
    ASSERT_NE(View_Guide::getInstance(), nullptr);
    guideTip(TipsType::listGuilde, 0);
    struct Case {
        int guideID; // 0: no guide
        bool stays;
    } const cases[] = {{0, true}, {7, true}, {9, true}, {12, false}};
    // The case without a guide comes first because nothing in the loop ends a guide; after 7 has
    // started, an id of 0 would merely leave it running.
    for (const Case& c : cases) {
        if (c.guideID) guideTip(TipsType::execGuilde, c.guideID);
        advanceFrames(2);
        RoleInfoView* window = openWindow(PanelID::HPMPStrengthPanel);
        EXPECT_EQ(window != nullptr, c.stays) << c.guideID;
        // For guide 12 the window is null, so there is nothing to close.
        if (window) closeWindow();
    }
}

} // namespace
} // namespace mainscenetest
