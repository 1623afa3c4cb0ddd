// The game store, the mystery shop and the auction's red dot on the real client against
// the real backend: purchases that the counters and the backend's rows show at once, and
// the offer a new character finds addressed to it.
#include "core/game/MainPlayerModel.h"
#include "engine/scene/Node.h"
#include "programs/Taps.h"
#include "src/app/Const.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/auction/Model_Auction.h"
#include "support/GameScenario.h"

namespace {

// The helpers read the backend's tables through rows(), so a test can set the stored amounts
// beside what the client's model and labels show. Both give text, because rows() yields its cells
// as strings.
class Shops : public testsupport::GameScenario {
protected:
    tolv::MainPlayerModel* player() { return tolv::MainPlayerModel::getInstance(); }

    std::string ingotsStored()
    {
        // Anything but a single wallet row gives "(none)", which can't equal a number and so fails
        // the comparison with a readable message.
        auto found = rows("SELECT ingot FROM wallets WHERE character_id = ?1", {characterId()});
        return found.size() == 1 ? found[0][0] : "(none)";
    }
    std::string tokensStored()
    {
        // SUM over no rows is NULL; COALESCE turns it into 0, so a character without tokens yields
        // "0" and the std::stoi calls on the result still work. Place 0 is the bag, so pieces kept
        // elsewhere aren't counted.
        auto found = rows("SELECT COALESCE(SUM(count), 0) FROM items WHERE character_id = ?1 AND item_id = "
                          "7323 AND place = 0",
                          {characterId()});
        return found.size() == 1 ? found[0][0] : "(none)";
    }
};

TEST_F(Shops, AStorePurchaseSpendsIngotsThatTheCounterAndTheBackendShow)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor("Button_shop")) << tree();
    // Both amounts are read before the purchase, and the later checks compare differences, so the
    // test doesn't depend on what a new character starts with.
    const int ingots = player()->getYBNum();
    const std::string tokens = tokensStored();
    tap("UIRootView", "Button_shop");
    // The first hot offer: refresh tokens at a discount of 15 ingots.
    ASSERT_TRUE(waitFor([this] { return shown("cell_1", shown("Widget_RxItem")) != nullptr; })) << tree();
    EXPECT_EQ(textOf("Widget_RxItem", "text_name"), "刷新令");
    EXPECT_EQ(textOf("ShopView", "Text_yb"), std::to_string(ingots));
    // The count starts at one, so two taps make it three: 3 x 15 = 45 ingots.
    tap("Widget_RxItem", "btn_addOne");
    tap("Widget_RxItem", "btn_addOne");
    EXPECT_EQ(textOf("Widget_RxItem", "text_needNum"), "45");
    tap("Widget_RxItem", "btn_buy");
    // The changed label is the sign that the purchase has gone through; the model and the stored
    // rows are then read without any further waiting.
    ASSERT_TRUE(waitFor([&] { return textOf("ShopView", "Text_yb") == std::to_string(ingots - 45); }))
        << textOf("ShopView", "Text_yb");
    EXPECT_EQ(player()->getYBNum(), ingots - 45);
    EXPECT_EQ(ingotsStored(), std::to_string(ingots - 45));
    EXPECT_EQ(std::stoi(tokensStored()), std::stoi(tokens) + 3);
}

TEST_F(Shops, AMysteryShopPurchaseShowsInTheCounterAndMarksTheOfferSold)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor("Button_mysteryShop")) << tree();
    tap("UIRootView", "Button_mysteryShop");
    // The sixth cell present and the seventh absent together show that the shop lays out exactly
    // six offers.
    ASSERT_TRUE(waitFor([this] { return shown("cell_6", shown("MysteryShop")) != nullptr; })) << tree();
    EXPECT_EQ(shown("cell_7", shown("MysteryShop")), nullptr);

    // An offer among the six shown that the character's ingots pay for.
    const int ingots = player()->getYBNum();
    const nlohmann::json& info = MainPlayerModelEx::getInstance()->getMysteryConfigInfo();
    // Zero means that no offer was found, which works because the cells count from 1. The items
    // count from 0, so cell_3 shows info["items"][2]. The loop ends at the first match.
    int pick = 0, price = 0;
    for (int k = 1; k <= 6 && !pick; ++k) {
        const auto& offer = info["items"][k - 1];
        // Offers priced in something other than ingots are passed over, since the later checks
        // look only at the ingot counter and the wallet.
        if (offer["needid"] == CommonItemID::CI_ID_YB && offer["neednum"].get<int>() <= ingots) {
            pick = k;
            price = offer["neednum"].get<int>();
        }
    }
    ASSERT_GT(pick, 0) << info.dump();
    engine::Node* picked = shown("cell_" + std::to_string(pick), shown("MysteryShop"));
    ASSERT_NE(picked, nullptr);
    // The tap on the cell chooses the offer and btn_buy then buys the chosen one, so the order
    // matters; the short advance lets the game handle the choice first.
    tour::tapNode(picked);
    advance(0.1);
    tap("MysteryShop", "btn_buy");
    ASSERT_TRUE(waitFor([&] { return textOf("MysteryShop", "text_yb") == std::to_string(ingots - price); }))
        << textOf("MysteryShop", "text_yb");
    ASSERT_TRUE(waitFor([&] {
        // The cell is looked up again on each try instead of reusing the node tapped before, so a
        // redraw of the offers can't leave the check with an outdated node.
        engine::Node* cell = shown("cell_" + std::to_string(pick), shown("MysteryShop"));
        return cell && shown("text_yjm", cell);
    })) << "the offer is not marked sold\n"
        << tree();
    EXPECT_EQ(ingotsStored(), std::to_string(ingots - price));
}

TEST_F(Shops, TheOfferAddressedToANewCharacterLightsTheAuctionButtonsDot)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor("Button_sale")) << tree();
    ASSERT_TRUE(waitFor([] {
        return Model_Auction::hasInstance() && Model_Auction::getInstance()->hasNew(4);
    })) << "no unseen offer at entry";
    EXPECT_FALSE(Model_Auction::getInstance()->hasNew(3));
    // The in-game screen evaluates the dots every 5 seconds.
    ASSERT_TRUE(waitFor([this] {
        // Each try moves the game on by half a second, so ten tries are enough to cover one
        // 5-second round of the dots.
        advance(0.5);
        engine::Node* button = shown("Button_sale");
        return button && shown("img_hasNew_1", button);
    })) << tree();
    // The listing holds its buyer by name, hence the subquery from id to name. COUNT(*) gives a
    // row even when nothing matches, so a missing offer reads "0".
    EXPECT_EQ(rows("SELECT COUNT(*) FROM auction_listings WHERE buyer_name = (SELECT name FROM characters "
                   "WHERE id = ?1)",
                   {characterId()})[0][0],
              "1");
}

} // namespace
