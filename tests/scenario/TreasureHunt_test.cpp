// The treasure hunt on the real client against the real backend: entered from the
// activity centre, the tracker switches to the in-map tab with the ground items,
// a free item walked to and claimed (the top bar shows the pickup), then the stay
// ends on the game's clock with the item in the bag, and the tracker and the map go back.
#include "core/game/MainPlayerModel.h"
#include "core/game/MapModel.h"
#include "devserver/Backend.h"
#include "devserver/features/World.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "programs/Taps.h"
#include "src/app/views/Activity/Activity_Helper.h"
#include "src/app/views/Activity/Model_Activity_DGDB.h"
#include "support/GameScenario.h"

namespace {

using devserver::World;

class TreasureHunt : public testsupport::GameScenario {
protected:
    Activity_Helper* tab() { return shown<Activity_Helper>("Activity_Helper"); }
    // The tab's row of the map cell.
    engine::Node* row(int x, int y)
    {
        Activity_Helper* t = tab();
        engine::Node* r = t ? t->row(y * 1000 + x) : nullptr;
        return r && r->isVisible() ? r : nullptr;
    }
    // Pieces of the free item (强者之血) in the character's bag.
    long long held()
    {
        auto found = rows("SELECT COALESCE(SUM(count), 0) FROM items WHERE character_id = ?1 AND item_id = 6031",
                          {characterId()});
        return found.size() == 1 ? std::stoll(found[0][0]) : -1;
    }
    std::string holderOf(engine::Node* r)
    {
        auto* name = r ? shown<engine::ui::Text>("lab_name_player", r) : nullptr;
        return name ? name->getString() : "";
    }
};

TEST_F(TreasureHunt, EnteredFromTheCentreAnItemIsClaimedAndTheStayEndsOnTheClock)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    const long long heldBefore = held();
    ASSERT_TRUE(waitFor("Button_Activity")) << tree();
    tap("MainUIView", "Button_Activity");
    ASSERT_TRUE(waitFor("group_5")) << tree();
    tap("ActivityInfoView", "group_5");
    ASSERT_TRUE(waitFor([this] {
        // Once the change record has come: the rules and the button follow it.
        auto* rule = shown<engine::ui::Text>("lab_info", shown("panel_dxdb"));
        auto* play = shown<engine::ui::Button>("btn_play", shown("panel_dxdb"));
        return rule && !rule->getString().empty() && play && play->getTitleText() == "立即前往";
    })) << tree();
    tour::tapNode(shown("btn_play", shown("panel_dxdb")));

    ASSERT_TRUE(waitFor([this] { return row(14, 20) && row(21, 20); })) << tree();
    EXPECT_FALSE(shown("ActivityInfoView"));
    EXPECT_EQ(tolv::MapModel::getInstance()->getMapUID(), World::kHuntMap);
    EXPECT_EQ(holderOf(row(21, 20)), "寻宝客");
    EXPECT_EQ(holderOf(row(14, 20)), "");

    // Walk onto the free item: the backend gives the claim to this player.
    const std::string me = tolv::MainPlayerModel::getInstance()->getName();
    tour::tapNode(shown("btn_play", row(14, 20)));
    ASSERT_TRUE(waitFor([&] { return holderOf(row(14, 20)) == me; })) << tree();
    EXPECT_FALSE(shown("btn_play", row(14, 20))) << "no go button on the player's own claim";
    EXPECT_TRUE(waitFor("Activity_Protect_bar")) << tree();

    // The stay's end: the tracker's task tab and the town again.
    backend().world()->advanceClock(std::chrono::hours(1));
    ASSERT_TRUE(waitFor([this] { return !tab(); })) << tree();
    EXPECT_TRUE(waitFor([] { return tolv::MapModel::getInstance()->getMapUID() == World::kTownMap; }));
    EXPECT_FALSE(shown("Activity_Protect_bar"));
    EXPECT_EQ(held(), heldBefore + 1) << "the claim whose protection ran out is settled before the stay ends";
}

} // namespace
