#pragma once
// Loading layout files by the game's resource names.
//
// A resource name maps to a file under "layouts/" in the search paths: a leading
// "csb/" is dropped and the ".csb" extension (or none) becomes ".json", so
// "csb/Login/LoginBG.csb", "Login/LoginBG.csb" and "Login/LoginBG" are all
// "layouts/Login/LoginBG.json" (docs/layouts.md has the whole rule).
//
// A missing file gives no node and a log line; so does a file with any problem, with
// a line per problem naming the file. A nested layout (ProjectNode) that cannot be
// loaded becomes an empty node with the ProjectNode's name and place, and the rest of
// the layout loads.
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class LayoutLoader {
public:
    static RefPtr<Node> createNode(const std::string& name);
    // The layout's animations, not yet running: run it on the layout's node
    // (node->runAction(timeline) or timeline->attach(node)), then play.
    static RefPtr<Timeline> createTimeline(const std::string& name);
    // Whether a layout of that name can be found; its content is not checked.
    static bool exists(const std::string& name);
    // The file name the resource name maps to; "" for an empty name.
    static std::string fileNameFor(const std::string& name);
    // Builds a layout from its text; `label` names it in log lines.
    static RefPtr<Node> createNodeFromString(const std::string& text, const std::string& label);
};

// The timeline of a nested layout node, running on that node (attached on first use);
// none for a node that is not the root of a nested layout.
Timeline* getTimeline(Node* node);

} // namespace engine
