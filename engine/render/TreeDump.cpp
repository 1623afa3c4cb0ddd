/*
 * Walks a node tree depth first, a parent before its children, and writes one line per node into a
 * single string stream shared by the whole recursion.
 */
#include "engine/render/TreeDump.h"

#include <cmath>
#include <sstream>

#include "engine/scene/Node.h"

namespace engine {

namespace {
std::string num(float v)
{
    std::ostringstream os;
    // Rounds to one decimal and prints whole values bare: 12.04 gives 12, 12.26 gives 12.3.
    float r = std::round(v * 10) / 10;
    if (r == std::floor(r)) os << static_cast<long long>(r);
    else os << r;
    return os.str();
}

void dumpNode(const Node* n, int depth, const TreeDumpOptions& o, std::ostringstream& out)
{
    // Returning here drops the whole subtree, so a visible child of a hidden node is not listed
    // either.
    if (o.visibleOnly && !n->isVisible()) return;
    out << std::string(depth * 2, ' ') << n->typeName();
    if (!n->getName().empty()) out << " \"" << n->getName() << '"';
    if (n->getTag() != Node::kInvalidTag) out << " #" << n->getTag();
    std::string text = n->describe();
    if (!text.empty()) out << " \"" << text << '"';
    out << " pos=(" << num(n->getPositionX()) << ',' << num(n->getPositionY()) << ") size=("
        << num(n->getContentSize().width) << ',' << num(n->getContentSize().height) << ')';
    if (!n->isVisible()) out << " hidden";
    out << '\n';
    // The node at maxDepth is still printed, only its children are cut; a limit of 0 prints the
    // root alone.
    if (depth >= o.maxDepth) return;
    for (auto& c : n->getChildren()) dumpNode(c.get(), depth + 1, o, out);
}
} // namespace

std::string dumpTree(const Node* root, const TreeDumpOptions& options)
{
    std::ostringstream out;
    if (root) dumpNode(root, 0, options, out);
    return out.str();
}

} // namespace engine
