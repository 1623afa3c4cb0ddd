/*
 * Makes random text and digests and compares secrets. Digests are computed by nettle into a
 * 32-byte buffer and leave through toHex as 64 lower-case characters. The random functions all
 * draw from one generator per thread, the only state kept between calls.
 */
#include "devserver/Crypto.h"

#include <array>
#include <cstdint>
#include <nettle/hmac.h>
#include <nettle/pbkdf2.h>
#include <nettle/sha2.h>
#include <random>

namespace devserver::crypto {

namespace {

constexpr char kHex[] = "0123456789abcdef";
// Part of what defines a stored digest: with another count, passwordHash gives different results
// and earlier digests no longer match.
constexpr unsigned kPasswordRounds = 4096;

std::string toHex(const std::uint8_t* data, std::size_t size)
{
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // The high half goes first, so 0xA7 becomes "a7".
        out.push_back(kHex[data[i] >> 4]);
        out.push_back(kHex[data[i] & 0x0F]);
    }
    return out;
}

// std::random_device reads the kernel's generator on this platform.
std::uint32_t randomWord()
{
    // One device per thread avoids sharing it between threads and making a new one for each word.
    thread_local std::random_device device;
    return device();
}

} // namespace

std::string randomHex(std::size_t bytes)
{
    std::string out;
    out.reserve(bytes * 2);
    for (std::size_t i = 0; i < bytes; ++i) {
        auto b = static_cast<std::uint8_t>(randomWord() & 0xFF);
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0x0F]);
    }
    return out;
}

std::uint32_t randomNumber()
{
    return randomWord();
}

std::string randomAlnum(std::size_t length)
{
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    out.reserve(length);
    // Runs until enough letters are accepted, as some draws are dropped. The 62 letters fit four
    // times into 248, so 248 to 255 are drawn again; keeping them would favour A to H.
    while (out.size() < length) {
        std::uint32_t w = randomWord() & 0xFF;
        // Rejecting the tail keeps every letter equally likely.
        if (w < 248) out.push_back(kAlphabet[w % kAlphabet.size()]);
    }
    return out;
}

std::string sha256Hex(std::string_view text)
{
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&ctx, digest.size(), digest.data());
    return toHex(digest.data(), digest.size());
}

std::string hmacSha256Hex(std::string_view key, std::string_view text)
{
    hmac_sha256_ctx ctx;
    hmac_sha256_set_key(&ctx, key.size(), reinterpret_cast<const std::uint8_t*>(key.data()));
    hmac_sha256_update(&ctx, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    hmac_sha256_digest(&ctx, digest.size(), digest.data());
    return toHex(digest.data(), digest.size());
}

// PBKDF2 with HMAC-SHA256. The salt goes in as its hex characters, not as decoded bytes, so a
// later check must pass the very same salt text, including letter case.
std::string passwordHash(std::string_view password, std::string_view saltHex)
{
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> out{};
    pbkdf2_hmac_sha256(password.size(), reinterpret_cast<const std::uint8_t*>(password.data()),
                       kPasswordRounds, saltHex.size(), reinterpret_cast<const std::uint8_t*>(saltHex.data()),
                       out.size(), out.data());
    return toHex(out.data(), out.size());
}

bool equalConstantTime(std::string_view a, std::string_view b)
{
    // Besides settling unequal lengths, this keeps b[i] within range in the loop.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Differences are gathered with OR and the loop has no early exit, so its length does not
    // depend on where the texts differ. "abc" against "abd" leaves 0x07 in diff.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace devserver::crypto
