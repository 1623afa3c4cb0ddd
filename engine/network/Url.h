#pragma once
// Percent-encoding for query values, and a log-safe form of an address.
#include <string>
#include <string_view>

namespace engine {

// Every byte outside A-Z a-z 0-9 - _ . ~ becomes %XX (upper-case hex); UTF-8 text is
// encoded byte by byte.
std::string urlEncode(std::string_view text);

// "+" becomes a space and %XX its byte; an escape that is not two hex digits stays as it is.
std::string urlDecode(std::string_view text);

// Scheme, host and path only: user info, query and fragment are dropped, since they can
// carry passwords, signatures and tokens. This is the only form of an address to log.
std::string urlForLog(std::string_view url);

} // namespace engine
