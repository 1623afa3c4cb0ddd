#pragma once
// The game store: four page tabs (hot, ingots, bound ingots, gold) over the server's
// offers, the player's four currency amounts, and a running copy of the server's clock
// that the pages read for their limited-time offers. Opened by the router's ShopPanel.
#include "core/msg/NetMessages.h"
#include "engine/scene/Scene.h"

#include <array>
#include <optional>
#include <vector>

namespace engine::ui {
class CheckBox;
class Text;
} // namespace engine::ui
namespace tolv {
class MsgObject;
}

class ShopView : public engine::Layer {
public:
    static constexpr const char* kLayout = "shop/shopView";
    static constexpr const char* kSheet = "res/image/ui/ui_shop.plist";
    static constexpr int kTabs = 4;

    // The four page lists by tab (1 hot, 2 ingots, 3 bound ingots, 4 gold), each in reply order.
    struct PageLists {
        std::vector<tolv::StoreItem> RXItemTb, YBItemTb, BYItemTb, JBItemTb;
    };
    // An offer goes to the list of every page whose bit it carries, tested hot, ingots,
    // bound ingots, gold.
    static PageLists sortOffers(const std::vector<tolv::StoreItem>& offers);

    static engine::RefPtr<ShopView> create();
    bool init() override;

    // The server time of the latest reply plus the seconds since; none before the first.
    std::optional<long long> returnServerTime() const { return serverTime_; }
    const PageLists& pageLists() const { return lists_; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "ShopView"; }

private:
    void build();
    void close();
    void removeNow();
    void showSingleBtnShopView(int tab);
    void showPage(int tab);
    void showStoreData(int id, tolv::MsgObject* msg);
    void intValueChanged(int id, tolv::MsgObject* msg);
    void fillCurrencies();
    void testUpdate(float dt);

    engine::RefPtr<engine::Node> layout_;
    std::array<engine::ui::CheckBox*, kTabs> tabs_{};
    engine::Node* nodeInfo_ = nullptr;
    engine::ui::Text* textYb_ = nullptr;
    engine::ui::Text* textBy_ = nullptr;
    engine::ui::Text* textJb_ = nullptr;
    engine::ui::Text* textBj_ = nullptr;
    PageLists lists_;
    std::optional<long long> serverTime_;
    bool built_ = false;
};
