#pragma once
// Name tables: every table is written once as a list of (name, value) and that
// list gives both the constants and the entries searched by name, so a member
// can never be missing from its lookup.
#include <cstddef>
#include <optional>
#include <string_view>

template <class T> struct NamedValue {
    std::string_view name;
    T value;
};

template <class T, std::size_t N>
constexpr std::optional<T> findByName(const NamedValue<T> (&entries)[N], std::string_view name)
{
    for (const auto& entry : entries)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// For the tables that the game indexes from 1 (quality + 1, sex and career codes).
template <class T, std::size_t N>
constexpr std::optional<T> findByIndexFromOne(const T (&values)[N], int index)
{
    if (index < 1 || static_cast<std::size_t>(index) > N) return std::nullopt;
    return values[index - 1];
}

#define NAMED_TABLE_CONSTANT(name, ...) inline constexpr value_type name{__VA_ARGS__};
#define NAMED_TABLE_ENTRY(name, ...) NamedValue<value_type>{#name, name},

// Used inside the table's namespace: one constant per member of LIST, the
// array `entries` in list order and `lookup(name)`.
#define NAMED_TABLE(Type, LIST)                                                                              \
    using value_type = Type;                                                                                 \
    LIST(NAMED_TABLE_CONSTANT)                                                                               \
    inline constexpr NamedValue<value_type> entries[] = {LIST(NAMED_TABLE_ENTRY)};                           \
    constexpr std::optional<value_type> lookup(std::string_view name)                                        \
    {                                                                                                        \
        return findByName(entries, name);                                                                    \
    }
