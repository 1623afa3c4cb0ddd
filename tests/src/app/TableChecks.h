#pragma once
// Checks shared by the tests of the name tables.
#include "src/app/NamedTable.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using IntEntries = std::span<const NamedValue<int>>;

// Entries whose name starts with `prefix` ("" keeps all).
inline std::vector<NamedValue<int>> withPrefix(IntEntries entries, std::string_view prefix)
{
    std::vector<NamedValue<int>> kept;
    for (const auto& e : entries)
        if (e.name.starts_with(prefix)) kept.push_back(e);
    return kept;
}

// "name=number" for every entry whose number another entry already has, so a
// failure says which members collide.
inline std::vector<std::string> repeatedNumbers(IntEntries entries)
{
    std::map<int, std::string_view> firstByNumber;
    std::vector<std::string> repeats;
    for (const auto& e : entries) {
        auto [it, fresh] = firstByNumber.emplace(e.value, e.name);
        if (!fresh)
            repeats.push_back(std::string(e.name) + "=" + std::to_string(e.value) + " (also " +
                              std::string(it->second) + ")");
    }
    return repeats;
}
