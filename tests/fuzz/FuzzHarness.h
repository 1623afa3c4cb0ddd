#pragma once
// What the fuzz targets share: the input as text, a quiet log, a scratch folder of
// their own, and a way to split one input into a choice and a body.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// Drops every log line of the engine and the backend: millions of runs would
// otherwise spend their time writing them. Safe to call on each run.
void quietLogs();

// A folder of this process's own, made on first use and removed at exit.
const std::filesystem::path& scratchDir();
// Writes the bytes to a file below scratchDir() (folders made as needed); its path.
std::filesystem::path writeScratch(const std::string& name, std::string_view bytes);
// Empties a folder below scratchDir() and gives its path.
std::filesystem::path freshScratchFolder(const std::string& name);

// The first byte picks a way through the target; the rest is the input proper.
struct Split {
    std::uint8_t pick = 0;
    std::string_view rest;
};
Split split(const std::uint8_t* data, std::size_t size);

// Cuts the body at the first occurrence of the separator: the head and what follows.
std::pair<std::string_view, std::string_view> cut(std::string_view body, std::string_view separator);

// Stops the run on a broken invariant, so libFuzzer keeps the input.
[[noreturn]] void fail(const char* what);

} // namespace fuzz
