#include "engine/base/JsonText.h"

namespace engine {

nlohmann::json parseJsonText(std::string_view text, int maxDepth)
{
    bool tooDeep = false;
    // A nested value past the limit is dropped as it starts, so nothing deeper is built.
    auto value = nlohmann::json::parse(
        text.begin(), text.end(),
        [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
            if ((event == nlohmann::json::parse_event_t::object_start ||
                 event == nlohmann::json::parse_event_t::array_start) &&
                depth >= maxDepth) {
                tooDeep = true;
                return false;
            }
            return true;
        },
        /*allow_exceptions=*/false);
    if (tooDeep) return nlohmann::json(nlohmann::json::value_t::discarded);
    return value;
}

} // namespace engine
