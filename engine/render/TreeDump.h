#pragma once
// A text picture of the visible tree: one line per node, indented by depth:
//   Type "name" #tag "text" pos=(x,y) size=(w,h)
// Used by tests and by the client's --dump-tree.
#include <string>

namespace engine {

class Node;

struct TreeDumpOptions {
    bool visibleOnly = true;
    int maxDepth = 64;
};

std::string dumpTree(const Node* root, const TreeDumpOptions& options = {});

} // namespace engine
