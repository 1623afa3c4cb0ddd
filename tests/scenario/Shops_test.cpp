// The game store on the real client against the real backend: the hot page from the
// backend's offers, a purchase of three that the counters and the backend's rows show.
#include "core/game/MainPlayerModel.h"
#include "engine/scene/Node.h"
#include "programs/Taps.h"
#include "support/GameScenario.h"

namespace {

class Shops : public testsupport::GameScenario {
protected:
    tolv::MainPlayerModel* player() { return tolv::MainPlayerModel::getInstance(); }

    std::string ingotsStored()
    {
        auto found = rows("SELECT ingot FROM wallets WHERE character_id = ?1", {characterId()});
        return found.size() == 1 ? found[0][0] : "(none)";
    }
    std::string tokensStored()
    {
        auto found =
            rows("SELECT COALESCE(SUM(count), 0) FROM items WHERE character_id = ?1 AND item_id = 7323 AND place = 0",
                 {characterId()});
        return found.size() == 1 ? found[0][0] : "(none)";
    }
};

TEST_F(Shops, AStorePurchaseSpendsIngotsThatTheCounterAndTheBackendShow)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor("Button_shop")) << tree();
    const int ingots = player()->getYBNum();
    const std::string tokens = tokensStored();
    tap("UIRootView", "Button_shop");
    // The first hot offer: refresh tokens at a discount of 15 ingots.
    ASSERT_TRUE(waitFor([this] { return shown("cell_1", shown("Widget_RxItem")) != nullptr; })) << tree();
    EXPECT_EQ(textOf("Widget_RxItem", "text_name"), "刷新令");
    EXPECT_EQ(textOf("ShopView", "Text_yb"), std::to_string(ingots));
    tap("Widget_RxItem", "btn_addOne");
    tap("Widget_RxItem", "btn_addOne");
    EXPECT_EQ(textOf("Widget_RxItem", "text_needNum"), "45");
    tap("Widget_RxItem", "btn_buy");
    ASSERT_TRUE(waitFor([&] { return textOf("ShopView", "Text_yb") == std::to_string(ingots - 45); }))
        << textOf("ShopView", "Text_yb");
    EXPECT_EQ(player()->getYBNum(), ingots - 45);
    EXPECT_EQ(ingotsStored(), std::to_string(ingots - 45));
    EXPECT_EQ(std::stoi(tokensStored()), std::stoi(tokens) + 3);
}

} // namespace
