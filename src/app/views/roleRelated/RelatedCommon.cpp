#include "src/app/views/roleRelated/RelatedCommon.h"

#include "core/game/AudioManager.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/DrawNode.h"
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
    RefPtr<Node> keep(panel);
    root->removeChild(panel, false);
    panel->setAnchorPoint({0, 0});
    panel->setPosition(0, 0);
    view->addChild(panel);
    view->setContentSize(panel->getContentSize());
    Node_reinit_comExtensionData(panel);
    return panel;
}

RefPtr<Widget> rowTemplate(const char* layout)
{
    RefPtr<Node> root = engine::LayoutLoader::createNode(layout);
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
    return RefPtr<Widget>(row);
}

void hookName(Node* label, std::vector<std::string> keys, const std::string& name)
{
    auto* widget = dynamic_cast<Widget*>(label);
    if (!widget) return;
    widget->setTouchEnabled(true);
    widget->addClickEventListener([keys = std::move(keys), name](engine::Ref* sender) {
        snsDialog_open(keys, dynamic_cast<Node*>(sender), name);
    });
}

void drawUnderline(Node* parent, engine::Vec2 from, float length, engine::Color4B colour)
{
    if (!parent || length <= 0) return;
    auto line = engine::ui::DrawNode::create();
    line->setName("underline");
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

std::string counterText(std::size_t n, int limit)
{
    return std::to_string(n) + "/" + std::to_string(limit);
}

} // namespace RelatedCommon
