#pragma once
// Picture files decoded on worker threads: a panel being built asks for its
// pictures, and they are decoded side by side while it is laid out, not one
// after the other in the frame that shows it. The pixels come back to the
// thread that makes the textures.
#include "engine/render/PictureFile.h"

#include <SDL_rect.h>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::sdl {

// Pixels taken from the system and given straight back when freed: picture-sized
// blocks freed by another thread than the one that asked would otherwise stay
// with the allocator's arena of that thread.
struct PixelsFree {
    size_t bytes = 0;
    void operator()(uint32_t* p) const;
};
using Pixels = std::unique_ptr<uint32_t[], PixelsFree>;
// Null when there is no memory for them.
Pixels allocatePixels(size_t count);

// A part of a picture, cut as it was decoded.
struct DecodedPart {
    SDL_Rect rect{}; // within the picture
    Pixels pixels;   // ARGB8888, rect.w × rect.h, no padding
    int opaqueInset = kOpaqueNowhere; // how far in from its sides it is wholly opaque
};

struct DecodedPicture {
    Pixels pixels; // ARGB8888, width × height, no padding; null when unreadable or cut
    int width = 0, height = 0;
    int opaqueInset = kOpaqueNowhere; // how far in from its sides it is wholly opaque
    // Decoded as the parts ordered, the whole never held (`PartsOrder`).
    bool asParts = false;
    std::vector<DecodedPart> parts;
    std::string error;
};

// Decodes on the calling thread.
DecodedPicture decodePicture(const std::string& path);

// `part` (any bounds; empty = the whole picture) clipped to a picture of that size.
SDL_Rect pixelsWithin(const SDL_Rect& part, int width, int height);

// The parts of a picture wanted while it waits and while it is decoded. A picture of
// at least `sheetPixels` whose parts are each at most a quarter of it is cut as its
// rows are read, never held whole; any other is decoded whole, and serves every part.
class PartsOrder {
public:
    explicit PartsOrder(long long sheetPixels) : sheetPixels_(sheetPixels) {}
    // False when this decoding cannot serve it any more: rows it covers were read
    // already, or the whole picture is wanted from a picture being cut.
    bool add(const SDL_Rect& part);
    // Whether `part` is small enough to be cut from a picture of that size, the rest not decoded.
    static bool fitsParts(const SDL_Rect& part, int width, int height);

private:
    friend DecodedPicture decodeOrdered(const std::string& path, PartsOrder& order);
    friend struct PartCutter;

    std::mutex mutex_;
    const long long sheetPixels_;
    std::vector<SDL_Rect> parts_;
    bool begun_ = false, cutting_ = false, done_ = false;
    int width_ = 0, height_ = 0;
    int rowsTaken_ = 0; // rows handed to the parts so far
};

// Decodes on the calling thread the parts `order` holds and those added meanwhile.
DecodedPicture decodeOrdered(const std::string& path, PartsOrder& order);

class PictureDecoder {
public:
    explicit PictureDecoder(unsigned workers);
    ~PictureDecoder(); // pictures not begun are dropped
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // With an order, the picture is cut into the parts it holds when it is large (see PartsOrder).
    std::future<DecodedPicture> submit(const std::string& path, std::shared_ptr<PartsOrder> order = nullptr);

    // Pixels no longer wanted go back to the system on a worker: giving pages back
    // makes the thread that does it wait for every core running the game to forget them.
    void release(DecodedPicture picture);

    // Workers for this machine: the cores but the main thread's, at most four.
    static unsigned defaultWorkers();

private:
    struct Job {
        std::string path;
        std::shared_ptr<PartsOrder> order;
        std::promise<DecodedPicture> done;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<Pixels> released_; // handed back before the next decoding begins
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace engine::sdl
