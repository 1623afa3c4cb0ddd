#include "engine/render/PictureDecoder.h"

#include "engine/render/PictureFile.h"

#include <algorithm>
#include <new>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define ENGINE_MAPS_PIXELS 1
#endif

namespace engine::sdl {

#ifdef ENGINE_MAPS_PIXELS
Pixels allocatePixels(size_t count)
{
    const size_t bytes = count * sizeof(uint32_t);
    if (bytes == 0) return {};
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return {};
    return Pixels(static_cast<uint32_t*>(p), PixelsFree{bytes});
}

void PixelsFree::operator()(uint32_t* p) const
{
    if (p) ::munmap(p, bytes);
}
#else
Pixels allocatePixels(size_t count)
{
    return Pixels(new (std::nothrow) uint32_t[count], PixelsFree{count * sizeof(uint32_t)});
}

void PixelsFree::operator()(uint32_t* p) const
{
    delete[] p;
}
#endif

DecodedPicture decodePicture(const std::string& path, bool pngOnly)
{
    DecodedPicture out;
    PictureFile file(path, pngOnly);
    if (!file.ok()) {
        out.otherFormat = file.otherFormat();
        out.error = file.error();
        return out;
    }
    const size_t pixels = size_t(file.width()) * size_t(file.height());
    out.pixels = allocatePixels(pixels);
    if (!out.pixels) {
        out.error = "no memory for " + std::to_string(file.width()) + "x" + std::to_string(file.height());
        return out;
    }
    if (!file.readInto(out.pixels.get(), file.width() * 4)) {
        out.pixels.reset();
        out.error = file.error();
        return out;
    }
    out.width = file.width();
    out.height = file.height();
    out.opaque = !file.hasAlpha() || allOpaque(out.pixels.get(), out.width * 4, out.width, out.height);
    return out;
}

PictureDecoder::PictureDecoder(unsigned workers)
{
    for (unsigned i = 0; i < std::max(1u, workers); ++i) threads_.emplace_back([this] { run(); });
}

PictureDecoder::~PictureDecoder()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

unsigned PictureDecoder::defaultWorkers()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
}

std::future<DecodedPicture> PictureDecoder::submit(const std::string& path)
{
    Job job{path, {}};
    std::future<DecodedPicture> result = job.done.get_future();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return result;
}

void PictureDecoder::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            job.done.set_value(decodePicture(job.path, true));
        } catch (...) { // out of memory in the middle of it: the one who waits hears of it
            job.done.set_exception(std::current_exception());
        }
    }
}

} // namespace engine::sdl
