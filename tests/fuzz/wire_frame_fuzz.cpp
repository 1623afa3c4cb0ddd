// libFuzzer target for the frame decoder: any bytes, split anywhere, must
// give messages, dropped frames or a fatal stop, never a crash; and every
// message that comes out must encode back to the same frame.
#include "core/wire/Codec.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace tolv::wire;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    // The first byte picks the direction and the size of the pieces fed.
    const Direction dir = (data[0] & 1) ? Direction::ServerToClient : Direction::ClientToServer;
    const std::size_t piece = 1 + (data[0] >> 1);
    std::span<const std::uint8_t> rest(data + 1, size - 1);

    FrameDecoder decoder(dir);
    for (std::size_t at = 0; at < rest.size(); at += piece) {
        decoder.feed(rest.subspan(at, std::min(piece, rest.size() - at)));
        while (auto frame = decoder.next()) {
            if (frame->status != FrameStatus::Message) continue;
            EncodeResult again = encodeFrame(dir, frame->message);
            if (!again.ok()) std::abort();
            FrameDecoder check(dir);
            check.feed(again.frame);
            auto back = check.next();
            if (!back || back->status != FrameStatus::Message ||
                !(back->message.fields == frame->message.fields))
                std::abort();
        }
    }
    return 0;
}
