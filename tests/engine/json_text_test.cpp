#include "engine/base/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string nested(int levels, const std::string& inner = "")
{
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

TEST(JsonText, TextsNestedPastTheLimitAreRefusedWhole)
{
    struct Case {
        std::string text;
        bool parsed;
    } cases[] = {
        {R"({"a":[1,{"b":"x"}]})", true},
        {nested(engine::kMaxJsonDepth), true},
        {nested(engine::kMaxJsonDepth + 1), false},
        {R"({"ok":1,"deep":)" + nested(100000) + "}", false},
        {nested(3, R"("[[[[ not structure")"), true},
        {"not json", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const auto value = engine::parseJsonText(c.text);
        EXPECT_EQ(!value.is_discarded(), c.parsed) << c.text.substr(0, 40);
    }
    EXPECT_TRUE(engine::parseJsonText(nested(3), 2).is_discarded()) << "the limit is the caller's";
}

} // namespace
