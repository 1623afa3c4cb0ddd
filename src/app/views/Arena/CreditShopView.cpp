/*
 * Shows goods sold for credit points and posts purchases. The server sends two arrays, the goods
 * and the purchase limits, whose entries are matched by their idx field; goods are stored
 * silently, and the limits reply triggers the drawing. The selection lives in showIndex, a place
 * counted from 1, with a copy of its entry in detail_ and the chosen amount in buyItemCnt.
 * Listeners read these at the tap, and changes in points arrive as separate messages that refresh
 * the balance and price.
 */
#include "src/app/views/Arena/CreditShopView.h"

#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Arena/ArenaCommon.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/ServerItemInfoView.h"

#include <cstdio>

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/Arena/CreditShopView", [] {});

namespace F = CREDIT_SHOP_FUNCID;

void setText(Node* root, const char* name, const std::string& text)
{
    if (auto* t = root ? engine::seekChild<engine::ui::Text>(root, name) : nullptr) t->setString(text);
}

void show(Node* root, const char* name, bool on)
{
    if (Node* n = root ? engine::seekChild(root, name) : nullptr) n->setVisible(on);
}

int creditPoints()
{
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    return player ? player->getCreditPoint() : 0;
}

// Gives null for an entry that is not an object, for an id that is missing or not an integer, and
// for an id the lookup does not find, so callers need one test for all three.
const tolv::ItemStaticInfo* itemOf(const json& entry)
{
    const json id = entry.is_object() ? entry.value("id", json()) : json();
    return id.is_number_integer() ? tolv::LocalDataManager::getInstance()->lookupItemInfo(id.get<int>()) : nullptr;
}

// Returns the fallback when the entry is not an object or the field cannot be read. This lets the
// null from getBuyInfoByIdx pass straight through and count as 0.
long long intIn(const json& entry, const char* field, long long otherwise = 0)
{
    return entry.is_object() ? JsonMsg_int(entry, field).value_or(otherwise) : otherwise;
}

void colourName(engine::ui::Text* text, const tolv::ItemStaticInfo& item)
{
    if (!text) return;
    text->setString(item.getName());
    // Quality counts from 0 and the colour lookup from 1, so quality 0 asks for entry 1. When the
    // lookup yields nothing, the text keeps its colour.
    if (const auto colour = EquipColor::at(item.getQuality() + 1)) text->setTextColor(*colour);
}
} // namespace

RefPtr<CreditShopView> CreditShopView::create()
{
    return engine::createNode<CreditShopView>();
}

bool CreditShopView::init()
{
    if (!Layer::init()) return false;
    setName("CreditShopView");
    return true;
}

void CreditShopView::onEnter()
{
    Layer::onEnter();
    auto* centre = tolv::MsgCenter::getInstance();
    centre->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                              [this](int id, tolv::MsgObject* msg) { onRecvJsonMsg(id, msg); });
    centre->addNetMsgListener(NetMsgID::SM_INTVALUE_CHANGED, this,
                              [this](int id, tolv::MsgObject* msg) { onIntValueChanged(id, msg); });
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_CREDIT_SHOP, F::FUNC_QUERY_SHOP_INFO);
    // Built on the first entry only, because build() empties both tables and sets the selection
    // back to place 1.
    if (!layout_) build();
    NotifyCenter::getInstance()->addObserver(this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
}

void CreditShopView::onExit()
{
    auto* centre = tolv::MsgCenter::getInstance();
    centre->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    centre->removeNetMsgListener(NetMsgID::SM_INTVALUE_CHANGED, this);
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void CreditShopView::close()
{
    RefPtr<Node> keep(this);
    removeFromParent();
}

void CreditShopView::build()
{
    layout_ = loadCentredLayout(this, kLayout);
    if (!layout_) {
        engine::logError("CreditShopView: layout ", kLayout, " is missing");
        return;
    }
    layout_->setPosition(screenCentre());
    Node* root = layout_.get();
    setText(root, "Text_CreditNum", std::to_string(creditPoints()));
    if (auto* button = engine::seekChild<engine::ui::Widget>(root, "Button_Close"))
        button->addClickEventListener([this](engine::Ref*) {
            arena::playSound("sound/113.mp3");
            close();
        });
    shopItemInfoTable = json::array();
    buyLimitInfoTable = json::array();
    showIndex = 1;
    // Nothing shows until the first buy-limit reply draws the shop.
    show(root, "panel_detail", false);
    // The loop ends at the first number with no node, so the slots must be numbered from 1 without
    // gaps; a missing node_item_3 would leave node_item_4 untouched. The loops in
    // updateShopItemInfo and showItemDetail rely on the same rule.
    for (int k = 1; Node* slot = root->findChildByName("node_item_" + std::to_string(k)); ++k) slot->setVisible(false);

    Node* detail = engine::seekChild(root, "panel_detail");
    // The lookups are chained so that a layout without the detail panel or its counter leaves the
    // buttons unwired instead of dereferencing null.
    Node* counter = detail ? engine::seekChild(detail, "panel_btn") : nullptr;
    using arena::CountStep;
    const std::pair<const char*, CountStep> steps[] = {{"Button_SubTen", CountStep::SubTen},
                                                       {"Button_SubOne", CountStep::SubOne},
                                                       {"Button_AddOne", CountStep::AddOne},
                                                       {"Button_AddTen", CountStep::AddTen}};
    for (const auto& [name, step] : steps)
        if (auto* button = counter ? engine::seekChild<engine::ui::Widget>(counter, name) : nullptr)
            button->addClickEventListener([this, step = step](engine::Ref*) {
                arena::playSound("sound/104.mp3");
                if (!detail_.is_object()) return;
                // The allowance is looked up at each tap, so a limits reply that came in since the
                // item was selected already applies.
                buyItemCnt = arena::stepCount(step, buyItemCnt, allowanceOf(getBuyInfoByIdx(intIn(detail_, "idx"))), 1);
                drawCount();
            });
    if (auto* button = detail ? engine::seekChild<engine::ui::Widget>(detail, "btn_buy") : nullptr)
        button->addClickEventListener([this](engine::Ref*) { buy(); });
}

void CreditShopView::onRecvJsonMsg(int, tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_CREDIT_SHOP) return;
    const int func = reply->getFuncID();
    if (func != F::FUNC_ACK_SHOP_BASEINFO && func != F::FUNC_ACK_SHOP_BUYINFO) return;
    engine::logInfo("声望商店信息：", reply->getJsonData());
    json data = JsonMsg_decode(reply->getJsonData());
    // A reply that is not an array becomes an empty one, so the code that takes the size of a
    // table or walks it needs no type check.
    if (!data.is_array()) data = json::array();
    RefPtr<Node> keep(this);
    if (func == F::FUNC_ACK_SHOP_BASEINFO) {
        // New goods are stored without redrawing; they appear when the next limits reply calls
        // updateShopItemInfo. The listeners already read the new table in the meantime.
        shopItemInfoTable = std::move(data);
        return;
    }
    buyLimitInfoTable = std::move(data);
    drawn_ = true;
    updateShopItemInfo();
}

void CreditShopView::onIntValueChanged(int, tolv::MsgObject* msg)
{
    auto* change = tolv::msgCast<tolv::SM_IntValueChanged>(msg);
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    // Messages about other objects or other values are ignored; only a change in this player's
    // credit points goes on.
    if (!change || !player || change->getObjID() != player->getObjID() ||
        change->getType() != IntValueType::INTVALUE_CREDITPOINT)
        return;
    setText(layout_.get(), "Text_CreditNum", std::to_string(change->getValue()));
    if (detail_.is_object()) drawCount(); // the price against the new points
}

json CreditShopView::getBuyInfoByIdx(long long idx) const
{
    for (const json& entry : buyLimitInfoTable)
        if (entry.is_object() && JsonMsg_int(entry, "idx") == idx) return entry;
    return nullptr;
}

int CreditShopView::allowanceOf(const json& entry) const
{
    // A missing entry counts as 0, which means nothing can be bought. The clamp to 0..1048576
    // keeps the cast to int exact.
    return static_cast<int>(std::clamp<long long>(intIn(entry, "buycount"), 0, 1 << 20));
}

void CreditShopView::updateShopItemInfo()
{
    if (!layout_) return;
    Node* root = layout_.get();
    // The selected place, or the first the item table knows when it does not know that one.
    int selected = 0;
    for (int k = 1; k <= static_cast<int>(shopItemInfoTable.size()); ++k)
        if (itemOf(shopItemInfoTable[k - 1]) && (selected == 0 || k == showIndex)) selected = k;
    if (selected == 0) {
        // A null detail_ makes the step buttons and buy() ignore taps while no item is selected.
        detail_ = nullptr;
        show(root, "panel_detail", false);
    } else {
        // The fallback becomes the selection, so later redraws start from it and not from the
        // place that was lost.
        showIndex = selected;
        const json& entry = shopItemInfoTable[selected - 1];
        showItemDetail(static_cast<int>(intIn(entry, "id")), entry);
    }
    for (int k = 1; Node* slot = root->findChildByName("node_item_" + std::to_string(k)); ++k) {
        // Slots past the end of the goods are hidden, and goods past the last slot are not drawn.
        const bool listed = k <= static_cast<int>(shopItemInfoTable.size());
        if (!listed) {
            slot->setVisible(false);
            continue;
        }
        fillSlot(k, shopItemInfoTable[k - 1]);
    }
}

void CreditShopView::fillSlot(int place, const json& entry)
{
    const tolv::ItemStaticInfo* item = itemOf(entry);
    Node* slot = layout_->findChildByName("node_item_" + std::to_string(place));
    if (!item || !slot) return; // an item the table lacks leaves its slot as it is
    slot->setVisible(true);
    // The widgets sit in the slot's first child. An empty slot, or a first child that is not a
    // Widget, ends the filling here.
    auto* cell = slot->getChildren().empty() ? nullptr : dynamic_cast<engine::ui::Widget*>(slot->getChildren()[0].get());
    if (!cell) return;
    cell->setTag(item->getItemID());
    cell->setTouchEnabled(true);
    cell->addClickEventListener([this, place](engine::Ref*) {
        arena::playSound("sound/104.mp3");
        // The listener keeps the place, not the entry, because a later reply may replace the
        // table. The check covers a shorter table: place 6 does nothing when 5 goods are left.
        if (place > static_cast<int>(shopItemInfoTable.size())) return;
        const json& e = shopItemInfoTable[place - 1];
        showIndex = place;
        showItemDetail(static_cast<int>(intIn(e, "id")), e);
    });
    colourName(engine::seekChild<engine::ui::Text>(cell, "text_name"), *item);
    Node* priceBlock = engine::seekChild(cell, "panel_buy");
    setText(priceBlock, "needNum", std::to_string(intIn(entry, "needitemnum")));
    if (Node* pos = priceBlock ? engine::seekChild(priceBlock, "itemPos") : nullptr) {
        // Slots are filled again at every limits reply, so the old icon is removed first or icons
        // would stack up.
        pos->removeAllChildren();
        if (auto icon = engine::ui::Sprite::createWithSpriteFrameName("arena_tubiao.png")) pos->addChild(icon.get());
    }
    // An item without allowance shows text_yjm in place of its price block; the two are never
    // visible together.
    const bool left = allowanceOf(getBuyInfoByIdx(intIn(entry, "idx"))) > 0;
    show(cell, "text_yjm", !left);
    if (priceBlock) priceBlock->setVisible(left);
    char frame[40];
    if (auto* quality = engine::seekChild<engine::ui::ImageView>(cell, "itemQ")) {
        // The frame number is the quality plus 1, so quality 2 loads img_equipQuality_3.png. The
        // buffer of 40 holds the longest int with room to spare.
        std::snprintf(frame, sizeof frame, "img_equipQuality_%d.png", item->getQuality() + 1);
        quality->ignoreContentAdaptWithSize(true);
        quality->loadTexture(frame, engine::ui::TextureResType::Plist);
        quality->setTouchEnabled(true);
        quality->addClickEventListener(
            [id = item->getItemID()](engine::Ref*) { ServerItemInfoView::showServerItemInfoView(id, true); });
    }
    if (auto* icon = engine::seekChild<engine::ui::ImageView>(cell, "item_icon")) {
        // The picture ID is padded to four digits: 57 gives itm0057.png.
        std::snprintf(frame, sizeof frame, "itm%04d.png", item->getPicID());
        icon->loadTexture(frame, engine::ui::TextureResType::Plist);
    }
    // A missing amount counts as 1, and the number is shown only from 2 upwards.
    const long long num = intIn(entry, "num", 1);
    setText(cell, "text_num", std::to_string(num));
    show(cell, "text_num", num > 1);
}

void CreditShopView::showItemDetail(int itemID, const json& entry)
{
    const tolv::ItemStaticInfo* item = tolv::LocalDataManager::getInstance()->lookupItemInfo(itemID);
    Node* detail = layout_ ? engine::seekChild(layout_.get(), "panel_detail") : nullptr;
    // An unknown item leaves the previous detail, with its count and price, as it was.
    if (!item || !detail) return;
    // A copy is kept because entry refers into shopItemInfoTable, which the next goods reply
    // replaces.
    detail_ = entry;
    detail->setVisible(true);
    const long long idx = intIn(entry, "idx");
    for (int k = 1; Node* slot = layout_->findChildByName("node_item_" + std::to_string(k)); ++k) {
        show(slot, "Image_6", k == idx);
        show(slot, "Image_5", k != idx);
    }
    if (Node* panel = engine::seekChild(detail, "panel_item"))
        Widget_ItemIcon::createItemIcon(panel, itemID, intIn(entry, "num", 1), false);
    setText(detail, "text_des", item->getDesEx());
    colourName(engine::seekChild<engine::ui::Text>(detail, "text_name"), *item);
    const int allowance = allowanceOf(getBuyInfoByIdx(idx));
    // The line is rewritten only while it is visible; its old label is removed first so that texts
    // do not overlap.
    if (Node* line = engine::seekChild(detail, "panel_txt"); line && line->isVisible()) {
        line->removeAllChildren();
        const std::string text = std::string("今日可买") +
                                 (allowance == 0 ? "<font color='0xffff0000'>" : "<font color='0xffffffff'>") +
                                 std::to_string(allowance) + "</font>" + "次";
        auto label = tolv::HTMLLabel::create(text, {0, 0}, 17);
        label->setAnchorPoint({0, 0});
        line->addChild(label.get());
    }
    // Both detail_ and the count must be set before drawCount(), which multiplies them. The count
    // goes back to 1 at every redraw, including one caused by a limits reply.
    buyItemCnt = 1;
    drawCount();
    if (auto* button = engine::seekChild<engine::ui::Widget>(detail, "btn_buy")) button->setEnabled(allowance > 0);
}

void CreditShopView::drawCount()
{
    Node* detail = layout_ ? engine::seekChild(layout_.get(), "panel_detail") : nullptr;
    if (!detail) return;
    setText(engine::seekChild(detail, "panel_btn"), "txt_num", std::to_string(buyItemCnt));
    if (auto* price = engine::seekChild<engine::ui::Text>(detail, "text_needNum")) {
        // The field is read as long long, so the product is too. Three items at 200 cost 600,
        // drawn red with 500 points; a total equal to the points still counts as affordable.
        const long long total = buyItemCnt * intIn(detail_, "needitemnum");
        price->setString(std::to_string(total));
        price->setTextColor(total <= creditPoints() ? arena::kPriceColour : arena::kRed);
    }
}

void CreditShopView::buy()
{
    arena::playSound("sound/104.mp3");
    // Nothing is posted without a selected item or a positive count. A purchase sends the entry's
    // idx and the count, and neither points nor limits change here: they follow from the server's
    // messages. With too few points a tip appears instead.
    if (!detail_.is_object() || buyItemCnt <= 0) return;
    // The points as they stand at the tap.
    if (buyItemCnt * intIn(detail_, "needitemnum") <= creditPoints())
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_CREDIT_SHOP, F::FUNC_BUY_ITEM,
                                 {{"idx", intIn(detail_, "idx")}, {"count", buyItemCnt}});
    else
        postTipNormal(kShortTip);
}
