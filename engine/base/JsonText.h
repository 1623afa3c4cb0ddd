#pragma once
// Parsing JSON texts that come from outside (servers, files). Copying, comparing
// and writing a value recurses once per nesting level, so a text nested deeper
// than any real one is refused whole rather than left to overflow the stack later.
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

inline constexpr int kMaxJsonDepth = 256;

// The value of the text; a discarded value (is_discarded()) when the text is not
// JSON or nests deeper than maxDepth. Never throws.
nlohmann::json parseJsonText(std::string_view text, int maxDepth = kMaxJsonDepth);

} // namespace engine
