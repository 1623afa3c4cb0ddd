/*
 * Opens the role window by panel id and checks which of its six tabs comes up, what view it holds,
 * and when the tabs' check boxes and red dots show. Server tips and switch changes are pushed in
 * while the window is open, and again after it closes, to see that it follows them for just that
 * time. The fixture forces the global switch setting on and restores it afterwards.
 */
#include "GrowthTabsFixture.h"
#include "src/app/views/RoleJingMai.h"
#include "src/app/views/innerStrength/innerStrengthView.h"
#include "src/app/views/mingge/HPMPStrengthView.h"
#include "src/config.h"

namespace mainscenetest {
namespace {

using engine::Node;
using engine::ui::CheckBox;

class RoleInfoViewTest : public GrowthTabsTest {
protected:
    void SetUp() override
    {
        GrowthTabsTest::SetUp();
        // The setting is a global shared with other tests, so its old value is kept here and
        // written back in TearDown.
        savedSwitch = GAME_OPEN_SWITCH;
        GAME_OPEN_SWITCH = true; // the builds that bind buttons to the switches
    }
    void TearDown() override
    {
        GAME_OPEN_SWITCH = savedSwitch;
        GrowthTabsTest::TearDown();
    }
    bool savedSwitch = false;
    CheckBox* box(RoleInfoView* window, int n)
    {
        return engine::seekChild<CheckBox>(window, "CheckBox_" + std::to_string(n));
    }
    // Sends the tip that drives a tab's red dot: the first parameter names the panel, the second
    // is the count. A count of 1 shows the dot and 0 takes it away.
    void hasNew(int panelID, int count)
    {
        auto tip = tolv::SM_MobileClientTip::create();
        tip->setTipType(TipsType::hasNewMessage);
        tip->setParam1(panelID);
        tip->setParam2(count);
        push(*tip);
    }
    // A missing widget or a missing mark reads as no dot, the same as a hidden one.
    bool dot(Node* widget)
    {
        Node* mark = widget ? engine::childOf(widget, "img_hasNew_1") : nullptr;
        return mark && mark->isVisible();
    }
};

TEST_F(RoleInfoViewTest, EachPanelIdOpensItsTabAndTheTabViewsAreKeptOrRebuilt)
{
    playIn();
    struct Case {
        int panelID;
        int tab;
        const char* view; // the content view's type
    } const cases[] = {{PanelID::MainPlayerInfoPanel, 1, "RoleDetailInfo"},
                       {PanelID::HPMPStrengthPanel, 2, "HPMPStrengthView"},
                       {PanelID::InnerStrengthPanel, 3, "innerStrengthView"},
                       {PanelID::MeridianPanel, 4, "RoleJingMai"},
                       {PanelID::WingPanel, 5, "Dlg_Wing_upgrade"},
                       {PanelID::TitlePanel, 6, "TitleInfoView"}};
    // The window is closed at the end of each pass, so each panel id is tested on a fresh opening
    // rather than on a tab change.
    for (const Case& c : cases) {
        RoleInfoView* window = openWindow(c.panelID);
        ASSERT_NE(window, nullptr) << c.panelID;
        EXPECT_EQ(window->currentTab(), c.tab);
        for (int n = 1; n <= 6; ++n) {
            EXPECT_EQ(box(window, n)->isSelected(), n == c.tab);
            EXPECT_EQ(box(window, n)->isTouchEnabled(), n != c.tab)
                << "the current tab cannot be tapped again";
        }
        // A tab's content view is a child of the window whose tag is the tab number, 1 to 6.
        Node* view = window->getChildByTag(c.tab);
        EXPECT_EQ(view ? view->typeName() : std::string(), c.view ? c.view : "");
        closeWindow();
        EXPECT_EQ(ui->getRoleInfoView(), nullptr);
    }

    // The flag point puts the top-left corner of the meridian tab on it.
    RoleInfoView* window = openWindow(PanelID::MeridianPanel);
    Node* tab = window->getChildByTag(4);
    Node* flag = engine::seekChild(window, "flagPoint");
    const engine::Vec2 corner = window->convertToNodeSpace(flag->convertToWorldSpace({0, 0}));
    EXPECT_FLOAT_EQ(tab->getPositionX(), corner.x);
    // The view's position is its bottom-left corner, so its top edge is y plus height, and that
    // edge has to meet the flag point.
    EXPECT_FLOAT_EQ(tab->getPositionY() + tab->getContentSize().height, corner.y);
    // With a height of 0 the top and bottom edges would coincide and the check above would prove
    // nothing about the corner.
    EXPECT_GT(tab->getContentSize().height, 0.f);
    tap(box(window, 2));
    // Leaving the meridian tab hides its view but keeps it as a child, so the pointer stays valid
    // and coming back shows the same object.
    EXPECT_FALSE(tab->isVisible());
    tap(box(window, 4));
    EXPECT_EQ(window->getChildByTag(4), tab) << "the same meridian tab comes back";
    EXPECT_TRUE(tab->isVisible());
}

TEST_F(RoleInfoViewTest, TabsTwoToSixShowTheirDotsAndFollowTheirSwitchesWhileOpen)
{
    playIn();
    RoleInfoView* window = openWindow(PanelID::MainPlayerInfoPanel);
    ASSERT_NE(window, nullptr);
    const std::pair<int, int> dots[] = {{2, PanelID::HPMPStrengthPanel},
                                        {3, PanelID::InnerStrengthPanel},
                                        {4, PanelID::MeridianPanel},
                                        {5, PanelID::WingPanel},
                                        {6, PanelID::TitlePanel}};
    for (auto [n, panel] : dots) {
        EXPECT_FALSE(dot(box(window, n)));
        hasNew(panel, 1);
        EXPECT_TRUE(dot(box(window, n))) << n;
        // Clears the dot again, so the panel's count does not carry over into the later checks.
        hasNew(panel, 0);
    }
    EXPECT_FALSE(dot(box(window, 1)));
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(box(window, n)->isVisible(), n != 5) << "no wing worn: its tab hides";
    // Turns all switches off while the window is open; tabs 2 to 6 must hide at once, without
    // reopening.
    openSwitches(0);
    EXPECT_TRUE(box(window, 1)->isVisible()) << "the attributes tab has no switch";
    for (int n = 2; n <= 6; ++n) EXPECT_FALSE(box(window, n)->isVisible()) << n;

    // Closed, the window lets go of its check boxes.
    engine::RefPtr<CheckBox> kept(box(window, 4));
    closeWindow();
    // Sets all 32 bits, so the meridian switch is on again. A box still bound to it would become
    // visible, and the tip after it would light its dot.
    openSwitches(0xFFFFFFFFu);
    hasNew(PanelID::MeridianPanel, 1);
    EXPECT_FALSE(kept->isVisible());
    EXPECT_FALSE(dot(kept.get()));
}

} // namespace
} // namespace mainscenetest
