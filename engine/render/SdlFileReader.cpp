/*
 * Serves SDL reads from an open descriptor through 128 cached blocks of 4 KiB on Unix and Apple
 * systems; elsewhere SDL's own file reader does the work. An SDL_RWops made here carries a Reader,
 * which holds just a position and a share of the File with the descriptor and cache. Short reads
 * are copied out of the blocks they span, while long ones go straight to the file. The last reader
 * to close also closes the descriptor. Nothing here locks, so readers of one file must not be used
 * from two threads at once.
 */
#include "engine/render/SdlFileReader.h"

#if defined(__unix__) || defined(__APPLE__)
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine::sdl {

namespace {

constexpr Sint64 kBlock = 4096;
constexpr size_t kBlocks = 128; // 512 KiB
// Tells a block reader from SDL's own kinds of RWops.
constexpr Uint32 kBlockReaderType = 0x426c6b52;

// A file and the blocks read of it, shared by its readers.
struct File {
    int fd = -1;
    Sint64 size = 0;
    struct Block {
        Sint64 length = 0;
        std::array<unsigned char, kBlock> bytes;
    };
    std::vector<Block> blocks = std::vector<Block>(kBlocks);
    // Apart from the bytes, so that a look-up reads a few cache lines, not a page per block.
    std::vector<Sint64> starts = std::vector<Sint64>(kBlocks, -1);
    // The tick of each block's last use. Ticks handed out start at 1, so a block still at 0 is
    // taken before one that has been used.
    std::vector<uint64_t> used = std::vector<uint64_t>(kBlocks, 0);
    uint64_t tick = 0;

    ~File()
    {
        if (fd >= 0) ::close(fd);
    }

    // Reads `n` bytes at `at` into `to`, whatever the system hands back at a time.
    bool readAt(void* to, Sint64 n, Sint64 at) const
    {
        auto* p = static_cast<unsigned char*>(to);
        while (n > 0) {
            // pread leaves the descriptor's own offset alone, which lets readers at different
            // positions share it.
            const ssize_t got = ::pread(fd, p, size_t(n), off_t(at));
            if (got < 0 && errno == EINTR) continue;
            // Zero means the file ended sooner than its size at opening said; the whole read then
            // fails.
            if (got <= 0) return false;
            p += got, at += got, n -= got;
        }
        return true;
    }

    // The block that starts at `start`, read when it is not held; its start is `start` when found.
    const Block* block(Sint64 start)
    {
        size_t oldest = 0;
        for (size_t i = 0; i < kBlocks; ++i) {
            if (starts[i] == start) {
                used[i] = ++tick;
                return &blocks[i];
            }
            if (used[i] < used[oldest]) oldest = i;
        }
        // Unmarked before its bytes are overwritten: if the read fails, the old start must not
        // match half-replaced contents. Block starts are multiples of 4096 from 0 up, so -1
        // matches none.
        starts[oldest] = -1;
        Block& b = blocks[oldest];
        // The last block may be short: in a file of 10000 bytes, the one at 8192 holds 1808.
        b.length = std::min(kBlock, size - start);
        if (!readAt(b.bytes.data(), b.length, start)) return nullptr;
        starts[oldest] = start;
        used[oldest] = ++tick;
        // Good until the next call, which may reuse the slot for another block.
        return &b;
    }
};

struct Reader {
    std::shared_ptr<File> file;
    Sint64 pos = 0;
};

Reader* of(SDL_RWops* rw)
{
    return static_cast<Reader*>(rw->hidden.unknown.data1);
}

Sint64 sizeOf(SDL_RWops* rw)
{
    return of(rw)->file->size;
}

Sint64 seekTo(SDL_RWops* rw, Sint64 offset, int whence)
{
    Reader* r = of(rw);
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? r->pos : r->file->size;
    if (whence != RW_SEEK_SET && whence != RW_SEEK_CUR && whence != RW_SEEK_END) return SDL_SetError("bad whence");
    if (base + offset < 0) return SDL_SetError("seek before the start");
    // A position past the end is accepted; reads from there return 0.
    return r->pos = base + offset;
}

size_t readFrom(SDL_RWops* rw, void* to, size_t size, size_t count)
{
    Reader* r = of(rw);
    File& f = *r->file;
    if (size == 0 || count == 0 || r->pos >= f.size) return 0;
    const Sint64 wanted = Sint64(std::min<Uint64>(Uint64(size) * count, Uint64(f.size - r->pos)));
    // Only whole items are delivered: with items of 4 bytes, 3 asked for and 10 bytes left, wanted
    // is 10 and whole is 8, so 2 items are returned and the position moves by 8.
    const Sint64 whole = wanted / Sint64(size) * Sint64(size);
    auto* out = static_cast<unsigned char*>(to);
    if (whole >= 2 * kBlock) { // a table read at once: past the cache
        if (!f.readAt(out, whole, r->pos)) return 0;
    } else {
        for (Sint64 done = 0; done < whole;) {
            const Sint64 at = r->pos + done;
            // Position 5000 falls in the block at 4096, 904 bytes in, so at most 3192 bytes come
            // from it before the next block is needed.
            const Sint64 start = at / kBlock * kBlock;
            const File::Block* b = f.block(start);
            if (!b) return size_t(done / Sint64(size));
            const Sint64 from = at - start;
            const Sint64 n = std::min(whole - done, b->length - from);
            if (n <= 0) return size_t(done / Sint64(size));
            std::memcpy(out + done, b->bytes.data() + from, size_t(n));
            done += n;
        }
    }
    r->pos += whole;
    return size_t(whole / Sint64(size));
}

size_t writeTo(SDL_RWops*, const void*, size_t, size_t)
{
    SDL_SetError("read only");
    return 0;
}

int closeIt(SDL_RWops* rw)
{
    delete of(rw);
    SDL_FreeRW(rw);
    return 0;
}

SDL_RWops* readerOf(std::shared_ptr<File> file)
{
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->size = sizeOf;
    rw->seek = seekTo;
    rw->read = readFrom;
    rw->write = writeTo;
    rw->close = closeIt;
    rw->type = kBlockReaderType;
    rw->hidden.unknown.data1 = new Reader{std::move(file), 0};
    return rw;
}

} // namespace

SDL_RWops* openBlockReader(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SDL_SetError("cannot open %s: %s", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    auto file = std::make_shared<File>();
    // From here the File owns the descriptor, so the early return below closes it as well.
    file->fd = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        SDL_SetError("cannot read %s", path.c_str());
        return nullptr;
    }
    file->size = Sint64(st.st_size);
    return readerOf(std::move(file));
}

SDL_RWops* shareBlockReader(SDL_RWops* reader)
{
    // The type is checked first because data1 holds a Reader only in an SDL_RWops made by
    // readerOf.
    if (!reader || reader->type != kBlockReaderType) return nullptr;
    return readerOf(of(reader)->file);
}

} // namespace engine::sdl

#else

namespace engine::sdl {

SDL_RWops* openBlockReader(const std::string& path)
{
    return SDL_RWFromFile(path.c_str(), "rb");
}

SDL_RWops* shareBlockReader(SDL_RWops*)
{
    return nullptr;
}

} // namespace engine::sdl

#endif
