#include "engine/layout/ChildLookup.h"

#include "engine/base/Log.h"
#include "engine/ui/ScrollView.h"

namespace engine {

namespace {
std::string label(const Node* n)
{
    if (!n) return "(none)";
    return n->getName().empty() ? n->typeName() : "'" + n->getName() + "'";
}
} // namespace

Node* findDirectChild(const Node* parent, const std::string& name)
{
    if (!parent) return nullptr;
    if (auto* scroll = dynamic_cast<const ui::ScrollView*>(parent))
        return scroll->getInnerContainer()->getChildByName(name);
    return parent->getChildByName(name);
}

Node* childOf(const Node* parent, const std::string& name)
{
    Node* n = findDirectChild(parent, name);
    if (!n) logWarn("no child '", name, "' directly under ", label(parent));
    return n;
}

Node* seekChild(const Node* root, const std::string& name)
{
    Node* n = root ? root->findChildByName(name) : nullptr;
    if (!n) logWarn("no child '", name, "' anywhere under ", label(root));
    return n;
}

void detail::logWrongChildType(const std::string& name, const Node& found)
{
    logWarn("child '", name, "' is a ", found.typeName(), ", not the widget asked for");
}

} // namespace engine
