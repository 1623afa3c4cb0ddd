// The auction panel's own lists: my listings (take down, or collect a sold one), the
// offers addressed to me (buy or refuse) and the history of my deals.
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/auction/View_Auction.h"
#include "src/app/views/common/MessageHelper.h"

using engine::Node;
using engine::ui::Button;
using engine::ui::ListView;
using engine::ui::Text;
using engine::ui::Widget;

namespace {
// Accepts a null page, so the callers can test the button alone.
Button* buttonOf(Node* p, const char* name)
{
    return p ? engine::seekChild<Button>(p, name) : nullptr;
}

// The tag of "lab_time" does double duty: it holds the remaining milliseconds while a listing
// runs, and the sold status once it is sold. The label's text plays no part here.
bool isSold(const Widget* row)
{
    auto* time = row ? engine::seekChild<Text>(row, "lab_time") : nullptr;
    return time && time->getTag() == static_cast<int>(Model_Auction::kStatusSold);
}
} // namespace

// Starts with an empty list and one button for two actions; its title and effect follow from the
// selected row, see onSelectItem_myPacket and onMyPacketAction.
void View_Auction::onInitPanel_myPacket(Node* p)
{
    if (ListView* list = listOf(TabMyPacket)) list->removeAllItems();
    wireList(listOf(TabMyPacket), &View_Auction::onSelectItem_myPacket, p);
    if (Button* action = buttonOf(p, "btn_action")) {
        button_setAutoScaleWhenClick(action);
        action->addClickEventListener([this, p](engine::Ref*) { onMyPacketAction(p); });
    }
}

void View_Auction::onInitPanel_toMe(Node* p)
{
    if (ListView* list = listOf(TabToMe)) list->removeAllItems();
    wireList(listOf(TabToMe), &View_Auction::onSelectItem_toMe, p);
    // Both buttons need a selected offer, and there is none before the first reply.
    for (const char* name : {"btn_pay", "btn_cancel"})
        if (Button* button = buttonOf(p, name)) button->setEnabled(false);
    if (Button* pay = buttonOf(p, "btn_pay")) {
        button_setAutoScaleWhenClick(pay);
        pay->addClickEventListener([this, p](engine::Ref*) { onOfferPay(p); });
    }
    if (Button* refuse = buttonOf(p, "btn_cancel")) {
        button_setAutoScaleWhenClick(refuse);
        refuse->addClickEventListener([this, p](engine::Ref*) { onOfferRefuse(p); });
    }
}

void View_Auction::onInitPanel_history(Node*)
{
    if (ListView* list = listOf(TabHistory)) list->removeAllItems();
}

// --- my listings

void View_Auction::showMyListings(const std::vector<TradingRecord>& records)
{
    Node* p = page(TabMyPacket);
    ListView* list = listOf(TabMyPacket);
    if (!list) return;
    // The records go in unfiltered, unlike in showOffers, because sold listings have to stay here
    // to be collected. fillRows takes its own copy, so records can still be tested below.
    fillRows(TabMyPacket, records);
    // Selecting the first row also sets the button's title; with an empty list the title stays as
    // it was and the button is disabled below.
    if (list->getItemCount() > 0) onSelectItem_myPacket(p, list->getItem(0));
    if (Button* action = buttonOf(p, "btn_action")) action->setEnabled(!records.empty());
}

// Moves the mask and fits the button to the row: collect for a sold listing, take down for any
// other. A null row disables the button and leaves its title alone.
void View_Auction::onSelectItem_myPacket(Node* p, Widget* row)
{
    addListItemMaskLayer(row);
    Button* action = buttonOf(p, "btn_action");
    if (!action) return;
    action->setEnabled(row != nullptr);
    if (row) action->setTitleText(isSold(row) ? "领  取" : "下  架");
}

void View_Auction::onMyPacketAction(Node*)
{
    Widget* row = getMaskLayerListItem();
    if (!row) return;
    playSound("sound/104.mp3");
    // Collecting a sold listing needs no confirmation; only taking one down asks first.
    if (isSold(row)) {
        Model_Auction::getInstance()->onGainAuction({row->getTag()});
        return;
    }
    const std::string prefix = MessageHelper::defaultRichTextColorPrefixTag;
    const std::string text = prefix + "是否要下架：</font>" + rowItemRun(row) + prefix + " X " +
                             std::to_string(rowCount(row)) + "\n下架后的商品将直接返回您的包裹。</font>";
    createDialog(text, [this] {
        // The state is read again on confirming, since the listing may have been sold while the
        // dialog was open. A row that reads as sold by then is collected instead of cancelled.
        Widget* selected = getMaskLayerListItem();
        if (!selected) return;
        playSound("sound/104.mp3");
        if (isSold(selected))
            Model_Auction::getInstance()->onGainAuction({selected->getTag()});
        else
            Model_Auction::getInstance()->onCancelAuction({selected->getTag()});
    });
}

// --- offers to me

void View_Auction::showOffers(const std::vector<TradingRecord>& records)
{
    Node* p = page(TabToMe);
    ListView* list = listOf(TabToMe);
    if (!list) return;
    std::vector<TradingRecord> open;
    for (const TradingRecord& r : records)
        if (r.leaveTime > 0 && !r.playerName.empty()) open.push_back(r);
    fillRows(TabToMe, std::move(open));
    const bool any = list->getItemCount() > 0;
    // The mask is set directly; the loop below does for the buttons what onSelectItem_toMe would.
    if (any) addListItemMaskLayer(list->getItem(0));
    for (const char* name : {"btn_pay", "btn_cancel"})
        if (Button* button = buttonOf(p, name)) button->setEnabled(any);
}

void View_Auction::onSelectItem_toMe(Node* p, Widget* row)
{
    addListItemMaskLayer(row);
    for (const char* name : {"btn_pay", "btn_cancel"})
        if (Button* button = buttonOf(p, name)) button->setEnabled(row != nullptr);
}

// Asks with the price, item and count shown on the selected row, and buys through the same model
// call as the buy tab.
void View_Auction::onOfferPay(Node*)
{
    Widget* row = getMaskLayerListItem();
    if (!row) return;
    playSound("sound/104.mp3");
    const std::string prefix = MessageHelper::defaultRichTextColorPrefixTag;
    const std::string text = prefix + "是否花费：" + std::to_string(rowPrice(row)) + "元宝购买：\n</font>" +
                             rowItemRun(row) + prefix + " X " + std::to_string(rowCount(row)) +
                             "\n购买后的商品将直接进入您的包裹</font>";
    // Only this is captured, not the row, which may be gone from the list before the player
    // confirms.
    createDialog(text, [this] {
        Widget* selected = getMaskLayerListItem();
        if (!selected) return;
        playSound("sound/104.mp3");
        Model_Auction::getInstance()->onBuyAuction(selected->getTag());
    });
}

void View_Auction::onOfferRefuse(Node*)
{
    // The text names no item, so the row serves here only to check that something is selected.
    if (!getMaskLayerListItem()) return;
    playSound("sound/104.mp3");
    createDialog(std::string(MessageHelper::defaultRichTextColorPrefixTag) + "你确认拒绝此订单吗?</font>",
                 [this] {
                     Widget* selected = getMaskLayerListItem();
                     if (!selected) return;
                     playSound("sound/104.mp3");
                     Model_Auction::getInstance()->onRefuseAuction({selected->getTag()});
                 });
}

// --- history

void View_Auction::showHistory(const std::vector<TradingRecord>& records)
{
    fillRows(TabHistory, records);
}
