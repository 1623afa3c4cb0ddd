/*
 * Turns messages into length-prefixed frames and back, steered by the schema that findMessage
 * gives for a direction and number. Values travel in schema order without names, so Writer and
 * Reader walk the same field list, and the tags and counts only confirm that both ends agree on
 * it. encodeFrame checks the shape first, lets Writer append the body, then fills in the length.
 * On the way in, FrameDecoder gathers stream bytes, cuts one frame at a time and passes its body
 * to decodeBody, which runs a Reader over it. After each feed, next is to be called until it gives
 * none.
 */
#include "core/wire/Codec.h"

#include <new>

namespace tolv::wire {
namespace {

// Writer and Reader both take their tags from here, so they cannot drift apart. A Bool shares the
// Int tag: on the wire the two differ only by what the schema says.
WireTag tagFor(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Int:
    case FieldKind::Bool:
        return WireTag::Int;
    case FieldKind::Text:
        return WireTag::Text;
    case FieldKind::Record:
        return WireTag::Record;
    case FieldKind::List:
        return WireTag::List;
    }
    return WireTag::Int;
}

// Moves the sign to the lowest bit so that small negative numbers stay short as varints: 0, -1, 1,
// -2 become 0, 1, 2, 3. The right shift gives all ones for a negative value, which flips every bit
// of the doubled number.
std::uint64_t zigzag(std::int64_t v)
{
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

std::int64_t unzigzag(std::uint64_t u)
{
    // The lowest bit becomes a mask of all zeros or all ones. For 3 it is 1 ^ -1, which is -2.
    return static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
}

// ---- Encoding --------------------------------------------------------------

class Writer {
public:
    explicit Writer(Bytes& out) : out_(out) {}

    // Low seven bits first, with the top bit set on every byte but the last: 300 goes out as AC
    // 02. Zero still takes one byte.
    void varint(std::uint64_t v)
    {
        while (v >= 0x80) {
            out_.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<std::uint8_t>(v));
    }

    // Fills `error` with the path of the first field that cannot be written.
    bool record(const RecordSpec& schema, const WireRecord& values, std::string& error)
    {
        // Pairs values with fields by position and without a bounds check, so it relies on the
        // matches call that encodeFrame makes beforehand.
        for (std::size_t i = 0; i < schema.fields.size(); ++i)
            if (!value(schema.fields[i], values[i], error)) return false;
        return true;
    }

private:
    // Writes the tag, then the payload. On failure the bytes already appended stay in the buffer;
    // encodeFrame clears the frame.
    bool value(const FieldSpec& f, const WireValue& v, std::string& error)
    {
        out_.push_back(static_cast<std::uint8_t>(tagFor(f.kind)));
        switch (f.kind) {
        case FieldKind::Int:
            varint(zigzag(v.asInt()));
            return true;
        case FieldKind::Bool:
            // True is zigzagged like any integer, so its payload byte is 02, not 01.
            varint(zigzag(v.asBool() ? 1 : 0));
            return true;
        case FieldKind::Text: {
            const std::string& s = v.asText();
            if (s.size() > kMaxTextBytes) {
                error = std::string("text ") + f.name + " is over the limit";
                return false;
            }
            if (!isValidUtf8(s)) {
                error = std::string("text ") + f.name + " is not UTF-8";
                return false;
            }
            varint(s.size());
            out_.insert(out_.end(), s.begin(), s.end());
            return true;
        }
        case FieldKind::Record:
            // The count lets the reader notice a record whose two definitions differ before it
            // reads any of the fields.
            varint(f.record->fields.size());
            return record(*f.record, v.asRecord(), error);
        case FieldKind::List:
            varint(v.asList().size());
            for (const WireRecord& element : v.asList()) {
                // Each element repeats the record tag and field count, so even a record without
                // fields takes two bytes. The reader's limit on list counts rests on this.
                out_.push_back(static_cast<std::uint8_t>(WireTag::Record));
                varint(f.record->fields.size());
                if (!record(*f.record, element, error)) return false;
            }
            return true;
        }
        return false;
    }

    Bytes& out_;
};

// ---- Decoding --------------------------------------------------------------

class Reader {
public:
    // Only borrows the bytes; they must outlive the reader.
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t remaining() const { return data_.size() - pos_; }

    bool byte(std::uint8_t& b)
    {
        if (pos_ >= data_.size()) return false;
        b = data_[pos_++];
        return true;
    }

    // Unsigned LEB128 of at most 10 bytes.
    bool varint(std::uint64_t& v)
    {
        v = 0;
        for (int i = 0; i < 10; ++i) {
            std::uint8_t b;
            if (!byte(b)) return false;
            // Nine bytes carry 63 bits, so the tenth may add only bit 63. The test also refuses a
            // continuation bit there, which ends every number by the tenth byte.
            if (i == 9 && b > 1) return false; // more than 64 bits
            // Widened before the shift, since from the fifth byte on the bits would no longer fit
            // an int.
            v |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) return true;
        }
        return false;
    }

    // Appends to the record it is given, so that must start out empty. Bytes left over are no
    // error here, because a nested record may be followed by further fields; decodeBody checks for
    // them at the end.
    bool record(const RecordSpec& schema, WireRecord& out, std::string& error)
    {
        out.reserve(schema.fields.size());
        for (const FieldSpec& f : schema.fields) {
            WireValue v;
            if (!value(f, v, error)) return false;
            out.push_back(std::move(v));
        }
        return true;
    }

private:
    bool value(const FieldSpec& f, WireValue& out, std::string& error)
    {
        std::uint8_t tag;
        if (!byte(tag)) return failAt(f, "ends early", error);
        // The schema decides what is read and the tag only confirms it, so a differing table shows
        // up here instead of being misread as another kind.
        if (tag != static_cast<std::uint8_t>(tagFor(f.kind))) return failAt(f, "has the wrong kind", error);
        switch (f.kind) {
        case FieldKind::Int:
        case FieldKind::Bool: {
            std::uint64_t u;
            if (!varint(u)) return failAt(f, "has a bad integer", error);
            std::int64_t v = unzigzag(u);
            out = f.kind == FieldKind::Bool ? WireValue(v != 0) : WireValue(v);
            return true;
        }
        case FieldKind::Text: {
            std::uint64_t n;
            if (!varint(n)) return failAt(f, "has a bad length", error);
            if (n > kMaxTextBytes) return failAt(f, "is over the text limit", error);
            // Compared with what is left rather than added to the position, so a huge length
            // cannot wrap around. Both tests use the full 64 bits, before the casts below narrow
            // the number.
            if (n > remaining()) return failAt(f, "ends early", error);
            std::string s(reinterpret_cast<const char*>(data_.data() + pos_), static_cast<std::size_t>(n));
            pos_ += static_cast<std::size_t>(n);
            if (!isValidUtf8(s)) return failAt(f, "is not UTF-8", error);
            out = WireValue(std::move(s));
            return true;
        }
        case FieldKind::Record: {
            WireRecord r;
            if (!recordBody(f, r, error)) return false;
            out = WireValue(std::move(r));
            return true;
        }
        case FieldKind::List: {
            std::uint64_t count;
            if (!varint(count)) return failAt(f, "has a bad count", error);
            // Every element takes at least two bytes: no allocation beyond what the frame holds.
            if (count > remaining() / 2) return failAt(f, "is longer than the frame", error);
            WireList list;
            // With 10 bytes left a count of 5 gets this far and 6 does not, so the reservation
            // stays in proportion to the input.
            list.reserve(static_cast<std::size_t>(count));
            for (std::uint64_t i = 0; i < count; ++i) {
                std::uint8_t elementTag;
                if (!byte(elementTag) || elementTag != static_cast<std::uint8_t>(WireTag::Record))
                    return failAt(f, "has an element that is not a record", error);
                WireRecord r;
                // The inner call has already named the failing field, so its error is passed on
                // unchanged.
                if (!recordBody(f, r, error)) return false;
                list.push_back(std::move(r));
            }
            out = WireValue(std::move(list));
            return true;
        }
        }
        return false;
    }

    // The field count and the fields of a record value (its tag already read).
    bool recordBody(const FieldSpec& f, WireRecord& out, std::string& error)
    {
        std::uint64_t n;
        if (!varint(n)) return failAt(f, "has a bad field count", error);
        // Must match exactly; extra fields are not skipped. The recursion that follows goes as
        // deep as the schema nests, whatever the bytes say.
        if (n != f.record->fields.size()) return failAt(f, "has the wrong field count", error);
        return record(*f.record, out, error);
    }

    // Returns false so that a caller can report and fail in one statement. The text names the
    // field at hand, as in "field hp ends early".
    static bool failAt(const FieldSpec& f, const char* what, std::string& error)
    {
        error = std::string("field ") + f.name + " " + what;
        return false;
    }

    std::span<const std::uint8_t> data_;
    // Index of the next unread byte; it never passes the end, so remaining() cannot wrap.
    std::size_t pos_ = 0;
};

std::uint32_t readBE32(const std::uint8_t* p)
{
    // Each byte is widened to unsigned first, so a high first byte does not shift into a sign bit.
    // 00 00 01 02 reads as 258. The caller makes sure that four bytes are there.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

} // namespace

EncodeResult encodeFrame(Direction direction, const WireMessage& message)
{
    EncodeResult result;
    try {
        const MessageSpec* schema = findMessage(direction, message.id);
        if (!schema) {
            result.error = "message " + std::to_string(message.id) + " is not in the table";
            return result;
        }
        // Has to come before writing, because Writer takes each value by position and as the kind
        // the schema names.
        if (!matches(schema->body, message.fields)) {
            result.error = std::string(schema->idName) + ": fields do not match the table";
            return result;
        }
        Bytes& out = result.frame;
        // Holds the place of the length, which is known only once the fields are written.
        out.resize(kLengthPrefixBytes);
        out.push_back(kProtocolVersion);
        out.push_back(static_cast<std::uint8_t>(schema->number >> 8));
        out.push_back(static_cast<std::uint8_t>(schema->number & 0xFF));
        Writer w(out);
        std::string error;
        if (!w.record(schema->body, message.fields, error)) {
            result.frame.clear();
            result.error = std::string(schema->idName) + ": " + error;
            return result;
        }
        // A message without fields gives 3 here: the version and the two bytes of the number.
        std::size_t length = out.size() - kLengthPrefixBytes;
        if (length > kMaxFrameBytes) {
            result.frame.clear();
            result.error = std::string(schema->idName) + ": frame is over the limit";
            return result;
        }
        // Highest byte first, by shifts of 24, 16, 8 and 0. The limit check above ensures that the
        // length fits 32 bits.
        for (int i = 0; i < 4; ++i)
            out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    } catch (const std::bad_alloc&) {
        result.frame.clear();
        result.error = "out of memory";
    }
    return result;
}

// The status starts as Dropped, so an early return that sets only the error means "skip this
// frame". The version test alone makes it Fatal, and only a complete decode makes it Message.
DecodedFrame decodeBody(Direction direction, std::span<const std::uint8_t> body)
{
    DecodedFrame out;
    try {
        if (body.size() < kBodyHeaderBytes) {
            out.error = "frame too short";
            return out;
        }
        if (body[0] != kProtocolVersion) {
            out.status = FrameStatus::Fatal;
            out.error = "protocol version " + std::to_string(body[0]) + ", expected " +
                        std::to_string(kProtocolVersion);
            return out;
        }
        // Stored before the lookup, so a dropped frame of an unknown or malformed message still
        // reports its number.
        out.number = (int{body[1]} << 8) | int{body[2]};
        const MessageSpec* schema = findMessage(direction, out.number);
        if (!schema) {
            out.error = "unknown message " + std::to_string(out.number);
            return out;
        }
        Reader r(body.subspan(kBodyHeaderBytes));
        WireRecord fields;
        std::string error;
        if (!r.record(schema->body, fields, error)) {
            out.error = std::string(schema->idName) + ": " + error;
            return out;
        }
        // The top level carries no field count, so leftover bytes are the sign that the sender's
        // message has more fields than the table's.
        if (r.remaining() != 0) {
            out.error = std::string(schema->idName) + ": bytes after the last field";
            return out;
        }
        out.status = FrameStatus::Message;
        out.message = WireMessage{out.number, schema, std::move(fields)};
    } catch (const std::bad_alloc&) {
        // The status may already say Message when memory runs out, so it is set back together with
        // the message.
        out.status = FrameStatus::Dropped;
        out.message = {};
        out.error = "out of memory";
    }
    return out;
}

void FrameDecoder::feed(std::span<const std::uint8_t> bytes)
{
    if (failed_ || bytes.empty()) return;
    if (pos_ == buf_.size()) {
        buf_.clear();
        pos_ = 0;
    } else if (pos_ > 0 && pos_ >= buf_.size() / 2) {
        // Consumed bytes are removed only once they make up at least half the buffer, so a move
        // never copies more than it frees: with 60 of 100 bytes read, 40 move down; with 30 read,
        // nothing moves.
        buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(pos_));
        pos_ = 0;
    }
    buf_.insert(buf_.end(), bytes.begin(), bytes.end());
}

std::optional<DecodedFrame> FrameDecoder::next()
{
    if (failed_) return std::nullopt;
    std::size_t avail = buffered();
    if (avail < kLengthPrefixBytes) return std::nullopt;
    const std::uint8_t* p = buf_.data() + pos_;
    std::uint32_t length = readBE32(p);
    // Judged as soon as the header is in, so that an oversized frame is never buffered.
    if (length > kMaxFrameBytes)
        return fail("frame of " + std::to_string(length) + " bytes is over the limit");
    // Another version is noticed at the fifth byte, without waiting for the whole frame. For a
    // length of 0 that byte would already belong to the next frame, hence the first test.
    if (length >= 1 && avail > kLengthPrefixBytes && p[kLengthPrefixBytes] != kProtocolVersion)
        return fail("protocol version " + std::to_string(p[kLengthPrefixBytes]) + ", expected " +
                    std::to_string(kProtocolVersion));
    // Nothing is consumed yet; the next call reads the same prefix again.
    if (avail < kLengthPrefixBytes + length) return std::nullopt;
    auto body = std::span<const std::uint8_t>(p + kLengthPrefixBytes, length);
    DecodedFrame frame = decodeBody(direction_, body);
    // Moves on for dropped frames too. The prefix alone marks where a frame ends, so a malformed
    // body does not put the stream out of step.
    pos_ += kLengthPrefixBytes + length;
    if (frame.status == FrameStatus::Fatal) failed_ = true;
    return frame;
}

// Unread bytes are discarded too, so the next byte fed is taken as the start of a length prefix.
// The direction stays.
void FrameDecoder::reset()
{
    buf_.clear();
    pos_ = 0;
    failed_ = false;
}

// Empties the buffer, so pointers into it end here; next builds the error text from them before
// the call.
DecodedFrame FrameDecoder::fail(std::string error)
{
    failed_ = true;
    buf_.clear();
    pos_ = 0;
    DecodedFrame frame;
    frame.status = FrameStatus::Fatal;
    frame.error = std::move(error);
    return frame;
}

bool isValidUtf8(std::string_view text)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        // The lead byte gives the length and the first payload bits. A stray continuation byte, 80
        // to BF, matches none of the three patterns.
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the 0x80 that two bytes require, and ED A0 80 gives the
        // surrogate D800; both are refused.
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

} // namespace tolv::wire
