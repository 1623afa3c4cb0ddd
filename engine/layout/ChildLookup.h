#pragma once
// Finding widgets of a loaded layout by name. Two calls, kept apart on purpose: a direct
// child, or anywhere below. Both log the name asked for when nothing has it, so that a
// layout that lost a widget shows up in the log; the find... forms stay quiet for
// lookups where absence is normal.
//
// A scroll, list or page view keeps its children in an inner container; its direct
// children here are those of the container.
#include "engine/scene/Node.h"

#include <string>

namespace engine {

Node* findDirectChild(const Node* parent, const std::string& name);

// A direct child by name.
Node* childOf(const Node* parent, const std::string& name);
// Anywhere below root, depth first in child order.
Node* seekChild(const Node* root, const std::string& name);

namespace detail {
void logWrongChildType(const std::string& name, const Node& found);
template <class T> T* checkedCast(Node* n, const std::string& name)
{
    T* t = dynamic_cast<T*>(n);
    if (n && !t) logWrongChildType(name, *n);
    return t;
}
} // namespace detail

// The same, typed; a node of another type is logged and gives none.
template <class T> T* childOf(const Node* parent, const std::string& name)
{
    return detail::checkedCast<T>(childOf(parent, name), name);
}
template <class T> T* seekChild(const Node* root, const std::string& name)
{
    return detail::checkedCast<T>(seekChild(root, name), name);
}

} // namespace engine
