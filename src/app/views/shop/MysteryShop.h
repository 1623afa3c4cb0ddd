#pragma once
// The mystery shop: the first six of the server's offers, the selected offer's detail
// and purchase, the countdown to the server's renewal, the refreshes left with the cost
// of the next one, and the player's ingots, refresh tokens and general souls. Every
// request is a JSON call of the mystery-shop module. Opened by the router's RandomShopPanel.
#include "engine/scene/Scene.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace engine::ui {
class Text;
class Widget;
} // namespace engine::ui
namespace tolv {
class MainPlayerModel;
class MsgObject;
} // namespace tolv

class MysteryShop : public engine::Layer {
public:
    static constexpr const char* kLayout = "shop/mysteryShop";
    static constexpr const char* kCellLayout = "shop/singleItems";
    static constexpr int kShownOffers = 6;
    static constexpr int kRefreshesADay = 30;
    static constexpr float kCellPitchX = 280;
    static constexpr float kCellPitchY = 108;
    static constexpr float kRefreshLock = 2;

    // --- the rules, apart from the widgets

    // The refresh cost line: the first entry the player can pay, or the last one unpaid.
    struct RefreshCost {
        int pictureItemID = 0; // whose picture `pos` shows
        long long amount = 0;
        bool payable = false;
    };
    // Walks the costs in order; an entry whose id the item table does not know is skipped.
    // None when no entry counts.
    static std::optional<RefreshCost> refreshCost(const nlohmann::json& needitems,
                                                  const tolv::MainPlayerModel* player);
    // What a cost entry's id weighs against: all ingots for either kind of ingot, else
    // the amount of that very item.
    static long long costHolding(const tolv::MainPlayerModel* player, int itemID);

    static engine::RefPtr<MysteryShop> create();
    bool init() override;

    int selected() const { return selected_; }
    bool resetsSelection() const { return resetSelection_; }
    long long countdown() const { return countdown_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "MysteryShop"; }

private:
    void build();
    void close();
    void commodityInfo(const nlohmann::json& info, long long startSeconds);
    void showCommodity(const nlohmann::json& offer, engine::Node* cell);
    void showSeledShopItemInfo(const nlohmann::json& offer);
    void currencyNotEnouth(int priceItemID);
    void fillAmounts();
    void tick();
    void sendRequest(int funcID, const nlohmann::json& data = nullptr);

    void onRecv_JsonMsg(int id, tolv::MsgObject* msg);
    void intValueChanged(int id, tolv::MsgObject* msg);
    void itemInfoChange(int id, tolv::MsgObject* msg);

    engine::RefPtr<engine::Node> layout_;
    engine::RefPtr<engine::ui::Widget> cellTemplate_;
    std::vector<engine::RefPtr<engine::Node>> cells_;
    engine::Node* grid_ = nullptr;
    engine::Node* detail_ = nullptr;
    engine::ui::Widget* refreshButton_ = nullptr;
    std::optional<engine::Color4B> timesColour_;
    nlohmann::json info_; // null until shop info is held
    std::function<void()> buy_;
    long long countdown_ = 0;
    int selected_ = 1;
    bool resetSelection_ = true;
    bool built_ = false;
};
