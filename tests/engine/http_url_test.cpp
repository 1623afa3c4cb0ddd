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

} // namespace
