#pragma once
// Percent-encoding for query values, and the parts of an address: one splitter
// that the origin, the log-safe form and the address checks all read.
#include <string>
#include <string_view>

namespace engine {

// Every byte outside A-Z a-z 0-9 - _ . ~ becomes %XX (upper-case hex); UTF-8 text is
// encoded byte by byte.
std::string urlEncode(std::string_view text);

// "+" becomes a space and %XX its byte; an escape that is not two hex digits stays as it is.
std::string urlDecode(std::string_view text);

// The parts of "scheme://user@host:port/path?query#fragment", each a view into the
// address without its separators; a missing part is empty. Without a "://" ahead of
// the path, query and fragment there is no scheme and the address starts with its
// authority. An IPv6 literal keeps its brackets in `host`, and its colons are no port.
struct UrlParts {
    bool hasScheme = false;
    bool hasPort = false; // a ':' after the host, digits or not
    std::string_view scheme;
    std::string_view authority; // user info, host and port as written
    std::string_view userInfo;  // before the last '@' of the authority
    std::string_view hostPort;  // the authority without its user info
    std::string_view host;
    std::string_view port;
    std::string_view path; // from its '/'
    std::string_view query;
    std::string_view fragment;
};
UrlParts splitUrl(std::string_view url);

// Scheme, host and port ("http://h:1" of "http://u@h:1/a?b"); "" without a scheme.
std::string urlOrigin(std::string_view url);

// Scheme, host and path only: user info, query and fragment are dropped, since they can
// carry passwords, signatures and tokens. This is the only form of an address to log.
std::string urlForLog(std::string_view url);

} // namespace engine
