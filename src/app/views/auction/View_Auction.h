#pragma once
// The auction house panel: the common frame with five tabs over the trading model
// (1 buy, 2 sell, 3 my listings, 4 offers to me, 5 history). The frame (View_Auction.cpp)
// switches tabs, builds the listing rows, counts their time down every frame, keeps the
// selection mask and routes the model's notifications to the tab that shows; each tab
// has its file (_Buy, _Sell, _Own). All requests go through Model_Auction.
#include "core/game/ItemInfo.h"
#include "engine/base/Types.h"
#include "engine/scene/Scene.h"
#include "src/app/views/auction/Model_Auction.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
class ListView;
class PageView;
class Scale9Sprite;
class Text;
class TextField;
class Widget;
} // namespace engine::ui

class View_Auction : public engine::Layer, public Auction_NotifyWidget {
public:
    static constexpr const char* kFrameLayout = "CommomBGLayer";
    static constexpr const char* kLayout = "auction/Auction_View";
    static constexpr const char* kRowLayout = "auction/Auction_produce_item";
    static constexpr const char* kHistoryRowLayout = "auction/Auction_myHistory_item";
    static constexpr const char* kSubSortLayout = "auction/Auction_popupDialog_subSort";
    static constexpr const char* kSheet = "res/image/ui/ui_auction.plist";
    static constexpr int kTabs = 5;
    enum Tab { TabBuy = 1, TabSell = 2, TabMyPacket = 3, TabToMe = 4, TabHistory = 5 };
    // The sell fields keep at most this many digits.
    static constexpr std::size_t kPriceDigits = 9, kCountDigits = 4;
    // A long list shows this many rows at once and builds the others this many a frame.
    static constexpr std::size_t kFirstRows = 6, kRowsPerFrame = 12;

    // --- texts the rows and fields show, apart from the widgets
    struct StatusLook {
        std::string text;
        std::optional<engine::Color4B> colour; // none keeps the layout's
    };
    // The status of a listing: sold, refused, expired, more than a day, or "%02d:%02d:%02d".
    // A status that is none of these (below 0 but not -2 or -5) reads as expired.
    static StatusLook statusLook(long long status);
    // A price or count field after an edit: the digits only, at most maxDigits of them;
    // a text that is then empty or "0" becomes "1". An emptied field stays empty.
    static std::string filterDigits(const std::string& text, std::size_t maxDigits);
    // The price per piece ("%.2f"), or "" unless both texts are all digits and the count
    // is above 0; a count above the stack is lowered to it (written back into count).
    static std::string pricePerPiece(const std::string& price, std::string& count, long long stack);
    // A whole number of at most 18 digits, none for anything else.
    static std::optional<long long> parseDigits(const std::string& text);
    // "<font color='...'>name</font>" in the quality's colour, the name escaped.
    static std::string itemNameRun(const std::string& name, int quality);

    // One main category of the buy tab and its sub-categories (tag, title).
    struct Category {
        int tag;
        const char* title;
        std::vector<std::pair<int, const char*>> subs;
    };
    static const std::vector<Category>& categories();

    static engine::RefPtr<View_Auction> create();
    bool init() override;

    // --- the frame
    void onSwitch(int tab);
    void onReset(int tab);
    // The tag of the first visible content page; -1 when none.
    int getTabSelectIndex() const;
    engine::Node* page(int tab) const;
    engine::ui::ListView* listOf(int tab) const;
    engine::ui::Widget* tabButton(int tab) const;
    void addListItemMaskLayer(engine::ui::Widget* row);
    engine::ui::Widget* getMaskLayerListItem() const;
    using SelectFn = void (View_Auction::*)(engine::Node* page, engine::ui::Widget* row);
    // After a successful action: removes the deal's row and selects the one now in its place.
    void onAction_updateListView(int tab, long long dealIdx, SelectFn select);
    // A rich-text box with "取  消" and "确  定" (which runs onConfirm).
    void createDialog(const std::string& text, std::function<void()> onConfirm);
    // The remaining milliseconds a row counts down (the tag of its "lab_time").
    static int remainingMs(const engine::Node* row);
    // A row's price (its "lab_price", 0 when no number) and the listing's count.
    static long long rowPrice(const engine::Node* row);
    static long long rowCount(const engine::Node* row);

    // --- Auction_NotifyWidget
    void onQueryResult(const std::vector<TradingRecord>& records) override;
    void onNotifyMsg(int kind, const std::vector<TradingRecord>& records) override;
    void onAction(int mode, long long code, long long dealIdx) override;

    // --- tab 1, buy
    void onInitPanel_buy(engine::Node* page);
    void onSelectItem_buy(engine::Node* page, engine::ui::Widget* row);
    void onReset_sortTitle(engine::Node* page);
    int mainCategory() const { return mainCategory_; }
    int subCategory() const { return subCategory_; }
    // The open sub-category popup; none when closed.
    engine::Node* subSortPopup() const { return popup_.get(); }

    // --- tab 2, sell
    void onInitPanel_sell(engine::Node* page);
    void sellPanel_reload(engine::Node* page);
    void sellPanel_refresh(engine::Node* page);
    void calc_totalPrice_sellPanel(engine::Node* page);
    void doAction_sell_submit(engine::Node* page, bool isQuery);
    void openQueryResult_sell(engine::Node* page, long long fee, long long tax);
    const std::vector<engine::RefPtr<tolv::ItemInfo>>& sellPanel_getBagItemInfos() const { return bagItems_; }
    void sellPanel_clearBagItemInfo() { bagItems_.clear(); }
    tolv::ItemInfo* sellSelection() const { return sellSelected_.get(); }
    // Selects the sell grid's cell k (from 1) as a tap would.
    void sellPanel_pick(engine::Node* page, int k);

    // --- tabs 3 to 5, the own lists
    void onInitPanel_myPacket(engine::Node* page);
    void onInitPanel_toMe(engine::Node* page);
    void onInitPanel_history(engine::Node* page);
    void onSelectItem_myPacket(engine::Node* page, engine::ui::Widget* row);
    void onSelectItem_toMe(engine::Node* page, engine::ui::Widget* row);

    void onEnter() override;
    void onExit() override;
    // The rows' countdown.
    void update(float dt) override;
    std::string typeName() const override { return "View_Auction"; }

private:
    static void playSound(const char* path);
    // The main player's name; empty outside a stay.
    static std::string myName();

    // Frame
    void build();
    void close();
    void removeNow();
    void countDown(float dt);
    void closePopup();
    // Takes the selection mask off its row.
    void dropMask();
    // A listing row of the record; placement of the buy tab when forBuy.
    engine::RefPtr<engine::ui::Widget> makeRow(const TradingRecord& r, bool forBuy);
    engine::RefPtr<engine::ui::Widget> makeHistoryRow(const TradingRecord& r);
    // Empties the tab's list and shows the records: the first rows now, the rest over the next frames.
    void fillRows(int tab, std::vector<TradingRecord> records);
    // Builds up to `most` of the rows still to come.
    void buildPendingRows(std::size_t most);
    void flushRows() { buildPendingRows(SIZE_MAX); }
    // The item icon that takes img_prop_bg's place; none when the placeholder is missing.
    engine::ui::Widget* replaceItemIcon(engine::Node* holder, tolv::ItemInfo* item, long long count,
                                        bool withCount);
    static void setStatus(engine::Node* row, long long status);
    void wireList(engine::ui::ListView* list, SelectFn select, engine::Node* page);
    std::string rowItemRun(engine::Node* row) const;

    // Buy tab
    void onCategory(engine::ui::Widget* button);
    void openSubSort(engine::ui::Widget* button, const Category& category);
    void onSortTitle(engine::Node* page, int k);
    void onBuyClicked(engine::Node* page);
    void showSearchResults(const std::vector<TradingRecord>& records);

    // Sell tab
    engine::ui::TextField* sellField(engine::Node* page, const char* owner) const;
    void wireDigitField(engine::Node* page, engine::ui::TextField* field, std::size_t maxDigits);
    void showBagPage(engine::Node* page);
    // The validated price and count, or none after the message box that says why.
    std::optional<std::pair<long long, long long>> readSellFields(engine::Node* page);

    // Own lists
    void showMyListings(const std::vector<TradingRecord>& records);
    void showOffers(const std::vector<TradingRecord>& records);
    void showHistory(const std::vector<TradingRecord>& records);
    void onMyPacketAction(engine::Node* page);
    void onOfferPay(engine::Node* page);
    void onOfferRefuse(engine::Node* page);

    engine::Node* layout_ = nullptr;
    engine::RefPtr<engine::Node> rowTemplate_;
    engine::RefPtr<engine::Node> historyTemplate_;
    engine::RefPtr<engine::ui::Scale9Sprite> mask_;
    engine::RefPtr<engine::ui::Widget> popupCatcher_;
    engine::RefPtr<engine::Node> popup_;
    std::vector<engine::RefPtr<engine::ui::Widget>> tabButtons_;
    struct PendingRows {
        int tab = 0;
        std::vector<TradingRecord> records;
        std::size_t next = 0;
        std::size_t first = 0; // built with the reply
        // What the rows built with the reply have counted down since; the rows built
        // later start from there.
        float elapsed = 0;
        bool counting = false;
    };
    PendingRows pending_;
    bool built_ = false;
    bool registered_ = false;

    int mainCategory_ = 0;
    int subCategory_ = 0;

    std::vector<engine::RefPtr<tolv::ItemInfo>> bagItems_;
    engine::RefPtr<tolv::ItemInfo> sellSelected_;
    std::optional<int> rememberedRecogID_;
};
