#pragma once
// The node types a layout file may use: for each, the fields it takes beyond the common
// ones and how its node is made from them. Validation checks files against this table
// and the loader builds from it, so a type's fields and their use stay side by side.
#include "engine/layout/LayoutFields.h"
#include "engine/scene/Node.h"

#include <string_view>
#include <vector>

namespace engine::layoutfile {

// How a type holds the children listed in the file.
enum class ChildPolicy {
    None,    // no children
    Nodes,   // any nodes, as children
    Widgets, // widgets only: list items or pages
};

struct NodeType {
    std::string_view name;
    std::vector<FieldSpec> fields; // beyond the common (and, for widgets, the widget) fields
    bool widget = false;
    ChildPolicy children = ChildPolicy::Nodes;
    // Makes the node and applies the type's own fields; the loader applies the common ones.
    RefPtr<Node> (*create)(const FieldReader& fields) = nullptr;
    // Adds a built child the way the type holds children.
    void (*addChild)(Node& parent, Node& child) = nullptr;
};

// None for an unknown type name.
const NodeType* findNodeType(std::string_view name);
std::vector<std::string_view> nodeTypeNames();

// Fields every node takes, and those every widget takes.
const std::vector<FieldSpec>& commonFields();
const std::vector<FieldSpec>& widgetFields();
const std::vector<FieldSpec>& relayoutFields();

// The type that nests another layout file; built by the loader, which has the file.
inline constexpr std::string_view kNestedLayoutType = "ProjectNode";
inline constexpr std::string_view kNestedLayoutField = "layout";

// Applies the common and widget fields to a node made by its type.
void applyCommonFields(Node& node, const FieldReader& fields, bool widget);

// Types whose node shows a picture that a "frame" animation track can change.
bool showsImage(std::string_view typeName);

} // namespace engine::layoutfile
