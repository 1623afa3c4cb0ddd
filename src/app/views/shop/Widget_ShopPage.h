#pragma once
// A page of the game store: a two-column grid of offers, the selected offer's detail
// with a quantity from 1 to 999 and its total, a countdown for a limited-time offer,
// and the buy button. The four pages differ only in the tab they serve.
#include "core/msg/NetMessages.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class ImageView;
class Text;
class Widget;
} // namespace engine::ui

class Widget_ShopPage : public engine::Layer {
public:
    static constexpr const char* kLayout = "shop/singlePage";
    static constexpr const char* kCellLayout = "shop/singleShopItem";
    static constexpr int kMaxQuantity = 999;
    static constexpr float kGridWidth = 560;
    static constexpr float kCellWidth = 280;
    static constexpr float kRowHeight = 105;

    // --- the rules, apart from the widgets

    // A quantity button's step (+1, +10, -1, -10) from a quantity, kept within 1..999;
    // a step that would leave the range changes nothing.
    static int stepQuantity(int quantity, int step);
    // The discounted price when there is one, else the price.
    static std::int64_t unitPrice(const tolv::StoreItem& offer);
    // Limit start <= clock < limit end, with a limit end above 0.
    static bool inLimitedWindow(const tolv::StoreItem& offer, long long clock);
    // The currency icon frame of a price currency; none for another id.
    static std::optional<std::string> currencyIcon(std::int64_t currencyItemID);
    // Offer k (1-based)'s top-left corner in a grid whose content is that high.
    static engine::Vec2 cellCorner(int k, float contentHeight);

    // The store clock of the open store (none before its first reply); the store
    // sets it, so that its pages need not know it.
    using StoreClock = std::function<std::optional<long long>()>;
    static void setStoreClock(StoreClock clock);

    bool init(std::vector<tolv::StoreItem> offers);
    int selected() const { return selected_; }
    int quantity() const { return quantity_; }

    void onEnter() override;
    void onExit() override;

protected:
    // Offer k (1-based) of the list and its cell; does nothing without one.
    void showItemInfo(int k);

private:
    void build();
    void buildGrid();
    void setQuantity(int quantity);
    void startCountdown(long long remaining);
    void stopCountdown();
    void selectCell(int k);

    std::vector<tolv::StoreItem> offers_;
    engine::RefPtr<engine::Node> layout_;
    std::vector<engine::ui::Widget*> cells_;
    engine::ui::Text* quantityText_ = nullptr;
    engine::ui::Text* totalText_ = nullptr;
    engine::ui::Text* limitText_ = nullptr;
    int selected_ = 1;
    int quantity_ = 1;
    std::int64_t unitPrice_ = 0;
    std::function<void()> buy_;
    long long remaining_ = 0;
    bool counting_ = false;
    bool built_ = false;
};

// The pages by tab: hot items, ingots, bound ingots, gold.
#define SHOP_PAGE_CLASS(Name)                                                                                \
    class Name final : public Widget_ShopPage {                                                              \
    public:                                                                                                  \
        static engine::RefPtr<Name> create(std::vector<tolv::StoreItem> offers);                             \
        std::string typeName() const override { return #Name; }                                              \
    };
SHOP_PAGE_CLASS(Widget_RxItem)
SHOP_PAGE_CLASS(Widget_YBItem)
SHOP_PAGE_CLASS(Widget_BYItem)
SHOP_PAGE_CLASS(Widget_JBItem)
#undef SHOP_PAGE_CLASS
