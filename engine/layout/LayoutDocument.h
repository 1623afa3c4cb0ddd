#pragma once
// Reading and checking layout files (the format is described in docs/layouts.md).
// A file with any problem is refused as a whole, so what loads is what was checked.
#include "engine/base/Types.h"
#include "engine/layout/Timeline.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LayoutProblem {
    std::string where; // node path ("root/panel/btn_ok"), "animation/tracks[2]", or "file"
    std::string message;
    std::string text() const { return where + ": " + message; }
};

// Tells whether a nested layout (a resource name as a ProjectNode gives it) exists.
using LayoutExists = std::function<bool(const std::string& name)>;

// The problems of a layout text; empty when it is valid. Nested layout references are
// checked only when `exists` is given.
std::vector<LayoutProblem> validateLayout(const std::string& text, const LayoutExists& exists = {});
// The same for a file on disk; a file that cannot be read is a problem too.
std::vector<LayoutProblem> validateLayoutFile(const std::string& path, const LayoutExists& exists = {});

namespace layoutfile {

inline constexpr int kFormatVersion = 1;
// Deeper trees are refused (they are mistakes, and would exhaust the stack).
inline constexpr int kMaxDepth = 64;

struct Document {
    Size designSize;
    nlohmann::json root; // the checked node tree
    std::shared_ptr<const AnimationData> animation;
};

// None, with the problems appended, unless the text is a valid layout.
std::optional<Document> parseDocument(const std::string& text, std::vector<LayoutProblem>& problems,
                                      const LayoutExists& exists = {});

} // namespace layoutfile
} // namespace engine
