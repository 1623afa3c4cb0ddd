#pragma once
// Picture files decoded on worker threads: a panel being built asks for its
// pictures, and they are decoded side by side while it is laid out, not one
// after the other in the frame that shows it. The pixels come back to the
// thread that makes the textures.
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

struct DecodedPicture {
    Pixels pixels; // ARGB8888, width × height, no padding; null when unreadable
    int width = 0, height = 0;
    bool opaque = false;
    bool otherFormat = false; // not a PNG, left for the main thread (`pngOnly`)
    std::string error;
};

// Decodes on the calling thread.
DecodedPicture decodePicture(const std::string& path, bool pngOnly = false);

class PictureDecoder {
public:
    explicit PictureDecoder(unsigned workers);
    ~PictureDecoder(); // pictures not begun are dropped
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    std::future<DecodedPicture> submit(const std::string& path);

    // Workers for this machine: the cores but the main thread's, at most four.
    static unsigned defaultWorkers();

private:
    struct Job {
        std::string path;
        std::promise<DecodedPicture> done;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace engine::sdl
