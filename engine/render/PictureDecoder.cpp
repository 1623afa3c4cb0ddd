/*
 * Decodes picture files into ARGB pixel blocks on worker threads, and frees unwanted blocks there
 * too. `submit` queues a job and hands back its future; `run`, the loop of each worker, takes jobs
 * in order, decodes outside the lock and fulfils the promise. With a `PartsOrder`, other threads
 * may go on adding parts while `decodeOrdered` reads rows, so the order has a mutex of its own,
 * apart from the decoder's, which guards the queue, the released pixels and the stop flag.
 */
#include "engine/render/PictureDecoder.h"

#include "engine/render/PictureFile.h"

#include <SDL_thread.h>

#include <algorithm>
#include <cstring>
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
    // mmap refuses a length of zero, so an empty request comes back null, just as a failed one
    // does.
    if (bytes == 0) return {};
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return {};
    // munmap needs the length again, so the deleter carries it along with the block.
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

namespace {

DecodedPicture unreadable(const PictureFile& file)
{
    DecodedPicture out;
    out.error = file.error();
    return out;
}

DecodedPicture decodeWhole(PictureFile& file)
{
    DecodedPicture out;
    // Widened before multiplying, so the product is not worked out in int.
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
    // Without alpha the picture is opaque right up to its sides: inset 0, and the scan is spared.
    out.opaqueInset = file.hasAlpha() ? opaqueInset(out.pixels.get(), out.width * 4, out.width, out.height) : 0;
    return out;
}

bool whole(const SDL_Rect& part)
{
    return part.w <= 0 || part.h <= 0;
}

} // namespace

DecodedPicture decodePicture(const std::string& path)
{
    PictureFile file(path);
    return file.ok() ? decodeWhole(file) : unreadable(file);
}

SDL_Rect pixelsWithin(const SDL_Rect& part, int width, int height)
{
    if (whole(part)) return {0, 0, width, height};
    const int x = std::clamp(part.x, 0, width), y = std::clamp(part.y, 0, height);
    // The far edges are clamped from x and y upwards, so a size is never negative. In a 100x20
    // picture {-10, 5, 50, 20} gives {0, 5, 40, 15}, and a part wholly to the right gives width 0.
    const int x1 = std::clamp(part.x + part.w, x, width), y1 = std::clamp(part.y + part.h, y, height);
    return {x, y, x1 - x, y1 - y};
}

bool PartsOrder::fitsParts(const SDL_Rect& part, int width, int height)
{
    const long long pixels = (long long)width * height;
    // Measured before clipping. In a 2048x2048 picture a 1024x1024 part just fits: 1048576 * 4 =
    // 4194304.
    return !whole(part) && (long long)part.w * part.h * 4 <= pixels;
}

bool PartsOrder::add(const SDL_Rect& part)
{
    std::lock_guard lock(mutex_);
    if (!begun_) {
        parts_.push_back(part);
        return true;
    }
    if (!cutting_) return true; // decoded whole: serves any part
    if (done_ || !fitsParts(part, width_, height_)) return false;
    const SDL_Rect within = pixelsWithin(part, width_, height_);
    // With `rowsTaken_` at 100, a part starting at row 99 has lost a row and is refused, while one
    // starting at row 100 can still be cut. A part that clips to nothing is accepted, and the
    // cutter passes over it.
    if (within.w > 0 && within.h > 0 && within.y < rowsTaken_) return false;
    parts_.push_back(part);
    return true;
}

// Copies each row into the parts it crosses, taking in the parts ordered meanwhile.
struct PartCutter {
    PartsOrder& order;
    std::vector<DecodedPart>& parts;
    // Index of the first ordered part not looked at yet. It stays valid because `parts_` only
    // grows.
    size_t taken = 0;

    static void row(void* context, int y, const uint32_t* pixels)
    {
        auto& c = *static_cast<PartCutter*>(context);
        {
            // Taking in new parts and moving `rowsTaken_` on happen under one lock: a part added
            // before it is cut from this row on, and one added after it is checked against y + 1.
            // Split in two, a part could be accepted and miss its first row.
            std::lock_guard lock(c.order.mutex_);
            for (; c.taken < c.order.parts_.size(); ++c.taken) {
                const SDL_Rect r = pixelsWithin(c.order.parts_[c.taken], c.order.width_, c.order.height_);
                if (r.w <= 0 || r.h <= 0) continue;
                DecodedPart part{r, allocatePixels(size_t(r.w) * size_t(r.h)), false};
                if (part.pixels) c.parts.push_back(std::move(part)); // else asked for again when drawn
            }
            c.order.rowsTaken_ = y + 1;
        }
        // The cut parts belong to the decoding thread, so the copying holds no lock.
        for (DecodedPart& p : c.parts)
            if (y >= p.rect.y && y < p.rect.y + p.rect.h)
                std::memcpy(p.pixels.get() + size_t(y - p.rect.y) * size_t(p.rect.w), pixels + p.rect.x,
                            size_t(p.rect.w) * 4);
    }
};

DecodedPicture decodeOrdered(const std::string& path, PartsOrder& order)
{
    PictureFile file(path);
    bool cutting = false;
    {
        std::lock_guard lock(order.mutex_);
        order.begun_ = true;
        if (file.ok()) {
            order.width_ = file.width();
            order.height_ = file.height();
            // Decided once, under the same lock that sets `begun_`, so `add` never sees a decoding
            // begun without knowing its kind. One part too large is enough to have the picture
            // decoded whole.
            cutting = (long long)file.width() * file.height() >= order.sheetPixels_ && !order.parts_.empty() &&
                      std::all_of(order.parts_.begin(), order.parts_.end(), [&](const SDL_Rect& p) {
                          return order.fitsParts(p, file.width(), file.height());
                      });
        }
        order.cutting_ = cutting;
    }
    if (!file.ok()) return unreadable(file);
    if (!cutting) return decodeWhole(file);
    DecodedPicture out;
    PartCutter cutter{order, out.parts};
    const bool read = file.readRows(&PartCutter::row, &cutter);
    {
        // From here `add` refuses, as no row will come to pick up another part. It is set after a
        // failed read as well.
        std::lock_guard lock(order.mutex_);
        order.done_ = true;
    }
    if (!read) {
        out.parts.clear();
        out.error = file.error();
        return out;
    }
    // Taken from the order, since `readRows` may have set the file's own width to 0.
    out.width = order.width_;
    out.height = order.height_;
    out.asParts = true;
    for (DecodedPart& p : out.parts)
        p.opaqueInset = file.hasAlpha() ? opaqueInset(p.pixels.get(), p.rect.w * 4, p.rect.w, p.rect.h) : 0;
    return out;
}

PictureDecoder::PictureDecoder(unsigned workers)
{
    for (unsigned i = 0; i < std::max(1u, workers); ++i) threads_.emplace_back([this] { run(); });
}

PictureDecoder::~PictureDecoder()
{
    {
        // Clearing the queue destroys the promises in it, so whoever waits on one gets a broken
        // promise error. A picture already being decoded is finished before the join returns.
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
    // 8 cores give 4 workers, 3 give 2; a single core, or a count of 0 for unknown, gives 1.
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
}

void PictureDecoder::release(DecodedPicture picture)
{
    std::vector<Pixels> all;
    all.reserve(picture.parts.size() + 1);
    if (picture.pixels) all.push_back(std::move(picture.pixels));
    for (DecodedPart& part : picture.parts)
        if (part.pixels) all.push_back(std::move(part.pixels));
    if (all.empty()) return;
    {
        std::lock_guard lock(mutex_);
        for (Pixels& p : all) released_.push_back(std::move(p));
    }
    wake_.notify_one();
}

std::future<DecodedPicture> PictureDecoder::submit(const std::string& path, std::shared_ptr<PartsOrder> order)
{
    Job job{path, std::move(order), {}};
    // The future is taken before the job moves into the queue, where a worker may pick it up at
    // once.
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
        std::vector<Pixels> released;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty() || !released_.empty(); });
            if (stopping_) {
                SDL_TLSCleanup(); // what SDL keeps for this thread (its last error): not an SDL thread
                return;
            }
            if (!released_.empty()) {
                // Swapped out so that the blocks are freed without the lock, and `submit` need not
                // wait for it.
                released.swap(released_);
                lock.unlock();
                released.clear(); // handed back here, before any decoding waiting
                continue;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            job.done.set_value(job.order ? decodeOrdered(job.path, *job.order) : decodePicture(job.path));
        } catch (...) { // out of memory in the middle of it: the one who waits hears of it
            job.done.set_exception(std::current_exception());
        }
    }
}

} // namespace engine::sdl
