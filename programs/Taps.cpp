/*
 * Finds nodes by walking the scene tree depth first and taps them by sending touches through the
 * director's event dispatcher. Lookups by name go through findVisible, and the named, node and
 * link taps end in tapAt. No node is kept between calls, so each call sees the tree as it is then.
 * A true result from a tap means the target was found and touched, not that anything reacted.
 */
#include "programs/Taps.h"

#include "core/ui/HTMLLabel.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "src/app/views/common/MessageBoxView.h"

namespace tour {
namespace {

engine::Node* sceneRoot() { return engine::Director::getInstance()->getRunningScene(); }

engine::Node* searchVisible(engine::Node* node, const std::string& name)
{
    // Tested before the name, so a hidden node also hides its whole subtree. With a given root,
    // the ancestors above it are not checked.
    if (!node->isVisible()) return nullptr;
    // With duplicate names the first in child order wins, a parent before its children.
    if (node->getName() == name) return node;
    for (const auto& child : node->getChildren())
        if (auto* hit = searchVisible(child.get(), name)) return hit;
    return nullptr;
}

void tapAt(const engine::Vec2& at)
{
    auto& events = engine::Director::getInstance()->getEventDispatcher();
    events.dispatchTouch(engine::TouchPhase::Began, 0, at);
    events.dispatchTouch(engine::TouchPhase::Ended, 0, at);
}

} // namespace

engine::Node* findVisible(const std::string& name, engine::Node* root)
{
    if (!root) root = sceneRoot();
    return root ? searchVisible(root, name) : nullptr;
}

bool shown(const std::string& name) { return findVisible(name) != nullptr; }

bool tapNamed(const std::string& name, engine::Node* root)
{
    engine::Node* node = findVisible(name, root);
    if (!node) return false;
    tapNode(node);
    return true;
}

bool tapNamedIn(const std::string& name, const std::string& view)
{
    engine::Node* root = findVisible(view);
    // The null test must come first: tapNamed would take a null root as the whole scene.
    return root && tapNamed(name, root);
}

bool settled(const std::string& name)
{
    engine::Node* node = findVisible(name);
    // Counts the node's own actions only; a parent that is still moving goes unnoticed.
    return node && node->getNumberOfRunningActions() == 0;
}

void tapNode(engine::Node* node)
{
    const engine::Size& s = node->getContentSize();
    // The centre is in the node's own space: a 100 by 40 node gives (50, 20) before conversion.
    tapAt(node->convertToWorldSpace({s.width / 2, s.height / 2}));
}

bool tapLink(tolv::HTMLLabel* label, int link)
{
    if (!label) return false;
    for (const auto& run : label->getTextLayout().runs) {
        // A link split over several runs is tapped on its first one.
        if (run.link != link) continue;
        const engine::Rect box = label->boxOf(run);
        tapAt(label->convertToWorldSpace(
            {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2}));
        return true;
    }
    return false;
}

engine::Node* iconAt(const std::string& view, int n)
{
    engine::Node* root = findVisible(view);
    engine::Node* cell = root ? findVisible("node_" + std::to_string(n), root) : nullptr;
    if (!cell) return nullptr;
    for (const auto& child : cell->getChildren())
        if (child->isVisible() && child->getChildrenCount() > 0) return child.get();
    return nullptr;
}

engine::Node* findVisibleMessageBox(engine::Node* root)
{
    if (!root) root = sceneRoot();
    if (!root || !root->isVisible()) return nullptr;
    // Matched by type, so the box's node name does not matter.
    if (dynamic_cast<MessageBoxView*>(root)) return root;
    for (const auto& child : root->getChildren())
        if (auto* hit = findVisibleMessageBox(child.get())) return hit;
    return nullptr;
}

engine::Node* confirmButtonOf(engine::Node* box)
{
    for (const char* name : {"Button_1", "Button_2", "Button_3"}) {
        // A missing button makes the cast yield null, and the next name is tried.
        auto* button = dynamic_cast<engine::ui::Button*>(findVisible(name, box));
        if (button && button->getTitleText().find("确") != std::string::npos) return button;
    }
    return findVisible("Button_1", box);
}

} // namespace tour
