#pragma once
// DES with Base64 for enciphered service replies, and MD5 for signatures and password
// digests. Header-only on purpose: the development backend shares only the wire library with the core, yet it
// must encipher and sign exactly as the client deciphers and checks.
//
// DES mode: single DES in ECB, each 8-byte block on its own, with PKCS#5/7 filling: 1 to 8
// bytes, each holding their count, are always appended, so a text whose length is a
// multiple of 8 gains a whole block. The key is the 8 bytes of the key text; DES ignores the
// low bit of each byte. Base64 uses the standard alphabet with "=" padding; blanks and line
// breaks in the input are skipped.
#include <cstdint>
#include <nettle/base64.h>
#include <nettle/des.h>
#include <nettle/md5.h>
#include <string>
#include <string_view>

namespace tolv::cipher {

inline constexpr std::size_t kDesKeySize = DES_KEY_SIZE;

namespace detail {
inline uint8_t* bytes(std::string& s)
{
    return reinterpret_cast<uint8_t*>(s.data());
}

inline bool setKey(des_ctx& ctx, std::string_view key)
{
    if (key.size() != DES_KEY_SIZE) return false;
    // A weak key still gives a working schedule; the key is shared with the services and
    // not ours to refuse, so the weak-key answer is ignored.
    des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.data()));
    return true;
}
} // namespace detail

// Base64 of the DES-enciphered text; "" when the key is not 8 bytes.
inline std::string encodeWithDesAndBase64(std::string_view plain, std::string_view key)
{
    des_ctx ctx;
    if (!detail::setKey(ctx, key)) return {};
    const std::size_t fill = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;
    std::string block(plain);
    block.append(fill, static_cast<char>(fill));
    des_encrypt(&ctx, block.size(), detail::bytes(block), detail::bytes(block));
    std::string out(BASE64_ENCODE_RAW_LENGTH(block.size()), '\0');
    base64_encode_raw(out.data(), block.size(), detail::bytes(block));
    return out;
}

// The plain text; "" for a key not of 8 bytes, bad Base64, a length that is not a whole
// number of blocks, or bad filling (which is also what a wrong key gives).
inline std::string decodeWithBase64AndDes(std::string_view text, std::string_view key)
{
    des_ctx ctx;
    if (!detail::setKey(ctx, key)) return {};
    std::string raw(BASE64_DECODE_LENGTH(text.size()), '\0');
    base64_decode_ctx b64;
    base64_decode_init(&b64);
    std::size_t length = 0;
    if (!base64_decode_update(&b64, &length, detail::bytes(raw), text.size(), text.data()) ||
        !base64_decode_final(&b64))
        return {};
    if (length == 0 || length % DES_BLOCK_SIZE != 0) return {};
    raw.resize(length);
    des_decrypt(&ctx, length, detail::bytes(raw), detail::bytes(raw));

    const std::size_t fill = static_cast<unsigned char>(raw.back());
    if (fill == 0 || fill > DES_BLOCK_SIZE) return {};
    for (std::size_t i = length - fill; i < length; ++i)
        if (static_cast<unsigned char>(raw[i]) != fill) return {};
    raw.resize(length - fill);
    return raw;
}

// MD5 digest as 32 lower-case hexadecimal digits.
inline std::string md5Hex(std::string_view text)
{
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * MD5_DIGEST_SIZE);
    for (uint8_t b : digest) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0x0F]);
    }
    return out;
}

} // namespace tolv::cipher
