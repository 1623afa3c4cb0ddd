#pragma once
// Percent-encoding as the client writes it, and raw query access for checks
// that are computed over the encoded form of a value.
#include <optional>
#include <string>
#include <string_view>

namespace devserver::url {

// Keeps letters, digits and "-_.~"; every other byte becomes "%" and two upper-case hex digits.
std::string percentEncode(std::string_view text);
// "%XX" to its byte and "+" to a space; a bad escape stays as written.
std::string percentDecode(std::string_view text);

// The value of a query item exactly as it stands in the request target
// ("/path?a=1&b=%3A"), not decoded; none when the item is absent.
std::optional<std::string> rawQueryValue(std::string_view target, std::string_view key);

// A text as plain text inside HTML or the client's rich text: & < > " ' as entities.
std::string escapeMarkup(std::string_view text);

} // namespace devserver::url
