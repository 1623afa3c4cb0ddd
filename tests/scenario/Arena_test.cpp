// The arena on the real client against the real backend: a challenge fought from the
// arena panel, its countdown and result dialog, the ranks and histories the backend
// kept for both sides, the history panel that shows the fight, and a purchase in the
// credit shop paid in credit points into the bag.
#include "devserver/Backend.h"
#include "devserver/GameWorld.h"
#include "devserver/features/Arena.h"
#include "devserver/features/CreditPoints.h"
#include "devserver/features/CreditShop.h"
#include "programs/Taps.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "core/game/MainPlayerModel.h"
#include "src/app/views/Arena/ArenaFinishView.h"
#include "src/app/views/Arena/ArenaView.h"
#include "src/app/views/Arena/CreditShopView.h"
#include "support/GameScenario.h"

#include <future>

namespace {

class Arena : public testsupport::GameScenario {
protected:
    // The arena panel from its button, once its record has drawn the fourth opponent.
    ArenaView* openArena()
    {
        // The arena's button stands in the upper group's other half.
        if (!shown("Button_Arena") && waitFor("Button_Fold")) tap("MainUIView", "Button_Fold");
        if (!waitFor([] { return tour::settled("Button_Arena"); })) return nullptr;
        tap("MainUIView", "Button_Arena");
        ArenaView* view = nullptr;
        waitFor([&] {
            view = shown<ArenaView>("ArenaView");
            return view && !textOf("ArenaView", "Text_PlayerName").empty() && view->arenaInfo().is_object();
        });
        return view;
    }
};

TEST_F(Arena, AChallengeFromThePanelEndsInItsResultBothHistoriesAndAPurchaseOfItsPoints)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    ArenaView* view = openArena();
    ASSERT_NE(view, nullptr) << tree();
    const nlohmann::json record = view->arenaInfo();
    const nlohmann::json target = record["PlayerList"][3];
    const int myRank = record["MyRankID"];

    engine::Node* slot = shown("Panel_Opponent4", view);
    ASSERT_NE(slot, nullptr);
    tour::tapNode(shown("Button_Challenge", slot));
    ASSERT_TRUE(waitFor([&] { return !shown("ArenaView"); })) << "a challenge with some left closes the panel";

    ArenaFinishView* result = nullptr;
    ASSERT_TRUE(waitFor([&] { return (result = shown<ArenaFinishView>("ArenaFinishView")) != nullptr; })) << tree();
    const bool won = result->getInfo().value("IsSuccess", false);
    EXPECT_EQ(result->getInfo()["LeftTimes"], devserver::Arena::kFreeChallenges - 1);
    tap("ArenaFinishView", "Button_Exit");
    ASSERT_TRUE(waitFor([&] { return !shown("ArenaFinishView"); }));

    const auto mine = rows("SELECT challenger, defender, won, before_rank, after_rank FROM arena_history "
                           "WHERE owner = (SELECT name FROM characters WHERE id = ?1)",
                           {characterId()});
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0][1], target["Name"].get<std::string>());
    EXPECT_EQ(mine[0][2], won ? "1" : "0");
    EXPECT_EQ(mine[0][3], std::to_string(myRank));
    const auto theirs = rows("SELECT before_rank, after_rank FROM arena_history WHERE owner = ?1",
                             {target["Name"].get<std::string>()});
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(theirs[0][1], std::to_string(won ? myRank : target["RankID"].get<int>()));

    // The panel again: the rank and the challenges as the backend keeps them.
    view = openArena();
    ASSERT_NE(view, nullptr) << tree();
    EXPECT_EQ(view->arenaInfo()["MyRankID"], won ? target["RankID"].get<int>() : myRank);
    EXPECT_EQ(textOf("ArenaView", "Text_LeftChallengeTimes"), std::to_string(devserver::Arena::kFreeChallenges - 1));

    // The history shows the fight as an own challenge of the defender.
    tap("ArenaView", "Button_ArenaHistory");
    engine::ui::ListView* list = nullptr;
    ASSERT_TRUE(waitFor([&] {
        list = shown<engine::ui::ListView>("ListView_ArenaHistory");
        return list && list->getItemCount() == 1;
    })) << tree();
    std::string row;
    std::function<void(engine::Node*)> collect = [&](engine::Node* n) {
        if (auto* t = dynamic_cast<engine::ui::Text*>(n)) row += t->getString();
        for (const auto& c : n->getChildren()) collect(c.get());
    };
    collect(list->getItems()[0]);
    EXPECT_NE(row.find("你挑战玩家" + target["Name"].get<std::string>()), std::string::npos) << row;
    tap("ArenaHistoryView", "Button_Close");

    // Points to spend, then the credit shop: the first goods bought into the bag.
    std::promise<void> given;
    ASSERT_TRUE(backend().world()->deliverTo(characterId(), [&](devserver::PlayerContext& ctx) {
        ctx.feature<devserver::CreditPoints>()->give(ctx, 200);
        given.set_value();
    }));
    given.get_future().wait();
    const devserver::CreditShop::Goods& first = devserver::CreditShop::goods()[0];
    const long long before = bagCount(first.itemId);
    tap("ArenaView", "Button_CreditShop");
    CreditShopView* shop = nullptr;
    ASSERT_TRUE(waitFor([&] {
        shop = shown<CreditShopView>("CreditShopView");
        return shop && shop->drawn() && tolv::MainPlayerModel::getInstance()->getCreditPoint() >= 200;
    })) << tree();
    const int points = tolv::MainPlayerModel::getInstance()->getCreditPoint();
    EXPECT_EQ(textOf("CreditShopView", "Text_CreditNum"), std::to_string(points));
    tap("CreditShopView", "btn_buy");
    EXPECT_TRUE(waitFor([&] { return bagCount(first.itemId) == before + first.num; }));
    EXPECT_TRUE(waitFor([&] { return textOf("CreditShopView", "Text_CreditNum") == std::to_string(points - first.price); }));
}

} // namespace
