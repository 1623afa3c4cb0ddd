#pragma once
// Small files that only the owner may read (account records, the simulated device address).
#include <optional>
#include <string>
#include <string_view>

namespace tolv {

// Replaces the file as a whole with mode 0600: the text goes to a fresh sibling file that
// is flushed and then renamed over the old one, so a crash leaves the old or the new text,
// never half of one. Creates the folder when it is missing. False when any step fails.
bool writePrivateFile(const std::string& path, std::string_view text);

// The whole file; none when it is missing or cannot be read. Symbolic links are refused.
std::optional<std::string> readPrivateFile(const std::string& path);

} // namespace tolv
