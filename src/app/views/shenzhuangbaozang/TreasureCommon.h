#pragma once
// What the treasure draw, its score shop and the hand-in picker share: the
// module's requests and replies, the player's ingots and tickets, item pictures
// and names that tolerate an id the item table lacks, the listeners of the
// amounts on show, and the recycling tables that take a layout placeholder's place.
#include "engine/ui/TableView.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine::ui {
class ImageView;
class Text;
} // namespace engine::ui
namespace tolv {
class ItemStaticInfo;
class MsgObject;
} // namespace tolv
class MainPlayerModelEx;

namespace treasure {

// A request of the treasure module; no data goes as the empty JSON text.
void post(int funcID, const nlohmann::json& data = nullptr);
// The function id and decoded data of a reply of the treasure module; none for
// other modules and for data that does not decode.
struct Reply {
    int funcID = 0;
    nlohmann::json data;
};
std::optional<Reply> readReply(tolv::MsgObject* msg);

// A record cached by MainPlayerModelEx; null outside a stay.
const nlohmann::json& cachedRecord(const nlohmann::json& (MainPlayerModelEx::*getter)() const);

// The window's JSON replies of the module (to onReply) and the way back to the main
// scene (which closes it), from onEnter to removeWindowListeners in onExit.
void addWindowListeners(engine::Node* window, std::function<void(const Reply&)> onReply);
void removeWindowListeners(engine::Node* window);
// Removes the window, which stays alive until the caller's callback returns.
void closeWindow(engine::Node* window);
// The window's layout centred on the screen (a child window too), with its veil
// (the layout's child of that name) over the whole screen; none when the layout
// is missing.
engine::RefPtr<engine::Node> loadWindow(engine::Node* window, const char* layout, const char* veil);
// The ingots, tickets and a score of "0" on show, and "Button_Close" closing the window.
void wireAmountsAndClose(engine::Node* window, engine::Node* layout);

void playSound(const char* file);
// Sets the text of a Text widget; nothing for another node or none.
void setText(engine::Node* node, const std::string& text);

// The main player's unbound ingots and treasure tickets; 0 outside a stay.
long long playerIngots();
long long playerTickets();

// The item table's row of an id; none for what is not a known item id, logged
// once per id so that a list of unknown ids does not flood the log.
const tolv::ItemStaticInfo* itemRow(const nlohmann::json& itemID);
// The row's name, or the id itself for an unknown item.
std::string itemName(const nlohmann::json& itemID);
// The quality colour of the item; none for an unknown item.
std::optional<engine::Color4B> itemColour(const nlohmann::json& itemID);
// The item's picture frame by the format ("itm%04d.png", "ui_itm%04d.png") and its
// quality frame; "" for an unknown item.
std::string pictureFrame(const nlohmann::json& itemID, const char* format);
std::string qualityFrame(const nlohmann::json& itemID);
// Shows the atlas frame at its image's size; an empty frame empties the image.
void setFrame(engine::ui::ImageView* image, const std::string& frame);

// The ingot and ticket listeners of a window (SM_INTVALUE_CHANGED of the main
// player's ingots; every bag change), removed by removeAmountListeners.
void addAmountListeners(engine::Node* target, std::function<void(long long ingots)> onIngots,
                        std::function<void()> onBag);
void removeAmountListeners(engine::Node* target);

// A vertical recycling table of the placeholder's size, put in its place in its
// parent (the placeholder goes); none without a placeholder.
engine::RefPtr<engine::ui::TableView> replaceByTable(engine::Node* placeholder,
                                                     engine::ui::TableView::VerticalFillOrder order,
                                                     engine::ui::TableView::DataSource source);

// Reloads a table showing its top rows: for a table filled from the bottom, its
// last elements.
void reloadFromTop(engine::ui::TableView* table);

// A history row of {Name, ItemID}: "【Name】" with the action text, then "【item】" in
// the item's colour, either below it (draw history) or beside it (exchanges).
struct HistoryStyle {
    const char* action; // after the name: ":寻得"
    float fontSize;
    bool itemBeside;
};
engine::RefPtr<engine::ui::TableViewCell> historyCell(engine::ui::TableView* table, const nlohmann::json& element,
                                                      const HistoryStyle& style);

} // namespace treasure
