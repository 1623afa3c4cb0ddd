/*
 * Shows one tab's offers as a two-column grid beside a detail panel with quantity, total price and
 * a buy button. The page is given its offers at creation but builds its widgets on first entry,
 * then shows the first offer. Tapping a cell runs selectCell and showItemInfo, which refill the
 * panel, reset the quantity and replace the stored purchase action. Offers inside their limited
 * window also start a countdown, measured from the shared store clock; at zero the page asks the
 * server for the store data again. Cell numbers count from 1 throughout, while the vectors count
 * from 0.
 */
#include "src/app/views/shop/Widget_ShopPage.h"

#include "core/base/Numbers.h"
#include "core/game/AudioManager.h"
#include "core/game/LocalDataManager.h"
#include "core/net/NetManager.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/shop/ShopWidgets.h"

using engine::Node;
using engine::RefPtr;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::TextureResType;
using engine::ui::Widget;
using shopui::child;
using shopui::setPicture;
using shopui::setShown;
using shopui::setText;

namespace {
const ModuleRegistry::Registrar kModule("app/views/shop/Widget_ShopPage", [] {});

constexpr const char* kCountdownKey = "limitCountdown";

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

// The item's name in its quality colour, its quality frame, its icon and the pieces per unit.
void showOfferItem(Node* root, const tolv::StoreItem& offer)
{
    const int quality = static_cast<int>(offer.getQuality());
    setPicture(root, "itemQ", Widget_ItemIcon::getEquipQualityTexturePath(quality));
    setPicture(root, "item_icon",
               Widget_ItemIcon::getEquipIconTexturePath(static_cast<int>(offer.getIconID())));
    if (auto* name = child<Text>(root, "text_name")) {
        name->setString(offer.getName());
        // The colour table is read one place on, so quality 0 takes entry 1; a quality without an
        // entry leaves the label's colour alone.
        if (auto colour = EquipColor::at(quality + 1)) name->setTextColor(*colour);
    }
    setText(root, "text_num", std::to_string(offer.getItemCount()));
    // A single piece needs no number, so the count is hidden at exactly 1.
    setShown(root, "text_num", offer.getItemCount() != 1);
}

// One hook shared by all pages. As a function-local static it exists from its first use, whatever
// order the files' globals are set up in.
Widget_ShopPage::StoreClock& storeClockHook()
{
    static Widget_ShopPage::StoreClock clock;
    return clock;
}

std::optional<long long> storeClock()
{
    // None comes back both when no hook is set and when the hook has no time to give. The test is
    // needed because calling an empty std::function throws.
    const auto& clock = storeClockHook();
    return clock ? clock() : std::nullopt;
}

RefPtr<Widget> loadCellTemplate()
{
    RefPtr<Node> root = engine::LayoutLoader::createNode(Widget_ShopPage::kCellLayout);
    if (!root) return nullptr;
    // The reference is taken before the cell leaves its root; otherwise detaching it could free
    // it, as the root is its only other owner here.
    RefPtr<Widget> cell(engine::childOf<Widget>(root.get(), "layout"));
    if (cell) cell->removeFromParent();
    return cell;
}
} // namespace

// --- the rules

int Widget_ShopPage::stepQuantity(int quantity, int step)
{
    // A step that would leave the range is refused whole, not cut to the limit: from 5, a step of
    // -10 leaves 5 rather than 1.
    const int next = quantity + step;
    return next >= 1 && next <= kMaxQuantity ? next : quantity;
}

std::int64_t Widget_ShopPage::unitPrice(const tolv::StoreItem& offer)
{
    // A discount price of 0 means no discount. With a trade price of 100, a discount price of 80
    // gives 80 and one of 0 gives 100.
    return offer.getDiscountPrice() != 0 ? offer.getDiscountPrice() : offer.getTradePrice();
}

bool Widget_ShopPage::inLimitedWindow(const tolv::StoreItem& offer, long long clock)
{
    // The start belongs to the window and the end does not: for 100 to 200, clocks 100 and 199 are
    // inside and 200 is outside. An end of 0 or less means the offer has no window.
    return offer.getLimitStart() <= clock && offer.getLimitEnd() > 0 && clock < offer.getLimitEnd();
}

std::optional<std::string> Widget_ShopPage::currencyIcon(std::int64_t currencyItemID)
{
    switch (currencyItemID) {
    case CommonItemID::CI_ID_Gold:
        return "bag_money1.png";
    case CommonItemID::CI_ID_BindGold:
        return "bag_money2.png";
    case CommonItemID::CI_ID_YB:
        return "bag_gold1.png";
    case CommonItemID::CI_ID_BindYB:
        return "bag_gold2.png";
    default:
        // Callers must cope with no icon: a grid cell then shows none, while the detail panel
        // keeps the picture it has.
        return std::nullopt;
    }
}

engine::Vec2 Widget_ShopPage::cellCorner(int k, float contentHeight)
{
    // Odd k goes left and even k right. Cells 1 and 2 sit at the full content height, and cell 3
    // gives (3 + 1) / 2 - 1 = 1, so it hangs one row lower at the left edge.
    return {kCellWidth * static_cast<float>((k + 1) % 2),
            contentHeight - static_cast<float>((k + 1) / 2 - 1) * kRowHeight};
}

// --- the page

#define SHOP_PAGE_CREATE(Name)                                                                               \
    RefPtr<Name> Name::create(std::vector<tolv::StoreItem> offers)                                           \
    {                                                                                                        \
        auto page = engine::createNode<Name>(std::move(offers));                                             \
        if (page) page->setName(#Name);                                                                      \
        return page;                                                                                         \
    }
// The four pages differ here only in type and node name; the offers are moved through createNode
// into init.
SHOP_PAGE_CREATE(Widget_RxItem)
SHOP_PAGE_CREATE(Widget_YBItem)
SHOP_PAGE_CREATE(Widget_BYItem)
SHOP_PAGE_CREATE(Widget_JBItem)
#undef SHOP_PAGE_CREATE

bool Widget_ShopPage::init(std::vector<tolv::StoreItem> offers)
{
    if (!Layer::init()) return false;
    offers_ = std::move(offers);
    return true;
}

void Widget_ShopPage::onEnter()
{
    Layer::onEnter();
    if (!built_) build();
}

void Widget_ShopPage::onExit()
{
    // The timer is stopped before the page leaves, so that no tick asks for store data on behalf
    // of a page no longer shown.
    stopCountdown();
    buy_ = nullptr;
    selected_ = 1;
    Layer::onExit();
}

void Widget_ShopPage::build()
{
    built_ = true;
    RefPtr<Node> root = engine::LayoutLoader::createNode(kLayout);
    // layout_ holds the node before it is detached, so it outlives the loaded root, which is
    // released when build returns.
    layout_ = root ? RefPtr<Node>(engine::childOf(root.get(), "layout")) : nullptr;
    if (!layout_) return;
    layout_->removeFromParent();
    addChild(layout_.get());
    Node* panel = child(layout_.get(), "panel_1");
    quantityText_ = child<Text>(panel, "Text_num");
    totalText_ = child<Text>(panel, "text_needNum");
    limitText_ = child<Text>(panel, "text_xian");
    if (quantityText_) quantityText_->setString("1");
    if (limitText_) limitText_->setVisible(false);

    const struct {
        const char* name;
        int step;
    } steps[] = {{"btn_addOne", 1}, {"btn_addTen", 10}, {"btn_lessOne", -1}, {"btn_lessTen", -10}};
    for (const auto& s : steps)
        if (auto* button = child<Widget>(panel, s.name))
            button->addClickEventListener([this, step = s.step](engine::Ref*) {
                playSound("sound/104.mp3");
                setQuantity(stepQuantity(quantity_, step));
            });
    if (auto* buy = child<Widget>(panel, "btn_buy"))
        buy->addClickEventListener([this](engine::Ref*) {
            playSound("sound/104.mp3");
            // showItemInfo sets the action for the offer on display; with an empty list there is
            // none and the tap only makes its sound.
            if (buy_) buy_();
        });
    buildGrid();
    // Does nothing for an empty list, and the check below then skips the mark as well.
    showItemInfo(1);
    if (!cells_.empty()) setShown(cells_[0], "Image_6", true);
}

void Widget_ShopPage::setStoreClock(StoreClock clock)
{
    storeClockHook() = std::move(clock);
}

void Widget_ShopPage::buildGrid()
{
    auto* scroll = child<engine::ui::ScrollView>(layout_.get(), "scroll");
    RefPtr<Widget> cellTemplate = loadCellTemplate();
    if (!scroll || !cellTemplate) return;
    // Rounds up for an odd count: 5 offers give (5 + 1) / 2 = 3 rows.
    const int rows = (static_cast<int>(offers_.size()) + 1) / 2;
    scroll->setInnerContainerSize({kGridWidth, kRowHeight * static_cast<float>(rows)});
    // Read back rather than reused, so the cells hang from the top of whatever size the scroll
    // view has settled on.
    const float height = scroll->getInnerContainerSize().height;
    // One reading serves the whole grid, so all cells are judged at the same moment.
    const long long clock = storeClock().value_or(0);
    for (size_t i = 0; i < offers_.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        const tolv::StoreItem& offer = offers_[i];
        RefPtr<Node> copy = cellTemplate->clone();
        auto* cell = dynamic_cast<Widget*>(copy.get());
        if (!cell) continue;
        cell->setName("cell_" + std::to_string(k));
        // The anchor is the upper left corner, to match the point cellCorner returns.
        cell->setAnchorPoint({0, 1});
        cell->setPosition(cellCorner(k, height));
        scroll->addChild(cell);
        cells_.push_back(cell);

        showOfferItem(cell, offer);
        if (auto* frame = child<Widget>(cell, "itemQ")) {
            frame->setTouchEnabled(true);
            frame->addClickEventListener([itemID = offer.getItemID()](engine::Ref*) {
                ServerItemInfoView::showServerItemInfoView(itemID, true);
            });
        }
        Node* priceBox = child(cell, "panel_buy");
        if (Node* pos = child(priceBox, "itemPos")) {
            // Clears what the template carries at this spot, so the currency icon stands alone.
            pos->removeAllChildren();
            if (auto icon = currencyIcon(offer.getTradeItemID())) {
                auto image = ImageView::create(*icon, TextureResType::Plist);
                image->setName("currency");
                pos->addChild(image.get());
            }
        }
        // With a trade price of 100 and a discount price of 80, needNum reads 80 and text_yj reads
        // 100; without a discount both extra widgets are hidden.
        const bool discounted = offer.getDiscountPrice() != 0;
        setText(priceBox, "needNum", std::to_string(unitPrice(offer)));
        setShown(priceBox, "zhe", discounted);
        setShown(priceBox, "panel_yj", discounted);
        if (discounted) setText(priceBox, "text_yj", std::to_string(offer.getTradePrice()));
        setShown(cell, "xian", inLimitedWindow(offer, clock));
        setShown(cell, "Image_6", false);
        cell->setTouchEnabled(true);
        cell->addClickEventListener([this, k](engine::Ref*) { selectCell(k); });
    }
}

void Widget_ShopPage::selectCell(int k)
{
    // A tap on the chosen cell changes nothing, so the quantity already set is kept.
    if (k == selected_) return;
    if (selected_ >= 1 && selected_ <= static_cast<int>(cells_.size()))
        setShown(cells_[selected_ - 1], "Image_6", false);
    selected_ = k;
    showItemInfo(k);
    if (k >= 1 && k <= static_cast<int>(cells_.size())) setShown(cells_[k - 1], "Image_6", true);
}

void Widget_ShopPage::showItemInfo(int k)
{
    // A number outside the list, or a missing layout, leaves the panel and the purchase action as
    // they were.
    if (k < 1 || k > static_cast<int>(offers_.size()) || !layout_) return;
    const tolv::StoreItem& offer = offers_[k - 1];
    Node* panel = child(layout_.get(), "panel_1");
    showOfferItem(panel, offer);
    const auto* record =
        tolv::LocalDataManager::getInstance()->lookupItemInfo(static_cast<int>(offer.getItemID()));
    setText(panel, "text_des", record ? record->getDesEx() : "");
    if (auto icon = currencyIcon(offer.getTradeItemID())) setPicture(panel, "need_icon", *icon);

    // Has to be set before setQuantity, which multiplies by it for the total.
    unitPrice_ = unitPrice(offer);
    setQuantity(1);
    // The store ID is fixed at selection, but quantity_ is read through this at the time of the
    // tap, so later steps count.
    buy_ = [this, storeID = offer.getStoreID()] {
        auto request = tolv::CM_StoreBuy::create();
        request->setStoreID(storeID);
        request->setItemCount(quantity_);
        tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_STORE_BUY, request.get());
    };

    // The previous offer's countdown shares the key and the label, so it ends before this offer is
    // judged.
    stopCountdown();
    const long long clock = storeClock().value_or(0);
    if (inLimitedWindow(offer, clock)) {
        // With an end of 1000 and a clock of 940 the countdown starts at 60.
        startCountdown(tolv::saturatingSub(offer.getLimitEnd(), clock));
    } else if (limitText_) {
        limitText_->setVisible(false);
    }
}

void Widget_ShopPage::setQuantity(int quantity)
{
    quantity_ = quantity;
    if (quantityText_) quantityText_->setString(std::to_string(quantity_));
    // At a unit price of 80, a quantity of 3 shows 240.
    if (totalText_) totalText_->setString(std::to_string(unitPrice_ * quantity_));
}

void Widget_ShopPage::startCountdown(long long remaining)
{
    remaining_ = remaining;
    counting_ = true;
    const auto show = [this] {
        if (limitText_) {
            limitText_->setString("限时:" + Time_sencondToHHMMSS(remaining_));
            limitText_->setVisible(true);
        }
    };
    show();
    // show is copied into the timer's handler, since the local one is gone once this method
    // returns; it captures nothing but this.
    schedule(
        [this, show](float) {
            remaining_ = std::max(0LL, remaining_ - 1);
            show();
            if (remaining_ == 0) {
                // Stops at the first zero; otherwise every further tick would stay at zero and
                // send the request again. The reply makes ShopView replace its pages.
                stopCountdown();
                tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_STORE_DATA);
            }
        },
        1.0f, kCountdownKey);
}

void Widget_ShopPage::stopCountdown()
{
    // Lets callers stop without knowing whether a countdown is running.
    if (!counting_) return;
    counting_ = false;
    unschedule(kCountdownKey);
}
