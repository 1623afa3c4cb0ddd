#include "engine/network/Url.h"

#include <gtest/gtest.h>

using engine::urlDecode;
using engine::urlEncode;
using engine::urlForLog;

namespace {

struct Case {
    const char* plain;
    const char* encoded;
};

TEST(Url, EncodeKeepsOnlyUnreservedCharacters)
{
    const Case cases[] = {
        {"", ""},
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"a b", "a%20b"},
        {"a+b=c&d/e?f#g", "a%2Bb%3Dc%26d%2Fe%3Ff%23g"},
        {"00:1A:2b", "00%3A1A%3A2b"},
        {"%", "%25"},
        {"测试", "%E6%B5%8B%E8%AF%95"},
        {"\x01\x7f\xff", "%01%7F%FF"},
    };
    for (const auto& c : cases) EXPECT_EQ(urlEncode(c.plain), c.encoded) << c.plain;
}

TEST(Url, DecodeTakesPlusAsSpaceAndKeepsBadEscapes)
{
    const Case cases[] = {
        {"a b", "a+b"},     {"a b", "a%20b"}, {"测试", "%E6%B5%8B%E8%AF%95"},
        {"\xab", "%aB"},    {"%", "%"},       {"%4", "%4"},
        {"%zzA", "%zz%41"}, {"%G1", "%G1"},   {"100%", "100%"},
        {"a+b", "a%2Bb"},
    };
    for (const auto& c : cases) EXPECT_EQ(urlDecode(c.encoded), c.plain) << c.encoded;
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    EXPECT_EQ(urlDecode(urlEncode(bytes)), bytes);
}

TEST(Url, LogFormDropsQueryFragmentAndUserInfo)
{
    const Case cases[] = {
        {"http://h.example:8080/a/b?sign=SECRET&t=1", "http://h.example:8080/a/b"},
        {"https://user:pass@h.example/p#frag", "https://h.example/p"},
        {"http://h.example?token=SECRET", "http://h.example"},
        {"http://h.example/a@b/c", "http://h.example/a@b/c"},
        {"update/1.2.1/version.txt", "update/1.2.1/version.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(urlForLog(c.plain), c.encoded) << c.plain;
}

TEST(Url, SplitFindsEachPartOnce)
{
    struct Split {
        const char* url;
        const char *scheme, *userInfo, *host, *port, *path, *query, *fragment;
        bool hasPort;
    };
    const Split cases[] = {
        {"http://u:p@h.example:8080/a/b?x=1&y=2#top", "http", "u:p", "h.example", "8080", "/a/b", "x=1&y=2",
         "top", true},
        {"https://h.example", "https", "", "h.example", "", "", "", "", false},
        {"http://[::1]:80/x", "http", "", "[::1]", "80", "/x", "", "", true},
        {"http://[::1]/x", "http", "", "[::1]", "", "/x", "", "", false},
        {"http://h:/x", "http", "", "h", "", "/x", "", "", true},
        // A "://" or an '@' in the query or the path belongs there.
        {"http://h/a@b?next=http://o", "http", "", "h", "", "/a@b", "next=http://o", "", false},
        {"h.example:9/p", "", "", "h.example", "9", "/p", "", "", true},
        {"", "", "", "", "", "", "", "", false},
    };
    for (const auto& c : cases) {
        const engine::UrlParts p = engine::splitUrl(c.url);
        EXPECT_EQ(p.hasScheme, *c.scheme != 0) << c.url;
        EXPECT_EQ(p.scheme, c.scheme) << c.url;
        EXPECT_EQ(p.userInfo, c.userInfo) << c.url;
        EXPECT_EQ(p.host, c.host) << c.url;
        EXPECT_EQ(p.port, c.port) << c.url;
        EXPECT_EQ(p.hasPort, c.hasPort) << c.url;
        EXPECT_EQ(p.path, c.path) << c.url;
        EXPECT_EQ(p.query, c.query) << c.url;
        EXPECT_EQ(p.fragment, c.fragment) << c.url;
    }
}

TEST(Url, OriginIsSchemeHostAndPortWithoutUserInfo)
{
    const Case cases[] = {
        {"http://127.0.0.1:18080/game/clientinfo2/?", "http://127.0.0.1:18080"},
        {"https://u:secret@h.example/p?q#f", "https://h.example"},
        {"http://h.example?token=1", "http://h.example"},
        {"h.example/p", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::urlOrigin(c.plain), c.encoded) << c.plain;
}

} // namespace
