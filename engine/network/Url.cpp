#include "engine/network/Url.h"

namespace engine {
namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

std::string urlEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string urlDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

UrlParts splitUrl(std::string_view url)
{
    UrlParts parts;
    if (size_t hash = url.find('#'); hash != std::string_view::npos) {
        parts.fragment = url.substr(hash + 1);
        url = url.substr(0, hash);
    }
    if (size_t question = url.find('?'); question != std::string_view::npos) {
        parts.query = url.substr(question + 1);
        url = url.substr(0, question);
    }
    if (size_t colon = url.find("://"); colon != std::string_view::npos) {
        parts.hasScheme = true;
        parts.scheme = url.substr(0, colon);
        url = url.substr(colon + 3);
    }
    size_t slash = url.find('/');
    parts.authority = url.substr(0, slash);
    if (slash != std::string_view::npos) parts.path = url.substr(slash);

    parts.hostPort = parts.authority;
    if (size_t at = parts.authority.rfind('@'); at != std::string_view::npos) {
        parts.userInfo = parts.authority.substr(0, at);
        parts.hostPort = parts.authority.substr(at + 1);
    }
    parts.host = parts.hostPort;
    size_t portAt = parts.hostPort.rfind(':');
    size_t bracket = parts.hostPort.rfind(']');
    if (portAt != std::string_view::npos && (bracket == std::string_view::npos || portAt > bracket)) {
        parts.hasPort = true;
        parts.host = parts.hostPort.substr(0, portAt);
        parts.port = parts.hostPort.substr(portAt + 1);
    }
    return parts;
}

std::string urlOrigin(std::string_view url)
{
    const UrlParts parts = splitUrl(url);
    if (!parts.hasScheme) return {};
    std::string out(parts.scheme);
    out += "://";
    out += parts.hostPort;
    return out;
}

std::string urlForLog(std::string_view url)
{
    const UrlParts parts = splitUrl(url);
    std::string out;
    if (parts.hasScheme) {
        out += parts.scheme;
        out += "://";
    }
    out += parts.hostPort;
    out += parts.path;
    return out;
}

} // namespace engine
