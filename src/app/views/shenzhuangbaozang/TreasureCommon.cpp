/*
 * Helpers that the treasure windows share for talking to the message centre, the player model and
 * the item table. A server message passes through readReply, which lets through only decoded
 * replies of one module, and reaches the window's onReply while a reference keeps the window
 * alive. Item ids arrive as raw JSON and go through itemRow, whose null result the name, colour
 * and frame helpers turn into a plain fallback. Listeners are added and removed in pairs keyed by
 * the window, so each add needs its matching remove.
 */
#include "src/app/views/shenzhuangbaozang/TreasureCommon.h"

#include "core/game/AudioManager.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/CentredLayout.h"

#include <cstdio>
#include <set>

using engine::RefPtr;
using nlohmann::json;

namespace treasure {

namespace {
const ModuleRegistry::Registrar kModule("app/views/shenzhuangbaozang/TreasureCommon", [] {});

constexpr const char* kFont = "fonts/msyh.ttf";
constexpr int kBagMessages[] = {NetMsgID::SM_BAGITEM_ADD, NetMsgID::SM_BAGITEM_DEL, NetMsgID::SM_ITEM_UPDATE,
                                NetMsgID::SM_ITEM_CHANGE};

// The range is checked on the 64-bit value before the cast: 4294967297 would otherwise narrow to 1
// and pass for item 1. Strings, fractions, null, zero and negative numbers give none; 12.0 does
// too, as JSON holds it as a floating number.
std::optional<int> itemNumber(const json& itemID)
{
    if (!itemID.is_number_integer()) return std::nullopt;
    const long long id = itemID.get<long long>();
    if (id <= 0 || id > INT32_MAX) return std::nullopt;
    return static_cast<int>(id);
}
} // namespace

void post(int funcID, const json& data)
{
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_EQUIP_LUCK_DRAW, funcID, data);
}

std::optional<Reply> readReply(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_EQUIP_LUCK_DRAW) return std::nullopt;
    json data = JsonMsg_replyData(reply->getJsonData());
    if (data.is_null()) {
        engine::logWarn("treasure draw: reply of function ", reply->getFuncID(), " does not decode");
        return std::nullopt;
    }
    return Reply{static_cast<int>(reply->getFuncID()), std::move(data)};
}

const json& cachedRecord(const json& (MainPlayerModelEx::*getter)() const)
{
    // The function returns a reference, so the null record needs static storage; a local one would
    // be gone before the caller read it.
    static const json none;
    return MainPlayerModelEx::hasInstance() ? (MainPlayerModelEx::getInstance()->*getter)() : none;
}

void addWindowListeners(engine::Node* window, std::function<void(const Reply&)> onReply)
{
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_ACK_JSONFUNCTION, window, [window, onReply = std::move(onReply)](int, tolv::MsgObject* msg) {
            // onReply may close the window, so a reference is held until the call has returned.
            // Messages that readReply refuses end here without touching the window.
            if (const std::optional<Reply> reply = readReply(msg)) {
                RefPtr<engine::Node> keep(window);
                onReply(*reply);
            }
        });
    NotifyCenter::getInstance()->addObserver(window, [window](const json&) { closeWindow(window); },
                                             NotifyTag::GOTO_MAINSCENE);
}

void removeWindowListeners(engine::Node* window)
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, window);
    NotifyCenter::getInstance()->removeObserver(window);
}

void closeWindow(engine::Node* window)
{
    // removeFromParent can drop the last reference, so this one holds the window until the
    // function ends. A caller that still uses the window afterwards needs its own, as the reply
    // listener has; the close button's callback makes this its last step.
    RefPtr<engine::Node> keep(window);
    window->removeFromParent();
}

RefPtr<engine::Node> loadWindow(engine::Node* window, const char* layout, const char* veil)
{
    RefPtr<engine::Node> root = loadCentredLayout(window, layout);
    if (!root) {
        engine::logError("treasure draw: layout ", layout, " is missing");
        return nullptr;
    }
    engine::Node* parent = window->getParent();
    // The position is in the parent's coordinates, so the window has to be attached before this
    // call for the conversion to happen; without a parent the screen centre is used unconverted.
    window->setPosition(parent ? parent->convertToNodeSpace(screenCentre()) : screenCentre());
    if (engine::Node* cover = engine::childOf(root.get(), veil)) {
        cover->setContentSize(engine::Director::getInstance()->getVisibleSize());
        cover->setAnchorPoint({0.5f, 0.5f});
        cover->setPosition(root->getContentSize().width / 2, root->getContentSize().height / 2);
    }
    return root;
}

void wireAmountsAndClose(engine::Node* window, engine::Node* layout)
{
    setText(engine::seekChild(layout, "Text_YBNum"), game_convertCount(playerIngots()));
    setText(engine::seekChild(layout, "Text_BZDTNum"), game_convertCount(playerTickets()));
    setText(engine::seekChild(layout, "Text_BZJFNum"), "0");
    if (auto* b = engine::seekChild<engine::ui::Widget>(layout, "Button_Close"))
        b->addClickEventListener([window](engine::Ref*) {
            playSound("sound/113.mp3");
            closeWindow(window);
        });
}

void playSound(const char* file)
{
    tolv::AudioManager::getInstance()->playSoundEffect(file);
}

void setText(engine::Node* node, const std::string& text)
{
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) label->setString(text);
}

long long playerIngots()
{
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    return player ? player_getResCount(player, CommonItemID::CI_ID_YB) : 0;
}

long long playerTickets()
{
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    return player ? player_getResCount(player, CommonItemID::CI_ID_BZDT) : 0;
}

const tolv::ItemStaticInfo* itemRow(const json& itemID)
{
    const std::optional<int> id = itemNumber(itemID);
    const tolv::ItemStaticInfo* row = id ? tolv::LocalDataManager::getInstance()->lookupItemInfo(*id) : nullptr;
    if (!row) {
        // The set is static, so the once-per-id rule holds across all callers, and the size test
        // comes first so that it stops growing at 256 entries; further unknown ids then go
        // unlogged. dump() keeps the number 5 and the string "5" apart, as the latter keeps its
        // quotes.
        static std::set<std::string> logged;
        if (logged.size() < 256 && logged.insert(itemID.dump()).second)
            engine::logWarn("treasure draw: item ", itemID.dump(), " is not in the item table");
    }
    return row;
}

std::string itemName(const json& itemID)
{
    if (const auto* row = itemRow(itemID)) return row->getName();
    // A string comes back without the quotes dump() would add, null as an empty name, and an
    // unknown number such as 99999 as "99999".
    return itemID.is_string() ? itemID.get<std::string>() : itemID.is_null() ? std::string() : itemID.dump();
}

std::optional<engine::Color4B> itemColour(const json& itemID)
{
    const auto* row = itemRow(itemID);
    return row ? EquipColor::at(row->getQuality() + 1) : std::nullopt;
}

std::string pictureFrame(const json& itemID, const char* format)
{
    const auto* row = itemRow(itemID);
    if (!row) return {};
    char frame[32];
    // The format must take exactly one int. The remainder keeps the last four digits of the
    // picture id: 1201234 with "itm%04d.png" gives "itm1234.png", and 1200057 gives "itm0057.png".
    std::snprintf(frame, sizeof frame, format, row->getPicID() % 10000);
    return frame;
}

std::string qualityFrame(const json& itemID)
{
    const auto* row = itemRow(itemID);
    if (!row) return {};
    return "img_equipQuality_" + std::to_string(row->getQuality() + 1) + ".png";
}

void setFrame(engine::ui::ImageView* image, const std::string& frame)
{
    if (!image) return;
    image->ignoreContentAdaptWithSize(true);
    image->loadTexture(frame, engine::ui::TextureResType::Plist);
}

void addAmountListeners(engine::Node* target, std::function<void(long long)> onIngots, std::function<void()> onBag)
{
    auto* centre = tolv::MsgCenter::getInstance();
    centre->addNetMsgListener(NetMsgID::SM_INTVALUE_CHANGED, target,
                              [onIngots = std::move(onIngots)](int, tolv::MsgObject* msg) {
                                  auto* change = tolv::msgCast<tolv::SM_IntValueChanged>(msg);
                                  const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
                                  // The message names its object by id, so that is compared with
                                  // the main player's. The callback gets the value the message
                                  // carries, not a new reading of the player.
                                  if (change && player && change->getObjID() == player->getObjID() &&
                                      change->getType() == IntValueType::INTVALUE_GAMEGOLD)
                                      onIngots(change->getValue());
                              });
    // onBag is copied into each closure, not moved, because every message id needs a callable of
    // its own; moving it would leave the later ones empty.
    for (int id : kBagMessages)
        centre->addNetMsgListener(id, target, [onBag](int, tolv::MsgObject*) { onBag(); });
}

void removeAmountListeners(engine::Node* target)
{
    auto* centre = tolv::MsgCenter::getInstance();
    centre->removeNetMsgListener(NetMsgID::SM_INTVALUE_CHANGED, target);
    for (int id : kBagMessages) centre->removeNetMsgListener(id, target);
}

RefPtr<engine::ui::TableView> replaceByTable(engine::Node* placeholder, engine::ui::TableView::VerticalFillOrder order,
                                             engine::ui::TableView::DataSource source)
{
    engine::Node* parent = placeholder ? placeholder->getParent() : nullptr;
    if (!parent) return nullptr;
    RefPtr<engine::ui::TableView> table = engine::ui::TableView::create(placeholder->getContentSize());
    table->setDirection(engine::ui::ScrollView::Direction::Vertical);
    table->setVerticalFillOrder(order);
    table->setDataSource(std::move(source));
    // Anchor, position, name and z-order are read before removeFromParent, which may destroy the
    // placeholder. Keeping the name lets a lookup by name find the table where the placeholder
    // was.
    table->setAnchorPoint(placeholder->getAnchorPoint());
    table->setPosition(placeholder->getPosition());
    table->setName(placeholder->getName());
    parent->addChild(table.get(), placeholder->getLocalZOrder());
    placeholder->removeFromParent();
    return table;
}

void reloadFromTop(engine::ui::TableView* table)
{
    if (!table) return;
    table->reloadData();
    table->jumpToTop();
}

RefPtr<engine::ui::TableViewCell> historyCell(engine::ui::TableView* table, const json& element,
                                              const HistoryStyle& style)
{
    constexpr const char* kWho = "who";
    constexpr const char* kWhat = "what";
    RefPtr<engine::ui::TableViewCell> cell = table->dequeueCell();
    if (!cell) {
        cell = engine::ui::TableViewCell::create();
        for (const char* name : {kWho, kWhat}) {
            RefPtr<engine::ui::Text> text = engine::ui::Text::create("", kFont, style.fontSize);
            cell->addChild(text.get(), 0, name);
        }
    }
    auto* who = cell->getChildByName<engine::ui::Text>(kWho);
    auto* what = cell->getChildByName<engine::ui::Text>(kWhat);
    // value() throws on anything but an object, so a malformed row falls back to a null id, which
    // itemName turns into an empty name.
    const json itemID = element.is_object() ? element.value("ItemID", json()) : json();
    who->setString("【" + JsonMsg_text(element, "Name") + "】" + style.action);
    what->setString("【" + itemName(itemID) + "】");
    // White is set outright for an unknown item; otherwise a recycled label would keep the quality
    // colour of the row it showed before.
    what->setTextColor(itemColour(itemID).value_or(engine::Color4B{255, 255, 255, 255}));
    if (style.itemBeside) {
        who->setAnchorPoint({0, 0});
        who->setPosition(0, 1);
        what->setAnchorPoint({0, 0});
        // Measured after setString, so the item starts one unit right of the finished name text.
        what->setPosition(who->getContentSize().width + 1, 1);
    } else {
        who->setAnchorPoint({0, 0});
        who->setPosition(0, 22);
        what->setAnchorPoint({0, 1});
        what->setPosition(0, 20);
    }
    return cell;
}

} // namespace treasure
