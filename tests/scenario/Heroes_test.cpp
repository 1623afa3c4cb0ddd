// Heroes on the real client against the real backend: a hero recruited from the
// bag's stones in the handbook and put on an empty slot from the chooser, in the
// panel and in the backend's rows, and found on its slot again after signing out
// and in; the skills tab's learn, switch and upgrade popup; a hero-bag piece put on
// and taken off.
#include "core/game/HeroManager.h"
#include "devserver/Backend.h"
#include "devserver/GameWorld.h"
#include "devserver/features/ItemCatalog.h"
#include "devserver/features/Items.h"
#include "core/game/MainPlayerModel.h"
#include "engine/layout/ChildLookup.h"
#include "engine/scene/Node.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "programs/Taps.h"
#include "core/game/MagicData.h"
#include "src/app/views/Hero/HeroCardView.h"
#include "src/app/views/Hero/HeroMagicListCellView.h"
#include "src/app/views/Hero/HeroMagicUpgradeView.h"
#include "src/app/views/Hero/HeroSwapView.h"
#include "src/app/views/Hero/HeroUpgradeResultView.h"
#include "src/app/views/Hero/HeroView.h"
#include "src/app/views/roleBag/BagItemInfoView.h"
#include "src/app/views/roleEquip/EquipItemInfoView.h"
#include "src/app/views/UIRootView.h"
#include "support/GameScenario.h"

#include <future>

namespace {

// The backend's first hero: its stone (one piece) is in a new character's bag.
constexpr int kStoneHero = 1;
// The hero that a new character has on slot 1.
constexpr int kFirstOnboard = 2;

// Fixture for the hero tests. Its lookups search the shown tree or the model anew on each call and
// give null while the thing is absent, so they can be polled inside waitFor. The tests start from
// what enterGame gives and prepare level or items themselves before opening the panel.
class Heroes : public testsupport::GameScenario {
protected:
    // Null as long as there is no player model, which is why the waits that follow an entry test
    // this pointer before they ask it for anything.
    tolv::HeroManager* heroes()
    {
        auto* p = tolv::MainPlayerModel::getInstance();
        return p ? p->getHeroManager() : nullptr;
    }
    HeroView* panel() { return shown<HeroView>("HeroView"); }

    // A new character entered again at level 16, which opens slot 1 with its hero.
    void enterAtSlotOneLevel()
    {
        enterGame();
        // A failed ASSERT leaves only the function it stands in. Callers have to ask
        // HasFatalFailure after each helper, or they would go on with a game that never opened.
        ASSERT_FALSE(HasFatalFailure());
        rows("UPDATE characters SET level = 16 WHERE id = ?1", {characterId()});
        // The level was changed directly in the table, so a second entry is needed for the client
        // to start at 16. A failure of that last entry is left to the caller's own check.
        signOut();
        enterGame();
    }

    void openPanel()
    {
        // The hero button belongs to the menu that btn_switch brings up. The switch is tapped only
        // while the button is hidden, since the menu may already be open.
        if (!shown("Button_hero")) tap("UIRootView", "btn_switch");
        // Being shown is not enough: the tap waits until Panel_1 has settled too, so that it is
        // aimed at the button's final place.
        ASSERT_TRUE(waitFor([&] { return shown("Button_hero") && tour::settled("Panel_1"); })) << tree();
        tap("UIRootView", "Button_hero");
        ASSERT_TRUE(waitFor([&] { return panel() != nullptr; })) << tree();
    }

    // The shown card view of the hero, in the panel's grid.
    HeroCardView* cardOf(int heroID)
    {
        auto* grid = panel() ? shown<engine::ui::ScrollView>("ScrollView_HeroCard", panel()) : nullptr;
        if (!grid) return nullptr;
        for (const auto& child : grid->getInnerContainer()->getChildren()) {
            auto* card = dynamic_cast<HeroCardView*>(child.get());
            // Hidden cards and cards without info are passed over, so a hero that the grid does
            // not show at present gives null even if a card object for it exists.
            if (card && card->isVisible() && card->getHeroCardInfo() && card->getHeroCardInfo()->getHeroID() == heroID)
                return card;
        }
        return nullptr;
    }

    // Status and slot of the hero as text, for instance {"1", "0"} for a recruited hero on no slot
    // and {"2", "2"} for one on slot 2. No row, or more than one, gives an empty vector, so a
    // comparison fails without indexing into nothing.
    std::vector<std::string> heroRow(int heroID)
    {
        auto found = rows("SELECT status, slot FROM hero_cards WHERE character_id = ?1 AND hero_id = ?2",
                          {characterId(), std::int64_t{heroID}});
        return found.size() == 1 ? found[0] : std::vector<std::string>{};
    }
};

// One long run whose stages build on each other: the recruited hero is the one put on slot 2, and
// the strip at the end can offer a second hero only because both slots are filled by then.
TEST_F(Heroes, AHeroRecruitedFromStonesGoesOntoAnEmptySlotAndStaysThereAfterANewEntry)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    // Slot 2 opens at level 45.
    rows("UPDATE characters SET level = 45 WHERE id = ?1", {characterId()});
    signOut();
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    // The panel is opened only after the model counts 8 cards for job 0, so the checks on mode and
    // selection do not run against a list that is still coming in.
    ASSERT_TRUE(waitFor([&] { return heroes() && heroes()->getHeroCardCntWithJobID(0) == 8; }));

    openPanel();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(panel()->mode(), HeroView::Mode::details);
    EXPECT_EQ(panel()->selectedHeroID(), kFirstOnboard);
    EXPECT_TRUE(HeroView::hasNew()); // the stone recruits a hero

    tap("HeroView", "Button_PictorialHandbook");
    ASSERT_TRUE(waitFor([&] { return cardOf(kStoneHero) != nullptr; })) << tree();
    EXPECT_EQ(panel()->mode(), HeroView::Mode::handbook);
    engine::Node* recruit = cardOf(kStoneHero)->recruitButton();
    ASSERT_TRUE(recruit && recruit->isVisible()) << tree();
    tour::tapNode(recruit);
    // The wait is on the client's model. The row below is then read once without waiting, so the
    // backend must have stored the recruit by the time the client shows status 1.
    ASSERT_TRUE(waitFor([&] {
        auto* card = heroes()->getHeroCardInfoWithHeroID(kStoneHero);
        return card && card->getStatus() == 1;
    })) << "not recruited";
    EXPECT_EQ(heroRow(kStoneHero), (std::vector<std::string>{"1", "0"}));
    EXPECT_FALSE(HeroView::isHaveHeroCanRecruit()); // the stone went with it

    tap("Node_CardSlot2", "Button_CardSlot");
    // Mode and card are waited for together, because the next step searches inside the card and
    // needs it to exist in the chooser's grid.
    ASSERT_TRUE(waitFor([&] { return panel()->mode() == HeroView::Mode::chooser && cardOf(kStoneHero); })) << tree();
    engine::Node* onboard = engine::seekChild(cardOf(kStoneHero), "Button_Onboard");
    ASSERT_TRUE(onboard && onboard->isVisible()) << tree();
    tour::tapNode(onboard);
    ASSERT_TRUE(waitFor([&] { return panel()->mode() == HeroView::Mode::details; })) << tree();
    EXPECT_EQ(panel()->selectedHeroID(), kStoneHero);
    EXPECT_EQ(heroRow(kStoneHero), (std::vector<std::string>{"2", "2"}));

    signOut();
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return heroes() && heroes()->getOnboardHeroCardMap().size() == 2; }));
    // The map's keys are slot numbers as text, not hero ids. The two run crosswise here, hero 1 on
    // slot 2 and hero 2 on slot 1, so mixing them up would fail the checks.
    const auto& onSlots = heroes()->getOnboardHeroCardMap();
    ASSERT_TRUE(onSlots.count("2"));
    EXPECT_EQ(onSlots.at("2")->getHeroID(), kStoneHero);
    EXPECT_EQ(onSlots.at("1")->getHeroID(), kFirstOnboard);

    // The hero on slot 1 levels up from the stored hero experience: one result popup.
    openPanel();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return heroes()->getHeroAbilityWithHeroID(kFirstOnboard) != nullptr; }));
    // Level and stored experience are read before the tap, as the later checks compare against
    // them: one level more, and less experience left.
    const long long level = heroes()->getHeroAbilityWithHeroID(kFirstOnboard)->getLevel();
    const long long stored = tolv::MainPlayerModel::getInstance()->getHeroExp();
    tap("HeroView", "Button_Upgrade");
    ASSERT_TRUE(waitFor([&] { return shown("HeroUpgradeResultView") != nullptr; })) << tree();
    ASSERT_TRUE(waitFor([&] { return heroes()->getHeroAbilityWithHeroID(kFirstOnboard)->getLevel() == level + 1; }));
    EXPECT_EQ(textOf("HeroView", "Text_Level"), std::to_string(level + 1));
    // The price is not written into the test. With 1000 stored and 900 left, spent would be 100,
    // and the backend's row would have to read 900 like the client.
    const long long spent = stored - tolv::MainPlayerModel::getInstance()->getHeroExp();
    EXPECT_GT(spent, 0);
    EXPECT_EQ(rows("SELECT hero_exp FROM hero_state WHERE character_id = ?1", {characterId()}),
              (std::vector<std::vector<std::string>>{{std::to_string(stored - spent)}}));
    // A second popup could come later than the first, so a second passes before the root's direct
    // children are counted.
    advance(1);
    int popups = 0;
    for (const auto& child : UIRootView::getInstance()->getChildren())
        popups += dynamic_cast<HeroUpgradeResultView*>(child.get()) != nullptr;
    EXPECT_EQ(popups, 1);

    // On the strip: hero 2 is called; the list offers hero 1 on slot 2, which is called
    // in its place; then the mode goes from follow to attack.
    tap("HeroUpgradeResultView", "Panel_1");
    ASSERT_TRUE(waitFor([&] { return !shown("HeroUpgradeResultView"); })) << tree();
    tap("HeroView", "Button_Close");
    ASSERT_TRUE(waitFor([&] { return !shown("HeroView"); })) << tree();
    auto* strip = shown<HeroSwapView>("HeroSwapView");
    ASSERT_TRUE(strip) << tree();
    // Place 0 of the strip is the called hero and place 1 the one on offer. After the tap on the
    // second, hero 1 must have moved to place 0 as well as being the called hero in the model.
    EXPECT_EQ(strip->panelHero(0), kFirstOnboard);
    tap("Panel_Hero1", "Button_Hero");
    ASSERT_TRUE(waitFor("Panel_Hero2")) << tree();
    EXPECT_EQ(strip->panelHero(1), kStoneHero);
    tap("Panel_Hero2", "Button_Hero");
    ASSERT_TRUE(waitFor([&] { return heroes()->getCurCalledHeroID() == kStoneHero && strip->panelHero(0) == kStoneHero; }));
    ASSERT_TRUE(waitFor([&] { return heroes()->getHeroAbilityWithHeroID(kStoneHero) != nullptr; }));
    // The button of the current mode unfolds the choice. Picking Button_HeroMode1 sets mode 1, and
    // the other button must be hidden again afterwards.
    tap("HeroSwapView", "Button_HeroMode2");
    ASSERT_TRUE(waitFor("Button_HeroMode1")) << tree();
    tap("HeroSwapView", "Button_HeroMode1");
    ASSERT_TRUE(waitFor([&] { return heroes()->getCurCalledHeroMode() == 1; }));
    EXPECT_FALSE(shown("Button_HeroMode2"));
    EXPECT_EQ(rows("SELECT called_hero, mode FROM hero_state WHERE character_id = ?1", {characterId()}),
              (std::vector<std::vector<std::string>>{{std::to_string(kStoneHero), "1"}}));
}

TEST_F(Heroes, TheSkillsTabLearnsAComboSkillFromTheBookSwitchesAnOwnSkillAndItsPopupFeedsIt)
{
    enterAtSlotOneLevel();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return heroes() && heroes()->getHeroMagicListWithHeroID(kFirstOnboard); }));
    // Combo ids follow the player's career, not the hero: career 1 gives 5191 and career 2 gives
    // 5192. The check for a foreign combo below looks for 5192 in the first case and for 5191
    // otherwise.
    const int combo = 5190 + tolv::MainPlayerModel::getInstance()->getCareer(); // hero 2 is a warrior
    constexpr int own = 5101;
    openPanel();
    ASSERT_FALSE(HasFatalFailure());
    tap("HeroView", "CheckBox_Magic");
    // Finds the cell by its box's name on each call, null until the tab has built it. The waits
    // use it afresh instead of keeping a pointer over a change of the list.
    auto cellOf = [&](int magicID) -> HeroMagicListCellView* {
        engine::Node* box = shown("magicCell_" + std::to_string(magicID), panel());
        return box ? dynamic_cast<HeroMagicListCellView*>(box->getChildByTag(0)) : nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return cellOf(own) && cellOf(combo); })) << tree();
    EXPECT_TRUE(shown("hero_guyouji.png", panel()));
    EXPECT_TRUE(shown("hero_hejiji.png", panel()));
    EXPECT_FALSE(shown("magicCell_" + std::to_string(combo == 5191 ? 5192 : 5191), panel())) << "another job's combo";

    // The book of the player's job is in the bag: learn.
    ASSERT_FALSE(cellOf(combo)->getIsMagicLearned());
    EXPECT_EQ(textOf("magicCell_" + std::to_string(combo), "Text_MagicLevel"), "可学习");
    tap("magicCell_" + std::to_string(combo), "Button_LearnMagic");
    ASSERT_TRUE(waitFor([&] { return cellOf(combo) && cellOf(combo)->getIsMagicLearned(); })) << tree();
    EXPECT_EQ(textOf("magicCell_" + std::to_string(combo), "Text_MagicLevel"), "1级");

    // The own skill is on; a tap on its switch turns it off once the server answers.
    EXPECT_EQ(textOf("magicCell_" + std::to_string(own), "Text_MagicSwitchStatus"), "开");
    tap("magicCell_" + std::to_string(own), "Widget_MagicSwitch");
    ASSERT_TRUE(waitFor([&] { return textOf("magicCell_" + std::to_string(own), "Text_MagicSwitchStatus") == "关"; }));

    // A tap on the learned cell opens its popup; a short tap on the hold button asks one point.
    tour::tapNode(shown("magicCell_" + std::to_string(own), panel()));
    ASSERT_TRUE(waitFor("HeroNormalMagicUpgradeView")) << tree();
    tap("HeroNormalMagicUpgradeView", "Button_Upgrade1");
    auto skillRow = [&](int magicID) {
        return rows("SELECT level, exp, switch_open FROM hero_skills WHERE character_id = ?1 AND hero_id = ?2 AND magic_id = ?3",
                    {characterId(), std::int64_t{kFirstOnboard}, std::int64_t{magicID}});
    };
    ASSERT_TRUE(waitFor([&] { return textOf("HeroNormalMagicUpgradeView", "Text_MagicExp") == "1/10"; })) << tree();
    // Level 1, one point of the ten shown in the popup, and switch 0, because the skill was turned
    // off above. Feeding it must not turn it on again.
    EXPECT_EQ(skillRow(own), (std::vector<std::vector<std::string>>{{"1", "1", "0"}}));
    tap("HeroNormalMagicUpgradeView", "Panel_Touch");
    ASSERT_TRUE(waitFor([&] { return !shown("HeroNormalMagicUpgradeView"); }));
    EXPECT_FALSE(shown("Sprite_Selected", cellOf(own)));

    signOut();
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return heroes() && heroes()->getHeroMagicListWithHeroID(kFirstOnboard); }));
    // Both skills are asserted to be in the list before their fields are read. The values expected
    // are those the row held before signing out: exp 1 and a closed switch.
    const auto* learned = heroes()->getHeroMagicListWithHeroID(kFirstOnboard)->getMagicList();
    ASSERT_TRUE(learned->getMagicInfoWithID(combo));
    ASSERT_TRUE(learned->getMagicInfoWithID(own));
    EXPECT_EQ(learned->getMagicInfoWithID(own)->getExp(), 1);
    EXPECT_FALSE(learned->getMagicInfoWithID(own)->getIsSwitchOpen());
}

TEST_F(Heroes, AHeroBagPieceGoesOnItsSlotFromItsTipAndComesOffFromTheSlotsTip)
{
    enterAtSlotOneLevel();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return heroes() && heroes()->getBagItemInfoWithPos(0); }));
    openPanel();
    ASSERT_FALSE(HasFatalFailure());
    tap("HeroView", "CheckBox_Bag");
    ASSERT_TRUE(waitFor("PageView_Bag")) << tree();
    // Cell 0 holds the hero stone (race 11, slot 12); its tip offers to put it on.
    engine::Node* cell = shown("Image_ItemBG0", panel());
    // A child in the cell is the sign that it holds an item; the count is used again after the
    // piece has been put on.
    ASSERT_TRUE(cell && cell->getChildrenCount() > 0) << tree();
    // Kept now because position 0 is empty once the piece is worn, and the backend's row is looked
    // up by this id.
    const int stone = heroes()->getBagItemInfoWithPos(0)->getRecogID();
    tour::tapNode(cell);
    ASSERT_TRUE(waitFor("BagItemInfoView")) << tree();
    EXPECT_TRUE(cell->getChildByTag(HeroView::kSelectionTag));
    auto* tip = shown<BagItemInfoView>("BagItemInfoView");
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->getType(), BagItemInfoView::hero_type);
    EXPECT_FALSE(shown("EquipItemInfoView", tip)) << "nothing worn in slot 12";
    EXPECT_EQ(textOf("BagItemInfoView", "Text_15"), "穿戴");
    tap("BagItemInfoView", "Button_2");
    // Worn and gone from the bag are awaited together, so that the checks below never see the
    // state between the two changes.
    ASSERT_TRUE(waitFor([&] {
        auto* worn = heroes()->getHeroEquipListWithHeroID(kFirstOnboard);
        return worn && worn->getEquipInfoWithPos(12) && !heroes()->getBagItemInfoWithPos(0);
    })) << tree();
    EXPECT_FALSE(shown("BagItemInfoView"));
    EXPECT_GT(shown("Node_HeroEquip12", panel())->getChildrenCount(), 0u);
    // Zero children means that the selection mark added by the tap is gone too, not just the
    // item's icon.
    EXPECT_EQ(cell->getChildrenCount(), 0u) << "the cell is empty again";
    EXPECT_EQ(rows("SELECT hero_id, pos FROM hero_gear WHERE character_id = ?1 AND recog_id = ?2",
                   {characterId(), std::int64_t{stone}}),
              (std::vector<std::vector<std::string>>{{std::to_string(kFirstOnboard), "12"}}));

    // The slot's tip takes it off again.
    tap("HeroView", "Button_HeroEquip12");
    ASSERT_TRUE(waitFor("EquipItemInfoView")) << tree();
    tap("EquipItemInfoView", "Equip_takeoff");
    ASSERT_TRUE(waitFor([&] { return heroes()->getBagItemInfoWithPos(0) != nullptr; })) << tree();
    // Read without a wait of its own: by the time the piece is back at position 0, the slot must
    // be empty already.
    EXPECT_FALSE(heroes()->getHeroEquipListWithHeroID(kFirstOnboard)->getEquipInfoWithPos(12));
}

} // namespace


namespace {

TEST_F(Heroes, TrainingFromItsTabLeavesAResultThatIsKeptAndCountedInTheBackend)
{
    enterAtSlotOneLevel();
    ASSERT_FALSE(HasFatalFailure());
    // Two training tokens, as a shop or a prize would bring them.
    std::promise<bool> given;
    ASSERT_TRUE(backend().world()->deliverTo(characterId(), [&](devserver::PlayerContext& ctx) {
        auto* items = ctx.feature<devserver::Items>();
        given.set_value(items && items->give(ctx, devserver::itemid::kHeroTrainingItem, 2));
    }));
    ASSERT_TRUE(given.get_future().get());
    openPanel();
    ASSERT_FALSE(HasFatalFailure());
    tap("HeroView", "CheckBox_Train");
    ASSERT_TRUE(waitFor("Button_Train")) << tree();
    ASSERT_TRUE(tap("HeroView", "Button_Train"));
    ASSERT_TRUE(waitFor("Button_Abandon")) << "a pending result\n" << tree();
    auto* keep = shown<engine::ui::Widget>("Button_Reserve", panel());
    ASSERT_TRUE(keep && keep->isEnabled());
    ASSERT_TRUE(tap("HeroView", "Button_Reserve"));
    // The result counts as settled only when the training button is back and the abandon button is
    // gone.
    ASSERT_TRUE(waitFor([&] { return shown("Button_Train") && !shown("Button_Abandon"); })) << tree();
    EXPECT_EQ(rows("SELECT used FROM hero_training WHERE character_id = ?1 AND hero_id = ?2",
                   {characterId(), std::int64_t{kFirstOnboard}}),
              (std::vector<std::vector<std::string>>{{"1"}}));
    // Two tokens given and one training run leave 2 - 1 = 1, so keeping the result must not cost
    // another token.
    EXPECT_EQ(bagCount(devserver::itemid::kHeroTrainingItem), 1);
}

} // namespace
