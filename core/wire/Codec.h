#pragma once
// The binary wire format (docs/protocol.md is its full description):
//   frame = length:u32 BE | version:u8 | number:u16 BE | field values...
// where length counts every byte after itself. Field values carry a kind
// tag; integers are zigzag varints, texts a varint byte count and UTF-8.
// Neither encoding nor decoding throws.
#include "core/wire/WireMessage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolv::wire {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kProtocolVersion = 3;
// Largest value of the length prefix; a frame announcing more closes the link.
inline constexpr std::size_t kMaxFrameBytes = 1024 * 1024;
// Longest text field, in bytes of UTF-8.
inline constexpr std::size_t kMaxTextBytes = 256 * 1024;
inline constexpr std::size_t kLengthPrefixBytes = 4;
inline constexpr std::size_t kBodyHeaderBytes = 3; // version and number

// The kind tags in front of every field value.
enum class WireTag : std::uint8_t { Int = 1, Text = 2, Record = 3, List = 4 };

struct EncodeResult {
    Bytes frame;       // the whole frame, length prefix included
    std::string error; // empty on success
    bool ok() const { return error.empty(); }
};

// Encodes a message of the table for that direction. Fails (and gives no
// bytes) for a number the table lacks, fields of the wrong shape, a text
// that is not UTF-8 or is over the limit, or a frame over the limit.
EncodeResult encodeFrame(Direction direction, const WireMessage& message);

enum class FrameStatus {
    Message, // decoded; `message` is filled and matches the table
    Dropped, // malformed or unknown: skip it, the link stays up
    Fatal,   // over the limit or another protocol version: close the link
};

struct DecodedFrame {
    FrameStatus status = FrameStatus::Dropped;
    int number = -1; // the frame's message number when its header was readable
    WireMessage message;
    std::string error;
};

// Decodes one frame body (the bytes after the length prefix).
DecodedFrame decodeBody(Direction direction, std::span<const std::uint8_t> body);

// Cuts a byte stream into frames; bytes may arrive split anywhere.
class FrameDecoder {
public:
    explicit FrameDecoder(Direction incoming) : direction_(incoming) {}

    void feed(std::span<const std::uint8_t> bytes);
    // The next frame, or none while its bytes are incomplete. After a Fatal
    // frame the decoder gives nothing more until reset.
    std::optional<DecodedFrame> next();

    bool failed() const { return failed_; }
    std::size_t buffered() const { return buf_.size() - pos_; }
    void reset();

private:
    DecodedFrame fail(std::string error);

    Direction direction_;
    Bytes buf_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

bool isValidUtf8(std::string_view text);

} // namespace tolv::wire
