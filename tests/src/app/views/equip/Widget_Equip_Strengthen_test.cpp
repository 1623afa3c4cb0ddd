// The forging window and its strengthen tab on the in-game screen: the tab a window opens
// on, the red-dot rule and the helper's figure, the levels a press asks for, the offer
// for what is missing and the redraws after equipment messages.
#include "ForgingFixture.h"
#include "engine/ui/ListView.h"
#include "src/app/views/equip/Widget_Equip_Strengthen.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/config.h"

namespace mainscenetest {
namespace {

using engine::Node;

class StrengthenTest : public ForgingTest {
protected:
    Widget_Equip_Strengthen* strengthenTab(View_Equip* window) { return tabOf<Widget_Equip_Strengthen>(window); }
};

TEST_F(StrengthenTest, TheWindowOpensOnTheAskedTabAndNoneAboveFive)
{
    playIn(30, 1000, 0);
    wear({{tolv::EquipPos::EQUIPPOS_WEAPON, 0}});
    struct Case {
        std::optional<int> asked;
        int shown;
    } const cases[] = {{std::nullopt, 1}, {1, 1}, {0, 1}, {-3, 1}, {2, 2}, {5, 5}, {6, 6}};
    for (const Case& c : cases) {
        View_Equip* window = open(c.asked);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->selectedTab(), c.shown);
        Node* row = engine::seekChild(window->uiLayout(), "tabView");
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->getChildrenCount(), 5u);
        for (const auto& child : row->getChildren()) {
            auto* button = dynamic_cast<engine::ui::Widget*>(child.get());
            const bool selected = button->getTag() == c.shown;
            EXPECT_EQ(button->isTouchEnabled(), !selected) << "tab " << button->getTag();
            EXPECT_EQ(engine::childOf(button, "img_sel")->isVisible(), selected);
            EXPECT_EQ(engine::childOf(button, "img_unsel")->isVisible(), !selected);
        }
        EXPECT_EQ(strengthenTab(window) != nullptr, c.shown == 1) << "asked " << c.asked.value_or(-99);
        if (c.shown > 5) {
            EXPECT_EQ(window->tabWidget(), nullptr);
        }
        window->removeFromParent();
    }

    // Tapping another tab builds its widget anew, and the first one again from scratch.
    View_Equip* window = open(1);
    // A mark on the first widget (a new one may come at the freed one's address).
    constexpr int kFirstMark = 4242;
    ASSERT_NE(strengthenTab(window), nullptr);
    strengthenTab(window)->setTag(kFirstMark);
    window->onSwitch(2);
    EXPECT_EQ(strengthenTab(window), nullptr);
    window->onSwitch(1);
    ASSERT_NE(strengthenTab(window), nullptr);
    EXPECT_NE(strengthenTab(window)->getTag(), kFirstMark);
    EXPECT_EQ(strengthenTab(window)->view_equip, window);
}

TEST_F(StrengthenTest, TheTabsBorrowTheForgingButtonsSwitchesAndGiveThemBack)
{
    playIn(30, 1000, 0);
    const bool switches = GAME_OPEN_SWITCH;
    GAME_OPEN_SWITCH = true;
    const int ids[] = {Module_Switch_ID::EQUIPSTRENGTH, Module_Switch_ID::ADDLUCK, Module_Switch_ID::Equip_ShengXing,
                       Module_Switch_ID::EQUIP_RANDOM_ABILITY, Module_Switch_ID::WEAPON_SOUL};
    auto forgingButton = engine::createNode<engine::Node>();
    for (int id : ids) Model_ModuleSwitch::registerModuleButton(id, forgingButton.get(), true);
    View_Equip* window = open(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Model_ModuleSwitch::boundButton(Module_Switch_ID::WEAPON_SOUL).first.get(),
              engine::seekChild(window->uiLayout(), "tab_zhuling"));
    window->removeFromParent();
    for (int id : ids) {
        EXPECT_EQ(Model_ModuleSwitch::boundButton(id).first.get(), forgingButton.get()) << id;
        EXPECT_TRUE(Model_ModuleSwitch::boundButton(id).second) << "with its relayout";
        Model_ModuleSwitch::unregisterModuleButton(id);
    }
    GAME_OPEN_SWITCH = switches;
}

TEST_F(StrengthenTest, TheRedDotRuleMeasuresEachPieceAgainstAllTheMoneyAndStones)
{
    playIn(20, 100, 50, kStrengthenSwitch);
    bag({{Widget_Equip_Strengthen::kStone, 1}});
    wear({{tolv::EquipPos::EQUIPPOS_HELMET, 5},
          {tolv::EquipPos::EQUIPPOS_WEAPON, 6},
          {tolv::EquipPos::EQUIPPOS_DRESS, 20},            // at the role level
          {tolv::EquipPos::EQUIPPOS_NECKLACE, 7, 151},     // more gold than held
          {tolv::EquipPos::EQUIPPOS_BELT, 1, 100, 2},      // more stones than held
          {tolv::EquipPos::EQUIPPOS_WING, 0}});            // not on this tab
    EXPECT_EQ(Widget_Equip_Strengthen::canStrengthenList(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Widget_Equip_Strengthen::getStrengthLoadingData(), (std::pair<int, int>{5 + 6 + 20 + 7 + 1, 20 * 5}));

    wear({{tolv::EquipPos::EQUIPPOS_HELMET, 5}, {tolv::EquipPos::EQUIPPOS_WEAPON, 6}, {tolv::EquipPos::EQUIPPOS_BOOT, 7}});
    EXPECT_EQ(Widget_Equip_Strengthen::getStrengthLoadingData(), (std::pair<int, int>{18, 60}));
    openSwitches(0);
    EXPECT_TRUE(Widget_Equip_Strengthen::canStrengthenList().empty()) << "the feature is closed";
    wear({{tolv::EquipPos::EQUIPPOS_WING, 3}});
    EXPECT_EQ(Widget_Equip_Strengthen::getStrengthLoadingData(), (std::pair<int, int>{0, 0}));
}

TEST_F(StrengthenTest, APressAsksForTheNextOrTheRoleLevelAndTheOfferBuysOnlyWhatIsMissing)
{
    playIn(30, 1000, 0);
    wear({{tolv::EquipPos::EQUIPPOS_WEAPON, 10}, {tolv::EquipPos::EQUIPPOS_DRESS, 30}});
    Widget_Equip_Strengthen* tab = strengthenTab(open(std::nullopt));
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->selectedIndex(), 1);
    take(NetMsgID::CM_REQ_STRENGTHEQUIP);
    const long long weapon = 500 + tolv::EquipPos::EQUIPPOS_WEAPON;

    tab->onBtn_strengthen(true);
    EXPECT_TRUE(tab->touchBlocker()->isBlocking());
    answer(weapon, 0, 30); // refused: nothing shown, the blocker down at once
    EXPECT_FALSE(tab->touchBlocker()->isBlocking());
    tab->onBtn_strengthen(false);
    advanceSeconds(2.1f);
    EXPECT_FALSE(tab->touchBlocker()->isBlocking()) << "a lost reply does not block for good";
    EXPECT_EQ(sentStrengthen(), (std::vector<Sent>{{weapon, 30, 0}, {weapon, 11, 0}}));
    EXPECT_TRUE(boxes().empty());

    // Gold already there, stones missing: the offer lists the stones alone.
    answer(weapon, 101, 30, 0, 5, 25);
    ASSERT_EQ(boxes().size(), 1u);
    Node* content = boxes().back()->getInfo().externalContentPanel.get();
    EXPECT_EQ(engine::seekChild(content, "res")->getChildrenCount(), 2u) << "one entry: icon and count";
    EXPECT_EQ(textOf(content, "info_2"), " 25 ");
    tap(boxes().back()->button3);
    EXPECT_EQ(sentStrengthen(), (std::vector<Sent>{{weapon, 30, 1}}));
    for (MessageBoxView* b : boxes()) b->removeFromParent();

    answer(weapon, 102, 30);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes().back()->getInfo().text, "当前所持有元宝数量不足，是否前往获取？");
    boxes().back()->removeFromParent();

    // A piece at the role level: a tip and no request.
    tab->onSelectItem(2);
    tips.clear();
    tab->onBtn_strengthen(true);
    EXPECT_TRUE(sentStrengthen().empty());
    EXPECT_EQ(tips, (std::vector<std::string>{"请提升角色等级后再来强化哦！"}));
}

TEST_F(StrengthenTest, AStrengthenedPieceIsRedrawnInPlaceAndAnotherPieceRebuildsTheList)
{
    playIn(30, 1000, 0);
    wear({{tolv::EquipPos::EQUIPPOS_HELMET, 1}, {tolv::EquipPos::EQUIPPOS_WEAPON, 2}});
    Widget_Equip_Strengthen* tab = strengthenTab(open(1));
    ASSERT_NE(tab, nullptr);
    tab->onSelectItem(2);

    // The piece's own new record after its strengthening keeps the selection.
    wear({{tolv::EquipPos::EQUIPPOS_HELMET, 1}, {tolv::EquipPos::EQUIPPOS_WEAPON, 3}});
    EXPECT_EQ(tab->selectedIndex(), 2);
    auto* list = engine::seekChild<engine::ui::ListView>(tab->uiLayout(), "items");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(textOf(list->getItems()[1], "lab_lv"), "3");
    EXPECT_EQ(textOf(engine::seekChild(tab->uiLayout(), "equipDetail"), "lab_lv"), "强化等级:3");

    // Putting on a ring rebuilds the list and selects the first piece.
    wear({{tolv::EquipPos::EQUIPPOS_HELMET, 1}, {tolv::EquipPos::EQUIPPOS_WEAPON, 3}, {tolv::EquipPos::EQUIPPOS_L_RING, 0}});
    EXPECT_EQ(tab->selectedIndex(), 1);
    list = engine::seekChild<engine::ui::ListView>(tab->uiLayout(), "items");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItems().size(), 3u);
}

} // namespace
} // namespace mainscenetest
