#pragma once
// Finding and tapping widgets by name in the running scene, the way a player
// would: through the real touch dispatcher. Shared by the scripted tour and the
// scenario tests.
#include <string>

namespace engine {
class Node;
}
namespace tolv {
class HTMLLabel;
}

namespace tour {

// Anywhere below `root` (the running scene when null), visible in the tree; null when missing.
engine::Node* findVisible(const std::string& name, engine::Node* root = nullptr);
bool shown(const std::string& name);
// A began and an ended touch at the node's centre.
void tapNode(engine::Node* node);
// Taps the named node when it is there; false otherwise.
bool tapNamed(const std::string& name, engine::Node* root = nullptr);
// Taps the named node inside the named view, and only there: a missing view taps nothing.
bool tapNamedIn(const std::string& name, const std::string& view);
// A node at rest: shown and no longer sliding.
bool settled(const std::string& name);
// A tap on a link of a rich-text label, where it is drawn; false when the label has no such link.
bool tapLink(tolv::HTMLLabel* label, int link);

// The item icon of cell n (1 to 25) of the first page of the view's item grid; null when
// the cell is empty.
engine::Node* iconAt(const std::string& view, int n);

// The first visible message box below `root` (the running scene when null).
engine::Node* findVisibleMessageBox(engine::Node* root = nullptr);
// The box's button that says yes: the one titled "确…", or its first button.
engine::Node* confirmButtonOf(engine::Node* box);

} // namespace tour
