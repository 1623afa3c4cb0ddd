#pragma once
// Random secrets, one-way digests and comparisons for the backend's own
// records: tokens and password digests are never stored as received.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace devserver::crypto {

// `bytes` random bytes from the system's source, as lower-case hex.
std::string randomHex(std::size_t bytes);
// A random number from the system's source.
std::uint32_t randomNumber();
// `length` random letters and digits (keys that travel as plain text).
std::string randomAlnum(std::size_t length);

std::string sha256Hex(std::string_view text);
// HMAC-SHA256 of the text under the key, as lower-case hex.
std::string hmacSha256Hex(std::string_view key, std::string_view text);
// A slow salted digest for stored passwords.
std::string passwordHash(std::string_view password, std::string_view saltHex);

// Compares without leaking where the texts differ.
bool equalConstantTime(std::string_view a, std::string_view b);

} // namespace devserver::crypto
