/*
 * Asks the server for fresh data on entering, draws whatever records the model already holds, and
 * redraws a part when its reply comes in. The rows shown are shopItemInfo, the record's entries of
 * the chosen kind, so the cells, the exchange and the item taps index that filtered list and not
 * the server's. On entering, build() has to run before the update methods, which fill the widgets
 * it loads, and the listeners added at the end are taken off again in onExit(). An exchange goes
 * straight to the server or through a ConvertView, depending on the entry's needitem.
 */
#include "src/app/views/shenzhuangbaozang/Shenzhuangbaozang2View.h"

#include "core/ui/HTMLLabel.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/shenzhuangbaozang/ConvertView.h"
#include "src/app/views/shenzhuangbaozang/TreasureCommon.h"

using engine::Node;
using engine::RefPtr;
using nlohmann::json;
namespace luck = EQUIP_LUCK_DRAW_FUNCID;

namespace {
const ModuleRegistry::Registrar kModule("app/views/shenzhuangbaozang/Shenzhuangbaozang2View", [] {});

constexpr const char* kRow = "row";
constexpr const char* kRule = "rule";
const engine::Size kShopRow{450, 100};
const engine::Size kHistoryRow{350, 20};
const treasure::HistoryStyle kHistoryStyle{":兑换了", 16, true};
// The order counts: box i stands for kind i + 1, and build() pairs it with the i-th tap handler.
// CheckBox_90 at index 1 is thus equip_90 = 2.
constexpr const char* kBoxes[] = {"CheckBox_All", "CheckBox_90", "CheckBox_110", "CheckBox_Material"};

using treasure::playSound;
using treasure::setText;

const json& shopRecord()
{
    return treasure::cachedRecord(&MainPlayerModelEx::getShenzhuangbaozangScoreShopConfigInfo);
}

// "%s+%d积分" with a description of the hand-in, "%d积分" without.
std::string conditionText(const json& entry)
{
    // An entry without a needscore reads as 0. With a needscore of 300 the text is "300积分", and
    // the presence of the needitemdesc key puts the description and a plus sign in front.
    const std::string score = std::to_string(JsonMsg_int(entry, "needscore").value_or(0)) + "积分";
    const std::string desc = JsonMsg_text(entry, "needitemdesc");
    return entry.contains("needitemdesc") ? desc + "+" + score : score;
}
} // namespace

RefPtr<Shenzhuangbaozang2View> Shenzhuangbaozang2View::create()
{
    return engine::createNode<Shenzhuangbaozang2View>();
}

bool Shenzhuangbaozang2View::init()
{
    if (!Layer::init()) return false;
    setName("Shenzhuangbaozang2View");
    return true;
}

Node* Shenzhuangbaozang2View::seek(const char* name) const
{
    // Null until build() has loaded the layout, so code that uses the node directly tests it
    // first.
    return layout_ ? engine::seekChild(layout_.get(), name) : nullptr;
}

void Shenzhuangbaozang2View::onEnter()
{
    Layer::onEnter();
    // The shop record is asked for only while none is cached; the score and the history are asked
    // for at every entering.
    if (!shopRecord().is_object()) treasure::post(luck::FUN_SHOW_SCORE_SHOP);
    treasure::post(luck::FUN_CHG_INFO);
    treasure::post(luck::FUN_SCORE_EXCHANGE_HISTORY);
    // The layout is built once and kept over onExit(), so entering again reuses the widgets and
    // their listeners. If loading failed, the next entering tries again.
    if (!layout_) build();
    // The box and the filter have to name the same kind; entering again goes back to the first
    // one.
    selectKind(weapon);
    updateShopItems(shopRecord(), weapon);
    updateExchangeRule(shopRecord());
    updateChangeInfo(treasure::cachedRecord(&MainPlayerModelEx::getShenzhuangbaozangChangeInfo));
    updateExchangeHistory(treasure::cachedRecord(&MainPlayerModelEx::getShenzhuangbaozangScoreExchangeHistoryInfo));

    // Both sets of callbacks hold a bare this, so they must not outlive the window's time on
    // stage: onExit() removes them.
    treasure::addWindowListeners(this, [this](const treasure::Reply& reply) { onRecvJsonMsg(reply); });
    treasure::addAmountListeners(
        this, [this](long long ingots) { setText(seek("Text_YBNum"), game_convertCount(ingots)); },
        [this] { setText(seek("Text_BZDTNum"), game_convertCount(treasure::playerTickets())); });
}

void Shenzhuangbaozang2View::onExit()
{
    treasure::removeWindowListeners(this);
    treasure::removeAmountListeners(this);
    Layer::onExit();
}

void Shenzhuangbaozang2View::build()
{
    layout_ = treasure::loadWindow(this, kLayout, "Panel_bg");
    if (!layout_) return;
    treasure::wireAmountsAndClose(this, layout_.get());
    Node* group = seek("Node_Exchange");
    // In the order of kBoxes and of the Kind values.
    const std::function<void()> taps[] = {[this] { onAllCheckBoxClicked(); }, [this] { onEquip90CheckBoxClicked(); },
                                          [this] { onEquip110CheckBoxClicked(); },
                                          [this] { onMaterialCheckBoxClicked(); }};
    for (std::size_t i = 0; i < checkBoxes_.size(); ++i) {
        // A box missing from the layout stays null here, and selectKind() passes over it.
        checkBoxes_[i] = group ? engine::seekChild<engine::ui::CheckBox>(group, kBoxes[i]) : nullptr;
        if (checkBoxes_[i])
            checkBoxes_[i]->addEventListener(
                [tap = taps[i]](engine::Ref*, engine::ui::CheckBox::EventType) { tap(); });
    }

    Node* placeholder = group ? engine::seekChild(group, "ListView_Reward") : nullptr;
    // Taken before the placeholder is replaced by the table; isInView() measures taps against this
    // height.
    if (placeholder) listVisibleSize_ = placeholder->getContentSize();
    // The table asks shopItemInfo for its row count and its cells, so a change of that list needs
    // a reloadData() after it.
    shopList_ = treasure::replaceByTable(
        placeholder, engine::ui::TableView::VerticalFillOrder::TopDown,
        {[this](engine::ui::TableView*) { return static_cast<int>(shopItemInfo.size()); },
         [](engine::ui::TableView*, int) { return kShopRow; },
         [this](engine::ui::TableView* table, int index) { return shopItemTableCellAtIndex(table, index); }});
    // historyInfo is a null value until the first record arrives, which counts as no rows.
    historyList_ = treasure::replaceByTable(
        group ? engine::seekChild(group, "ListView_ExchangeRecord") : nullptr,
        engine::ui::TableView::VerticalFillOrder::BottomUp,
        {[this](engine::ui::TableView*) { return historyInfo.is_array() ? static_cast<int>(historyInfo.size()) : 0; },
         [](engine::ui::TableView*, int) { return kHistoryRow; },
         [this](engine::ui::TableView* table, int index) {
             return treasure::historyCell(table, historyInfo.at(static_cast<std::size_t>(index)), kHistoryStyle);
         }});
}

void Shenzhuangbaozang2View::onRecvJsonMsg(const treasure::Reply& reply)
{
    switch (reply.funcID) {
    case luck::FUN_CHG_INFO:
        updateChangeInfo(reply.data);
        break;
    case luck::FUN_SHOW_SCORE_SHOP:
        // A new shop record puts the window back on the first kind, whichever box was chosen
        // before, so that box and rows agree.
        selectKind(weapon);
        updateShopItems(reply.data, weapon);
        updateExchangeRule(reply.data);
        break;
    case luck::FUN_SCORE_EXCHANGE_HISTORY:
        updateExchangeHistory(reply.data);
        break;
    default:
        break;
    }
}

void Shenzhuangbaozang2View::selectKind(int kind)
{
    for (std::size_t i = 0; i < checkBoxes_.size(); ++i) {
        if (!checkBoxes_[i]) continue;
        // Kinds count from 1 and boxes from 0: kind 3 selects the box at index 2.
        const bool chosen = static_cast<int>(i) + 1 == kind;
        checkBoxes_[i]->setSelected(chosen);
        // The chosen box takes no touch, so a second tap cannot clear it and leave no kind
        // selected.
        checkBoxes_[i]->setTouchEnabled(!chosen);
    }
}

void Shenzhuangbaozang2View::onCheckBoxClicked(int kind)
{
    selectKind(kind);
    // Filters the cached record again, with no request to the server; without a record the rows
    // stay as they are.
    updateShopItems(shopRecord(), kind);
    playSound("sound/112.mp3");
}

void Shenzhuangbaozang2View::onAllCheckBoxClicked()
{
    // Filters by type 1, as the other boxes do by their own types; no kind lets every entry
    // through.
    onCheckBoxClicked(weapon);
}

void Shenzhuangbaozang2View::onEquip90CheckBoxClicked()
{
    onCheckBoxClicked(equip_90);
}

void Shenzhuangbaozang2View::onEquip110CheckBoxClicked()
{
    onCheckBoxClicked(equip_110);
}

void Shenzhuangbaozang2View::onMaterialCheckBoxClicked()
{
    onCheckBoxClicked(material);
}

void Shenzhuangbaozang2View::updateShopItems(const json& record, int kind)
{
    // Anything but an object leaves the present rows alone, whereas an object without a ShopList
    // array empties them.
    if (!record.is_object()) return;
    shopItemInfo = json::array();
    const json list = record.value("ShopList", json());
    if (list.is_array())
        for (const json& entry : list)
            if (JsonMsg_int(entry, "type") == kind) shopItemInfo.push_back(entry);
    if (shopList_) shopList_->reloadData();
}

void Shenzhuangbaozang2View::updateExchangeRule(const json& record)
{
    Node* panel = seek("Panel_ExchangeRule");
    if (!record.is_object() || !panel) return;
    // The old label goes first, or each new record would lay another one over it.
    panel->removeChildByName(kRule);
    const engine::Size size = panel->getContentSize();
    if (RefPtr<tolv::HTMLLabel> rule =
            tolv::HTMLLabel::create(JsonMsg_text(record, "RuleInfo"), {size.width, 0}, 16)) {
        // With the anchor at its top left corner and that corner at the panel's top edge, the text
        // starts at the top however tall it is.
        rule->setAnchorPoint({0, 1});
        rule->setPosition(0, size.height);
        panel->addChild(rule.get(), 0, kRule);
    }
}

void Shenzhuangbaozang2View::updateExchangeHistory(const json& record)
{
    if (!record.is_array()) return;
    // Stored before the reload, since the table's callbacks read historyInfo.
    historyInfo = record;
    treasure::reloadFromTop(historyList_.get());
}

void Shenzhuangbaozang2View::updateChangeInfo(const json& record)
{
    if (!record.is_object()) return;
    // A record without a drawscore shows as 0.
    setText(seek("Text_BZJFNum"), game_convertCount(record.value("drawscore", json(0))));
}

// Gives the cell for one row, reusing a dequeued one if there is one. Listeners are attached only
// when a cell is made; the code after that runs for every row and has to set each value anew,
// because a reused cell still holds those of its former row.
RefPtr<engine::ui::TableViewCell> Shenzhuangbaozang2View::shopItemTableCellAtIndex(engine::ui::TableView* table,
                                                                                  int index)
{
    RefPtr<engine::ui::TableViewCell> cell = table->dequeueCell();
    if (!cell) {
        cell = engine::ui::TableViewCell::create();
        // Rows are copies of one loaded row, read once per window.
        if (!rowTemplate_)
            if (RefPtr<Node> loaded = engine::LayoutLoader::createNode(kRowLayout))
                rowTemplate_ = engine::childOf(loaded.get(), "Panel_Content");
        RefPtr<Node> row = rowTemplate_ ? rowTemplate_->clone() : nullptr;
        if (row) {
            row->setName(kRow);
            cell->addChild(row.get());
            // The listeners ask the cell for its index at the time of the tap, since the same cell
            // serves different rows. The pointer is a bare one: a counted reference held by the
            // cell's own descendant would keep the cell alive through itself.
            engine::ui::TableViewCell* owner = cell.get();
            if (auto* b = engine::seekChild<engine::ui::Widget>(row.get(), "Button_Exchange"))
                b->addClickEventListener([this, owner, b](engine::Ref*) {
                    if (isInView(b)) onExchange(owner->getIdx());
                });
            if (auto* frame = engine::seekChild<engine::ui::Widget>(row.get(), "Image_Quality"))
                frame->addClickEventListener([this, owner, frame](engine::Ref*) {
                    if (isInView(frame)) onItemClicked(owner->getIdx());
                });
        }
    }
    Node* row = cell->getChildByName(kRow);
    const json& entry = shopItemInfo.at(static_cast<std::size_t>(index));
    const bool filled = entry.is_object() && entry.contains("itemid");
    // An entry without an itemid keeps its place in the list as a blank row. Showing the row again
    // matters too, as a reused cell may have been hidden.
    if (row) row->setVisible(filled);
    if (!row || !filled) return cell;

    const json itemID = entry["itemid"];
    if (auto* name = engine::seekChild<engine::ui::Text>(row, "Text_ItemName")) {
        name->setString(treasure::itemName(itemID));
        // White is set explicitly for an item without a colour, or a reused cell would keep the
        // last item's.
        name->setTextColor(treasure::itemColour(itemID).value_or(engine::Color4B{255, 255, 255, 255}));
    }
    setText(engine::seekChild(row, "Text_ExchangeConditionInfo"), conditionText(entry));
    auto* frame = engine::seekChild<engine::ui::ImageView>(row, "Image_Quality");
    treasure::setFrame(frame, treasure::qualityFrame(itemID));
    if (frame) frame->setTouchEnabled(true);
    treasure::setFrame(engine::seekChild<engine::ui::ImageView>(row, "Image_ItemIcon"),
                       treasure::pictureFrame(itemID, "itm%04d.png"));
    if (auto* count = engine::seekChild<engine::ui::Text>(row, "Text_ItemCnt")) {
        const long long num = JsonMsg_int(entry, "itemnum").value_or(1);
        count->setString(std::to_string(num));
        // A count of 1 is not shown; 5 shows as "5".
        count->setVisible(num > 1);
    }
    if (auto* box = engine::seekChild<engine::ui::CheckBox>(row, "CheckBox_item")) box->setSelected(false);
    return cell;
}

bool Shenzhuangbaozang2View::isInView(const Node* widget) const
{
    if (!shopList_ || !widget->getParent()) return false;
    // The position is relative to the widget's parent, so it goes through the parent to world
    // space and then into the list's. Only this one point is tested: with a visible height of 300,
    // y = 280 passes and y = 310 does not.
    const engine::Vec2 at = shopList_->convertToNodeSpace(widget->getParent()->convertToWorldSpace(widget->getPosition()));
    return at.y >= 0 && at.y <= listVisibleSize_.height;
}

void Shenzhuangbaozang2View::onExchange(int index)
{
    // The index comes from a cell at tap time, so it is checked against the list as it is now.
    if (index < 0 || index >= static_cast<int>(shopItemInfo.size())) return;
    const json& entry = shopItemInfo[static_cast<std::size_t>(index)];
    const json id = entry.value("id", json());
    const json needItems = entry.value("needitem", json());
    // A needitem that is missing or null means score alone pays, and the request goes out at once
    // with recog id 0. Otherwise nothing is sent from here: the picker opens with the accepted
    // ids, and if it cannot be created no request is made.
    if (!needItems.is_null()) {
        if (RefPtr<ConvertView> picker = ConvertView::create(id, needItems)) addChild(picker.get(), 10);
    } else {
        treasure::post(luck::FUN_SCORE_EXCHANGE_ITEM, {{"id", id}, {"itemRecogId", 0}});
    }
    playSound("sound/104.mp3");
}

void Shenzhuangbaozang2View::onItemClicked(int index)
{
    if (index < 0 || index >= static_cast<int>(shopItemInfo.size())) return;
    ServerItemInfoView::showServerItemInfoView(shopItemInfo[static_cast<std::size_t>(index)].value("itemid", json()),
                                               true);
}
