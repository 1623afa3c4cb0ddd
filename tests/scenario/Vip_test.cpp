// The VIP panel on the real client against the real backend: a new player's progress
// towards VIP 1, a recharge, and the VIP 1 pack bought once with ingots.
#include "core/game/MainPlayerModel.h"
#include "engine/platform/Application.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "programs/Taps.h"
#include "src/app/views/recharge/VipView.h"
#include "support/GameScenario.h"

namespace {

class Vip : public testsupport::GameScenario {
protected:
    tolv::MainPlayerModel* player() { return tolv::MainPlayerModel::getInstance(); }
    // The panel is looked up afresh at each call, as it is closed and opened again during the
    // test. The result is null while it isn't shown, so call openVip() before going through it.
    VipView* vip() { return shown<VipView>("VipView"); }
    std::string buyTitle()
    {
        // A button that isn't shown gives an empty title, which lets the waits compare titles
        // without a null check of their own.
        auto* button = shown<engine::ui::Button>("btn_lqjl", vip());
        return button ? button->getTitleText() : "";
    }
    void openVip()
    {
        tap("UIRootView", "btn_vip");
        // The panel counts as open only once its progress line has text. A failed ASSERT leaves
        // just this helper, so each caller checks HasFatalFailure() before it uses vip().
        ASSERT_TRUE(waitFor([this] { return vip() && !textOf("VipView", "Text_1").empty(); })) << tree();
    }
};

TEST_F(Vip, TheFirstLevelsPackIsBoughtOnceWhenTheRechargeHasReachedIt)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    openVip();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(vip()->topLevel(), 15);
    // The panel opens on the level after the one reached: 1 for a new player here, and 2 once the
    // recharge has brought VIP 1.
    EXPECT_EQ(vip()->selectedLevel(), 1);
    EXPECT_EQ(textOf("VipView", "Text_1"), "再充值6元即可成为  ");
    EXPECT_EQ(buyTitle(), "不可购买");
    EXPECT_EQ(textOf("VipView", "text"), "VIP1福利礼包");
    tap("VipView", "btn_close");

    // The Windows build's recharge, which the embedded backend credits: VIP 1.
    engine::Application::getInstance().setTargetPlatform(engine::Platform::Windows);
    tap("UIRootView", "Button_recharge");
    ASSERT_TRUE(waitFor([&] { return textOf("RechargeView", "text_needRecharge") == "再充值6元可成为"; }));
    auto* grid = shown<engine::ui::ScrollView>("ScrollView_1", shown("RechargeView"));
    ASSERT_TRUE(grid && !grid->getChildren().empty()) << tree();
    tour::tapNode(grid->getChildren()[0].get());
    ASSERT_TRUE(waitFor([&] { return player()->getVipLevel() == 1; }));
    // Taken after the recharge, so that ingots credited by it don't disturb the check of the
    // pack's price of 50.
    const int ingots = player()->getYBNum();
    tap("RechargeView", "Button_close");

    openVip();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(vip()->selectedLevel(), 2);
    EXPECT_EQ(textOf("VipView", "Text_1"), "再充值54元即可成为  ");
    EXPECT_EQ(buyTitle(), "不可购买");
    // The player picks level 1 in the list, and buys its pack.
    auto* list = shown<engine::ui::ListView>("list_vip", vip());
    ASSERT_NE(list, nullptr);
    // The list counts from 0, so item 0 is level 1.
    tour::tapNode(list->getItem(0));
    // Waiting for the level and the title together makes sure that the button has been redrawn for
    // level 1 and no longer shows level 2's state.
    ASSERT_TRUE(waitFor([&] { return vip()->selectedLevel() == 1 && buyTitle() == "可购买"; })) << buyTitle();
    tap("VipView", "btn_lqjl");
    ASSERT_TRUE(waitFor("MessageBox")) << tree();
    ASSERT_TRUE(tour::tapNamed("Button_3", shown("MessageBox"))) << tree(); // "确  定"
    ASSERT_TRUE(waitFor([&] { return buyTitle() == "已购买"; })) << tree();
    EXPECT_EQ(vip()->selectedLevel(), 1) << "the selection stays";
    EXPECT_EQ(player()->getYBNum(), ingots - 50);
    // The single row shows that one purchase was stored, and its level that the pack was the
    // chosen level's, not that of level 2 which the panel had opened on.
    auto bought = rows("SELECT level FROM vip_packs WHERE character_id = ?1", {characterId()});
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0][0], "1");
}

} // namespace
