// The auction panel's buy tab: category and keyword searches of the open listings, the
// sub-category popup, sorting by remaining time or price, and buying the selected row.
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Action.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/app/views/auction/View_Auction.h"
#include "src/app/views/common/MessageHelper.h"

#include <algorithm>

using engine::Node;
using engine::RefPtr;
using engine::ui::Button;
using engine::ui::ListView;
using engine::ui::Text;
using engine::ui::Widget;

namespace {
constexpr engine::Color3B kCategoryTitle{230, 211, 180};
constexpr const char* kFont = "fonts/msyh.ttf";
constexpr float kHighlightDelay = 0.01f;

// Builds one button for both the main category list and the sub-category popup. The tag carries
// the category number that the click handlers read back, so it has to match the tag in
// categories(); the name follows from it, for example "btn_sort_3" for tag 3. The images are
// looked up by Plist name, so they have to come from a loaded sprite sheet.
RefPtr<Button> categoryButton(const char* normal, const char* pressed, const char* title, float size, int tag)
{
    auto button = Button::create(normal, pressed, "", engine::ui::TextureResType::Plist);
    button->setTitleText(title);
    button->setTitleFontName(kFont);
    button->setTitleFontSize(size);
    button->setTitleColor(kCategoryTitle);
    button->setTag(tag);
    button->setName(std::string("btn_sort_") + std::to_string(tag));
    return button;
}

// Finds sort title k (1 remaining time, 2 price) by its tag under "layout_title". Gives null when
// the page, the holder or the title is absent; the arrow helpers below accept that null.
Node* sortTitle(Node* page, int k)
{
    Node* titles = page ? engine::seekChild(page, "layout_title") : nullptr;
    return titles ? titles->getChildByTag(k) : nullptr;
}

void showArrow(Node* title, int arrow, bool shown)
{
    if (Node* a = title ? title->getChildByTag(arrow) : nullptr) a->setVisible(shown);
}

bool arrowShown(Node* title, int arrow)
{
    Node* a = title ? title->getChildByTag(arrow) : nullptr;
    return a && a->isVisible();
}
} // namespace

// The table is built on the first call and kept, so references into it stay valid. The tags are
// what the race query receives, and the lookup goes by tag, not by position. An empty subs list
// means a click queries at once instead of opening the popup.
const std::vector<View_Auction::Category>& View_Auction::categories()
{
    static const std::vector<Category> table = {
        {0, "全  部", {}},
        {1, "药  品", {{1, "红  药"}, {2, "蓝  药"}, {3, "大  药"}}},
        {2, "技  能", {{1, "战  士"}, {2, "法  师"}, {3, "道  士"}}},
        {3,
         "装  备",
         {{0, "全  部"},
          {1, "武  器"},
          {2, "衣  服"},
          {3, "项  链"},
          {4, "戒  指"},
          {5, "手  镯"},
          {6, "腰  带"},
          {7, "鞋  子"},
          {8, "头  盔"},
          {9, "英  雄"}}},
        {4, "材  料", {}},
        {5, "其  他", {}},
    };
    return table;
}

void View_Auction::onInitPanel_buy(Node* p)
{
    if (auto* search = engine::seekChild<Widget>(p, "btn_search"))
        search->addClickEventListener([this, p](engine::Ref*) {
            playSound("sound/104.mp3");
            auto* input = engine::seekChild<engine::ui::TextField>(p, "input_search");
            Model_Auction::getInstance()->onQueryTradings_keyword(input ? input->getString() : std::string());
        });
    if (auto* sorts = engine::seekChild<ListView>(p, "list_sort"))
        for (const Category& category : categories()) {
            auto button = categoryButton("auction_btn_red_1.png", "auction_btn_red_2.png", category.title, 19,
                                         category.tag);
            button->addClickEventListener(
                [this](engine::Ref* sender) { onCategory(dynamic_cast<Widget*>(sender)); });
            sorts->pushBackCustomItem(button.get());
        }
    wireList(listOf(TabBuy), &View_Auction::onSelectItem_buy, p);
    // A title without a matching widget in the layout is skipped, and the other one still works.
    for (int k = 1; k <= 2; ++k)
        if (auto* title = dynamic_cast<Widget*>(sortTitle(p, k))) {
            title->setTouchEnabled(true);
            title->addClickEventListener([this, p, k](engine::Ref*) { onSortTitle(p, k); });
        }
    if (auto* pay = engine::seekChild<Button>(p, "btn_pay")) {
        pay->addClickEventListener([this, p](engine::Ref*) { onBuyClicked(p); });
        // Nothing is selected yet; onSelectItem_buy enables the button once a row that can be
        // bought is chosen.
        pay->setEnabled(false);
    }
}

// Marks the category and either queries it or opens its popup. Tag 4 has no subs and sends the
// query (4, 0) right away; tag 3 has subs, so nothing is sent until one is picked, for example 2,
// which then sends (3, 2).
void View_Auction::onCategory(Widget* button)
{
    if (!button) return;
    playSound("sound/104.mp3");
    // The list keeps its items in an inner container, so the list is the button's grandparent.
    if (auto* sorts =
            dynamic_cast<ListView*>(button->getParent() ? button->getParent()->getParent() : nullptr))
        for (Widget* other : sorts->getItems()) other->setHighlighted(false);
    // The highlight is set a moment after this handler has returned. The RefPtr keeps the button
    // alive until then, even if the list is emptied in between.
    RefPtr<Widget> chosen(button);
    scheduleOnce([chosen](float) { chosen->setHighlighted(true); }, kHighlightDelay, "highlightCategory");
    // The sub-category of the previous main category must not carry over to this one.
    subCategory_ = 0;
    mainCategory_ = button->getTag();
    const auto& table = categories();
    const auto found =
        std::find_if(table.begin(), table.end(), [&](const Category& c) { return c.tag == mainCategory_; });
    if (found == table.end()) return;
    if (found->subs.empty())
        Model_Auction::getInstance()->onQueryTradings_race(mainCategory_, 0);
    else
        openSubSort(button, *found);
}

// Fills a popup with the sub-categories, sizes it to its buttons and hangs it beside the clicked
// button, on popupCatcher_. If the layout, its list or the catcher is missing, the earlier popup
// is closed and no new one opens.
void View_Auction::openSubSort(Widget* button, const Category& category)
{
    closePopup();
    RefPtr<Node> file = engine::LayoutLoader::createNode(kSubSortLayout);
    Node* bg = file ? engine::seekChild(file.get(), "img_bg") : nullptr;
    auto* list = bg ? engine::seekChild<ListView>(bg, "listView_subSort") : nullptr;
    if (!list || !popupCatcher_) return;
    float width = 0, height = 0;
    for (const auto& [tag, title] : category.subs) {
        auto sub = categoryButton("auction_btn_yellow_1.png", "auction_btn_yellow_2.png", title, 18, tag);
        sub->addClickEventListener([this](engine::Ref* sender) {
            auto* chosen = dynamic_cast<Widget*>(sender);
            if (!chosen) return;
            playSound("sound/104.mp3");
            // The tag is read and the query sent before closePopup, which lets go of the popup
            // this button sits in.
            subCategory_ = chosen->getTag();
            Model_Auction::getInstance()->onQueryTradings_race(mainCategory_, subCategory_);
            closePopup();
        });
        width = std::max(width, sub->getContentSize().width);
        // The margin counts only between buttons: three buttons 40 high with a margin of 5 give 40
        // + 45 + 45 = 130.
        height += sub->getContentSize().height + (height > 0 ? list->getItemsMargin() : 0);
        list->pushBackCustomItem(sub.get());
    }
    list->setContentSize({width, height});
    list->setPosition(8, 20);
    // The extra 16 and 40 leave a border of 8 at the sides and 20 above and below, matching the
    // list's position (8, 20).
    bg->setContentSize({width + 16, height + 40});
    // Taken before removeFromParent, which drops the parent's reference and could otherwise free
    // the node.
    RefPtr<Node> popup(bg);
    bg->removeFromParent();
    bg->setAnchorPoint({0.5f, 0.5f});
    const engine::Size b = button->getContentSize();
    engine::Vec2 at =
        popupCatcher_->convertToNodeSpace(button->convertToWorldSpace({1.5f * b.width - 30, b.height}));
    // The anchor is the centre, so half the popup's height is the lowest y that keeps its bottom
    // edge at or above 0 in the catcher. With a list height of 130 that is 20 + 65 = 85.
    at.y = std::max(at.y, 20 + height / 2);
    bg->setPosition(at);
    popupCatcher_->addChild(bg);
    popupCatcher_->setVisible(true);
    popup_ = popup;
}

void View_Auction::onReset_sortTitle(Node* p)
{
    for (int k = 1; k <= 2; ++k)
        for (int arrow = 0; arrow <= 1; ++arrow) showArrow(sortTitle(p, k), arrow, false);
}

// The visible arrow is the sort state; no other field holds it. The first click on a title sorts
// ascending with arrow 0, and each further click swaps the arrows and the direction.
void View_Auction::onSortTitle(Node* p, int k)
{
    Node* title = sortTitle(p, k);
    if (!title) return;
    bool descending = false;
    if (!arrowShown(title, 0) && !arrowShown(title, 1)) {
        showArrow(title, 0, true);
        // 3 - k is the other title (1 gives 2, 2 gives 1); its arrows go out, so only one title
        // shows a sort.
        for (int arrow = 0; arrow <= 1; ++arrow) showArrow(sortTitle(p, 3 - k), arrow, false);
    } else {
        showArrow(title, 0, !arrowShown(title, 0));
        showArrow(title, 1, !arrowShown(title, 1));
        // Read after the swap, so arrow 1 now showing means descending.
        descending = arrowShown(title, 1);
    }
    // Rows of a long list are built over several frames. The missing ones are built now, or they
    // would be appended unsorted after the sorted ones.
    flushRows();
    ListView* list = listOf(TabBuy);
    if (!list) return;
    std::vector<RefPtr<Widget>> rows;
    // These references keep the rows alive while removeAllItems takes them out of the list.
    for (Widget* row : list->getItems()) rows.emplace_back(row);
    // The time is an int and the price a long long; the cast gives both keys one type.
    const auto key = [k](const RefPtr<Widget>& row) {
        return k == 1 ? static_cast<long long>(remainingMs(row.get())) : rowPrice(row.get());
    };
    std::sort(rows.begin(), rows.end(), [&](const RefPtr<Widget>& a, const RefPtr<Widget>& b) {
        // Both directions compare strictly, as std::sort requires; rows with equal keys may end up
        // in any order.
        return descending ? key(a) > key(b) : key(a) < key(b);
    });
    list->removeAllItems();
    for (const auto& row : rows) list->pushBackCustomItem(row.get());
}

void View_Auction::showSearchResults(const std::vector<TradingRecord>& records)
{
    Node* p = page(TabBuy);
    ListView* list = listOf(TabBuy);
    if (!p || !list) return;
    std::vector<TradingRecord> open;
    // A status of 0 or below means the listing is no longer running (sold, refused or expired), so
    // only running listings with a seller's name are offered.
    for (const TradingRecord& r : records)
        if (r.leaveTime > 0 && !r.playerName.empty()) open.push_back(r);
    fillRows(TabBuy, std::move(open));
    if (list->getItemCount() > 0) onSelectItem_buy(p, list->getItem(0));
    // The new rows stand in the order of the reply, so an arrow left from an earlier sort would be
    // wrong.
    onReset_sortTitle(p);
}

// Moves the mask to the row and allows buying only if the seller's name on it differs from the
// main player's. A null row, or one without a seller label, disables the button.
void View_Auction::onSelectItem_buy(Node* p, Widget* row)
{
    addListItemMaskLayer(row);
    auto* seller = row ? engine::seekChild<Text>(row, "lab_playerName") : nullptr;
    if (auto* pay = p ? engine::seekChild<Button>(p, "btn_pay") : nullptr)
        pay->setEnabled(seller && seller->getString() != myName());
}

void View_Auction::onBuyClicked(Node*)
{
    Widget* row = getMaskLayerListItem();
    if (!row) return;
    playSound("sound/104.mp3");
    const std::string prefix = MessageHelper::defaultRichTextColorPrefixTag;
    const std::string text = prefix + "是否花费" + std::to_string(rowPrice(row)) + "元宝购买：\n</font>" +
                             rowItemRun(row) + prefix + " X " + std::to_string(rowCount(row)) +
                             " \n购买后的商品将直接进入您的包裹。</font>";
    // The dialog may stay open for a while, so the selected row is looked up again on confirming
    // rather than captured; if none is selected by then, nothing is sent.
    createDialog(text, [this] {
        if (Widget* selected = getMaskLayerListItem())
            Model_Auction::getInstance()->onBuyAuction(selected->getTag());
    });
}
