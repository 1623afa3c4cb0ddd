// The auction panel's sell tab: the unbound bag items in pages of 5 x 5, the price,
// count and buyer fields, the fee quote with its confirmation, and the listing.
#include "core/game/GameController.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/app/Const.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/auction/View_Auction.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/common/MessageHelper.h"
#include "src/app/views/common/ServerItemInfoView.h"

using engine::Node;
using engine::RefPtr;
using engine::ui::PageView;
using engine::ui::Text;
using engine::ui::TextField;
using engine::ui::Widget;

namespace {
// One bag page holds 25 cells; sellPanel_reload starts a new page after each 25 items.
constexpr int kColumns = 5, kRows = 5, kCells = kColumns * kRows;
constexpr float kMarginX = 2, kMarginY = 8;
constexpr float kTouchTaller = 30;

// The result is tested before use, since there may be no main player.
tolv::MainPlayerModel* mainPlayer()
{
    return tolv::GameController::getInstance()->getMainPlayer();
}

PageView* bagOf(Node* p)
{
    return p ? engine::seekChild<PageView>(p, "bag") : nullptr;
}

void setShown(Node* p, const char* name, bool shown)
{
    if (Node* n = p ? engine::seekChild(p, name) : nullptr) n->setVisible(shown);
}

// The page arrows as the bag's current page asks.
void showArrows(Node* p)
{
    // Each arrow shows only if there is a page in its direction: of 3 pages, index 0 shows only
    // the next arrow, 1 shows both and 2 only the previous one. With no bag or no pages both stay
    // hidden, as 0 < -1 is false.
    PageView* bag = bagOf(p);
    const int pages = bag ? static_cast<int>(bag->getPageCount()) : 0;
    const int current = bag ? bag->getCurrentPageIndex() : 0;
    setShown(p, "bag_pre", pages > 0 && current > 0);
    setShown(p, "bag_next", current < pages - 1);
}
} // namespace

// The text fields of the three input boxes share the name "input", so the box is found first and
// the field looked up inside it.
TextField* View_Auction::sellField(Node* p, const char* owner) const
{
    Node* holder = p ? engine::seekChild(p, owner) : nullptr;
    return holder ? engine::childOf<TextField>(holder, "input") : nullptr;
}

// Keeps a field to digits while the player types and updates the price per piece after each edit.
// A null field is ignored.
void View_Auction::wireDigitField(Node* p, TextField* field, std::size_t maxDigits)
{
    if (!field) return;
    field->addEventListener([this, p, field, maxDigits](engine::Ref*, TextField::EventType type) {
        if (type == TextField::EventType::InsertText || type == TextField::EventType::DeleteBackward) {
            // An emptied field is left alone, because filterDigits would turn it into "1" and the
            // player could never clear it to type a new number. A typed "0" does become "1", and
            // "12a" becomes "12".
            if (!field->getString().empty()) {
                const std::string clean = filterDigits(field->getString(), maxDigits);
                if (clean != field->getString()) field->setString(clean);
            }
            // Runs after the clean-up, so the calculation sees the filtered text.
            calc_totalPrice_sellPanel(p);
        } else if (type == TextField::EventType::DetachWithIme) {
            calc_totalPrice_sellPanel(p);
        }
    });
}

void View_Auction::onInitPanel_sell(Node* p)
{
    if (auto* action = engine::seekChild<engine::ui::Button>(p, "btn_action")) {
        button_setAutoScaleWhenClick(action);
        action->addClickEventListener([this, p](engine::Ref*) {
            playSound("sound/104.mp3");
            // The button only asks for the fee quote; the listing itself is sent from the dialog
            // that openQueryResult_sell opens.
            doAction_sell_submit(p, true);
        });
    }
    for (const char* owner : {"img_input_price", "img_input_count", "img_input_playerName"})
        if (TextField* field = sellField(p, owner)) {
            const engine::Size s = field->getContentSize();
            // Makes the touch area 30 taller than the field without changing how it looks.
            field->setTouchSize({s.width, s.height + kTouchTaller});
            field->setTouchAreaEnabled(true);
        }
    wireDigitField(p, sellField(p, "img_input_price"), kPriceDigits);
    wireDigitField(p, sellField(p, "img_input_count"), kCountDigits);
    // The icon is created once, without an item, and sellPanel_refresh fills it later. Its
    // listener reads sellSelected_ at the moment of the tap, so it need not be wired again for
    // each selection.
    if (Widget* icon = replaceItemIcon(p, nullptr, 0, false))
        icon->addClickEventListener([this](engine::Ref*) {
            if (sellSelected_) ServerItemInfoView::showServerItemInfoView(0, true, sellSelected_.get());
        });
    for (const char* arrow : {"bag_pre", "bag_next"})
        if (auto* w = engine::seekChild<Widget>(p, arrow)) {
            w->setTouchEnabled(true);
            w->setVisible(false);
            // The fifth character tells the names apart: 'p' in "bag_pre" steps back, 'n' in
            // "bag_next" steps forward.
            const int step = arrow[4] == 'p' ? -1 : 1;
            w->addClickEventListener([p, step](engine::Ref*) {
                PageView* bag = bagOf(p);
                if (!bag) return;
                const int next = bag->getCurrentPageIndex() + step;
                if (next < 0 || next >= static_cast<int>(bag->getPageCount())) return;
                playSound("sound/112.mp3");
                bag->scrollToPage(next);
                showArrows(p);
            });
        }
    // The bag can also change its page without the arrows, by a swipe, so they are refreshed on
    // its events too.
    if (PageView* bag = bagOf(p))
        bag->addEventListener([p](engine::Ref*, PageView::EventType) { showArrows(p); });
}

// Rebuilds the grid from the player's bag and restores the selection if the item just listed is
// still there. The cells refer to bagItems_ by position, so the list and the pages have to be
// rebuilt together.
void View_Auction::sellPanel_reload(Node* p)
{
    if (!p) return;
    sellSelected_.reset();
    PageView* bag = bagOf(p);
    if (bag) bag->removeAllPages();
    bagItems_.clear();
    if (tolv::MainPlayerModel* player = mainPlayer())
        for (int pos = 0; pos < player->getBagCapacity(); ++pos) {
            tolv::ItemInfo* item = player->getBagItemInfoWithPos(pos);
            // Empty slots and bound items are left out, so a position in bagItems_ is not a bag
            // position.
            if (item && !item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND)) bagItems_.emplace_back(item);
        }
    // An ID is remembered when a listing is sent. If the item is still in the bag, it is selected
    // again and sellPanel_refresh keeps the typed fields; if it is gone, the ID is forgotten and
    // the fields are cleared.
    if (rememberedRecogID_) {
        for (const auto& item : bagItems_)
            if (item->getRecogID() == *rememberedRecogID_) sellSelected_ = item;
        if (!sellSelected_) rememberedRecogID_.reset();
    }
    if (bag) {
        const engine::Size size = bag->getContentSize();
        const float cellW = (size.width - 2 * kMarginX) / kColumns,
                    cellH = (size.height - 2 * kMarginY) / kRows;
        // 27 items give two pages, with 25 cells and 2 cells; an empty list gives none.
        for (std::size_t first = 0; first < bagItems_.size(); first += kCells) {
            auto sheet = engine::ui::Layout::create();
            sheet->setContentSize(size);
            for (std::size_t i = first; i < bagItems_.size() && i < first + kCells; ++i) {
                // Rows count from the bottom because y grows upwards, while the items fill from
                // the top left. The eighth item of a page (offset 7) gets column 7 % 5 + 1 = 3 and
                // row 5 - 7 / 5 = 4, the second from the top.
                const int column = static_cast<int>(i - first) % kColumns + 1;
                const int row = kRows - static_cast<int>(i - first) / kColumns;
                const tolv::ItemInfo* item = bagItems_[i].get();
                auto cell = Widget_ItemIcon::create();
                cell->setEquipQualityBg(item->getQuality());
                cell->setEquipIcon(item->getIconID());
                cell->setEquipCount(item->getPileCount());
                cell->setEquipStars(item->getStarNum());
                // Numbered from 1 across all pages, as sellPanel_pick expects: the first cell of
                // the second page is 26.
                const int k = static_cast<int>(i) + 1;
                cell->setTag(k);
                cell->setName("cell_" + std::to_string(k));
                cell->setPosition(kMarginX + cellW * (column - 0.5f), kMarginY + cellH * (row - 0.5f));
                cell->setTouchEnabled(true);
                cell->addClickEventListener([this, p, k](engine::Ref*) { sellPanel_pick(p, k); });
                sheet->addChild(cell.get());
            }
            bag->addPage(sheet.get());
        }
        bag->setCurrentPageIndex(0);
    }
    showArrows(p);
    sellPanel_refresh(p);
}

void View_Auction::sellPanel_pick(Node* p, int k)
{
    // Guards the index k - 1 below; a number outside the list leaves the selection as it is.
    if (k < 1 || k > static_cast<int>(bagItems_.size())) return;
    sellSelected_ = bagItems_[k - 1];
    // A pick by hand ends the carry-over from the last listing; otherwise sellPanel_refresh would
    // return early and keep the old item's fields.
    rememberedRecogID_.reset();
    sellPanel_refresh(p);
}

// Shows the selected item and resets the input fields for it, or shows the "no item" label when
// nothing is selected.
void View_Auction::sellPanel_refresh(Node* p)
{
    if (!p) return;
    setShown(p, "hasProp", sellSelected_ != nullptr);
    setShown(p, "lab_noProp", sellSelected_ == nullptr);
    // After a listing of the same item the price, count and buyer stay as typed, so the rest of
    // the pile can be listed on the same terms.
    if (rememberedRecogID_) return;
    for (const char* owner : {"img_input_playerName", "img_input_price"})
        if (TextField* field = sellField(p, owner)) field->setString("");
    if (auto* perPiece = engine::seekChild<Text>(p, "lab_totalPrice")) perPiece->setString("");
    if (!sellSelected_) return;
    if (auto* icon = engine::seekChild<Widget_ItemIcon>(p, "img_prop_bg")) {
        icon->setEquipQualityBg(sellSelected_->getQuality());
        icon->setEquipIcon(sellSelected_->getIconID());
        icon->setEquipStars(sellSelected_->getStarNum());
    }
    if (auto* name = engine::seekChild<Text>(p, "lab_name")) {
        name->setString(sellSelected_->getName());
        if (auto colour = EquipColor::at(sellSelected_->getQuality() + 1)) name->setTextColor(*colour);
        // The tag keeps the quality for openQueryResult_sell, which colours the name in the dialog
        // with it.
        name->setTag(sellSelected_->getQuality());
    }
    // The whole pile is proposed as the count.
    if (TextField* count = sellField(p, "img_input_count"))
        count->setString(std::to_string(sellSelected_->getPileCount()));
    calc_totalPrice_sellPanel(p);
}

void View_Auction::calc_totalPrice_sellPanel(Node* p)
{
    TextField* price = sellField(p, "img_input_price");
    TextField* count = sellField(p, "img_input_count");
    auto* perPiece = p ? engine::seekChild<Text>(p, "lab_totalPrice") : nullptr;
    if (!price || !count || !perPiece) return;
    // pricePerPiece may lower this copy to the pile size. For a price of 100, a count of 8 and a
    // pile of 5, the label shows "20.00" and the field is set to 5.
    std::string n = count->getString();
    perPiece->setString(
        pricePerPiece(price->getString(), n, sellSelected_ ? sellSelected_->getPileCount() : 0));
    if (n != count->getString()) count->setString(n);
}

// Returns the price first and the count second. The price is checked first and the first failure
// ends the method, so at most one message box appears.
std::optional<std::pair<long long, long long>> View_Auction::readSellFields(Node* p)
{
    TextField* priceField = sellField(p, "img_input_price");
    TextField* countField = sellField(p, "img_input_count");
    const auto price = priceField ? parseDigits(priceField->getString()) : std::nullopt;
    if (!price) {
        showMessageBox("请输入总价");
        return std::nullopt;
    }
    auto count = countField ? parseDigits(countField->getString()) : std::nullopt;
    if (!count) {
        showMessageBox("请输入数量");
        return std::nullopt;
    }
    // The count is brought into the range from 1 to the pile size and written back, so the player
    // sees what is sent: with a pile of 20, 0 becomes 1 and 50 becomes 20.
    long long n = std::max<long long>(1, *count);
    if (sellSelected_) n = std::min<long long>(n, sellSelected_->getPileCount());
    if (n != *count) countField->setString(std::to_string(n));
    return std::pair{*price, n};
}

// Serves both steps with the same checks: isQuery asks for the fee and tax, otherwise the item is
// listed. The fields are read anew each time, so the second step sends what they hold on
// confirming.
void View_Auction::doAction_sell_submit(Node* p, bool isQuery)
{
    const auto fields = readSellFields(p);
    if (!fields) return;
    std::string buyer;
    if (TextField* buyerField = sellField(p, "img_input_playerName")) {
        buyer = buyerField->getString();
        // The player can't be the buyer of their own listing; the name is removed from the field
        // too, and the listing goes out without a named buyer.
        if (!buyer.empty() && buyer == myName()) {
            buyer.clear();
            buyerField->setString("");
        }
    }
    if (!sellSelected_) return;
    // Set only for the real listing, not for a quote, and before the request, so that it is in
    // place when the bag is reloaded afterwards.
    if (!isQuery) rememberedRecogID_ = sellSelected_->getRecogID();
    Model_Auction::getInstance()->onSellProps(sellSelected_->getRecogID(), fields->second, fields->first,
                                              buyer, isQuery);
}

// Builds the confirmation from the quoted fee and tax and the current fields. Nothing opens if the
// selection has gone or a field no longer parses.
void View_Auction::openQueryResult_sell(Node* p, long long fee, long long tax)
{
    if (!sellSelected_) return;
    const auto fields = readSellFields(p);
    if (!fields) return;
    const TextField* buyerField = sellField(p, "img_input_playerName");
    const std::string buyer = buyerField ? buyerField->getString() : std::string();
    const std::string prefix = MessageHelper::defaultRichTextColorPrefixTag;
    auto* name = engine::seekChild<Text>(p, "lab_name");
    // The font tag opened before " X " on the first line is closed only by the last line, so the
    // lines between share its colour and the last one has to stay. Without a named buyer the sixth
    // line is empty and leaves a blank line. The buyer's name is typed text and is escaped, so it
    // can't act as markup.
    const std::string lines[] = {
        prefix + "您要出售的物品是：</font>" + (name ? itemNameRun(name->getString(), name->getTag()) : "") +
            prefix + " X " + std::to_string(fields->second),
        "出售总价：" + std::to_string(fields->first) + "元宝",
        "上架时间：48小时",
        "上架需要支付：金币X " + std::to_string(fee),
        "物品成交后将收取税费：" + std::to_string(tax) + "元宝",
        buyer.empty() ? std::string() : "指定买家：" + escapeRichText(buyer),
        "是否确认上架？</font>",
    };
    std::string text;
    // The line break goes before each line but the first.
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    createDialog(text, [this, p] { doAction_sell_submit(p, false); });
}
