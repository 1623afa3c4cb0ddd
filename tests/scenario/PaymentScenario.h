#pragma once
// What the payment scenarios share: the player's wallet, the recharge panel's product
// cells and a purchase of its first product (60 ingots for 6 yuan), and the orders the
// backend credited.
#include "core/game/MainPlayerModel.h"
#include "engine/scene/Node.h"
#include "engine/ui/ScrollView.h"
#include "programs/Taps.h"
#include "support/GameScenario.h"

#include <string>
#include <vector>

namespace testsupport {

class PaymentScenario : public GameScenario {
protected:
    tolv::MainPlayerModel* player() { return tolv::MainPlayerModel::getInstance(); }

    // The product cells of the open recharge panel, in grid order.
    std::vector<engine::Node*> cells()
    {
        std::vector<engine::Node*> found;
        if (auto* grid = shown<engine::ui::ScrollView>("ScrollView_1", shown("RechargeView")))
            for (const auto& child : grid->getChildren()) found.push_back(child.get());
        return found;
    }

    // Opens the recharge panel (unless it is open) and taps its first product once the
    // panel has heard the player's progress.
    void buyFirstProduct()
    {
        if (!shown("RechargeView")) tap("UIRootView", "Button_recharge");
        ASSERT_TRUE(waitFor([this] { return cells().size() == 6; })) << tree();
        ASSERT_TRUE(waitFor([&] { return textOf("RechargeView", "text_needRecharge").rfind("再充值", 0) == 0; }));
        tour::tapNode(cells()[0]);
    }

    // The payment model's touch-blocking mask is up.
    bool masked() { return shown("Panel_Mask") != nullptr; }

    std::string creditedOrders()
    {
        auto found = rows("SELECT count(*) FROM recharge_orders WHERE character_id = ?1 AND state = 'credited'",
                          {characterId()});
        return found.empty() ? "" : found[0][0];
    }
};

} // namespace testsupport
