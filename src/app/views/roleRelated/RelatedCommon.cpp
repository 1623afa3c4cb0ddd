/*
 * Moves pieces of loaded layouts into the social panel's views, fills tables from row templates
 * and sends friend and guild requests. A row starts as a detached template, is copied into a new
 * table cell and wired for taps once; afterwards the table recycles that cell and the caller only
 * refreshes its content. The functions keep no state between calls, so ownership lies with the
 * node tree or with the RefPtr handed back. Missing layouts and widgets mostly give null or do
 * nothing, so callers must check the pointers they get.
 */
#include "src/app/views/roleRelated/RelatedCommon.h"

#include "core/game/AudioManager.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/roleChat/ChatLine.h"
#include "src/app/views/sns/ctrl_sns_action.h"

namespace RelatedCommon {

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;

std::string shownName(std::string_view name)
{
    // Uses the chat's own cleaning, so a change to ChatLine::plainName also changes how names look
    // here.
    return ChatLine::plainName(name);
}

Node* adoptPanel(Node* view, const char* layout, const char* child)
{
    RefPtr<Node> root = engine::LayoutLoader::createNode(layout);
    Node* panel = root ? engine::childOf(root.get(), child) : nullptr;
    if (!panel) {
        engine::logWarn("social panel: ", layout, " has no ", child);
        return nullptr;
    }
    // Keeps the panel alive between leaving the loaded root and joining the view, when no parent
    // holds it. The root itself is released on return.
    RefPtr<Node> keep(panel);
    root->removeChild(panel, false);
    panel->setAnchorPoint({0, 0});
    panel->setPosition(0, 0);
    view->addChild(panel);
    // The view takes the panel's size, so whatever lays out the view sees the real extent.
    view->setContentSize(panel->getContentSize());
    Node_reinit_comExtensionData(panel);
    return panel;
}

RefPtr<Widget> rowTemplate(const char* layout)
{
    RefPtr<Node> root = engine::LayoutLoader::createNode(layout);
    // A child named "layout" that is not a Widget counts as missing too.
    auto* row = root ? engine::childOf<Widget>(root.get(), "layout") : nullptr;
    if (!row) {
        engine::logWarn("social panel: ", layout, " has no row");
        return nullptr;
    }
    RefPtr<Widget> keep(row);
    root->removeChild(row, false);
    return keep;
}

RefPtr<Widget> copyRow(const Widget* rowTemplate)
{
    if (!rowTemplate) return nullptr;
    RefPtr<Node> copy = rowTemplate->clone();
    auto* row = dynamic_cast<Widget*>(copy.get());
    if (!row) return nullptr;
    row->setPosition(0, 0);
    Node_reinit_comExtensionData(row);
    // Takes a reference of its own before copy lets go of the clone.
    return RefPtr<Widget>(row);
}

engine::ui::TableView* replaceWithTable(Widget* placeholder, const char* name, engine::Size cell,
                                        std::function<int()> count,
                                        std::function<RefPtr<engine::ui::TableViewCell>(int index)> cellAt)
{
    // The table is added as a sibling, so a placeholder outside any tree has nowhere to put it.
    if (!placeholder || !placeholder->getParent()) return nullptr;
    RefPtr<engine::ui::TableView> table = engine::ui::TableView::create(placeholder->getContentSize());
    table->setName(name);
    table->setDirection(engine::ui::ScrollView::Direction::Vertical);
    table->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
    table->setPosition(placeholder->getPosition());
    table->setAnchorPoint(placeholder->getAnchorPoint());
    // The callbacks live as long as the table, so whatever they capture must live that long too.
    table->setDataSource({[count = std::move(count)](engine::ui::TableView*) { return count(); },
                          [cell](engine::ui::TableView*, int) { return cell; },
                          [cellAt = std::move(cellAt)](engine::ui::TableView*, int index) { return cellAt(index); }});
    // The parent and z order are read before the placeholder is removed, since the removal may
    // free it. The new parent then owns the table, and the pointer returned is only a view of it.
    placeholder->getParent()->addChild(table.get(), placeholder->getLocalZOrder());
    placeholder->removeFromParent();
    return table.get();
}

RefPtr<engine::ui::TableViewCell> rowCell(engine::ui::TableView* table, const Widget* rowTemplate,
                                          const std::function<void(Widget* row, engine::ui::TableViewCell* cell)>& hook)
{
    RefPtr<engine::ui::TableViewCell> cell = table ? table->dequeueCell() : nullptr;
    // A recycled cell comes back with its old row and listeners and the hook is not run again. The
    // caller must therefore write the new index's content into it.
    if (cell) return cell;
    cell = engine::ui::TableViewCell::create();
    RefPtr<Widget> row = copyRow(rowTemplate);
    // Without a template the table still gets a cell, an empty one, and the hook is not called.
    if (!row) return cell;
    row->setTouchEnabled(false);
    row->setName("layout");
    cell->addChild(row.get());
    hook(row.get(), cell.get());
    return cell;
}

void hookCellChild(Widget* row, const char* child, engine::ui::TableViewCell* cell,
                   std::function<void(int index, Node* sender)> onTap)
{
    auto* widget = row ? engine::seekChild<Widget>(row, child) : nullptr;
    if (!widget) return;
    widget->setTouchEnabled(true);
    // The index is read at the tap, not when wiring: a cell built for row 0 may show row 12 after
    // scrolling. The plain cell pointer holds as long as the widget stays inside that cell.
    widget->addClickEventListener([cell, onTap = std::move(onTap)](engine::Ref* sender) {
        onTap(cell->getIdx(), dynamic_cast<Node*>(sender));
    });
}

void hookName(Node* label, std::vector<std::string> keys, const std::string& name)
{
    auto* widget = dynamic_cast<Widget*>(label);
    if (!widget) return;
    widget->setTouchEnabled(true);
    // Keys and name are copied now, so a label given another text later still opens the menu for
    // the name captured here.
    widget->addClickEventListener([keys = std::move(keys), name](engine::Ref* sender) {
        snsDialog_open(keys, dynamic_cast<Node*>(sender), name);
    });
}

void drawUnderline(Node* parent, engine::Vec2 from, float length, engine::Color4B colour)
{
    if (!parent || length <= 0) return;
    auto line = engine::ui::DrawNode::create();
    line->setName("underline");
    // Both ends share one y: from (10, 4) with length 50 the line runs to (60, 4).
    line->drawLine(from, {from.x + length, from.y}, colour, 1);
    parent->addChild(line.get());
}

void setText(Node* in, const char* name, const std::string& text)
{
    if (auto* t = in ? engine::seekChild<engine::ui::Text>(in, name) : nullptr) t->setString(text);
}

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

void sendFriendOp(int op, const std::string& name)
{
    auto request = tolv::CM_FriendOp::create();
    request->setOpID(op);
    request->setOpName(name);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_FRIEND_OP, request.get());
}

void sendGuildOp(int op, std::optional<int> param, std::optional<std::string> content)
{
    auto request = tolv::CM_GuildOp::create();
    request->setOpID(op);
    // Presence is what counts, not the value: passing 0 sets the field to 0, while leaving it out
    // does not touch it.
    if (param) request->setParam(*param);
    if (content) request->setContentStr(*content);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_GUILD_OP, request.get());
}

std::string nameList(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names) {
        // The names "a", "b|c" and "d" give "a|d|". Duplicates are kept, and an empty name adds a
        // lone "|".
        if (name.find('|') != std::string::npos) {
            engine::logWarn("social panel: a name holding \"|\" left out of a list");
            continue;
        }
        list += name + "|";
    }
    return list;
}

std::string counterText(std::size_t n, int limit)
{
    // The count is not capped, so 51 names against a limit of 50 read "51/50".
    return std::to_string(n) + "/" + std::to_string(limit);
}

} // namespace RelatedCommon
