#pragma once
// Unpacks a resource package (a zip archive) into a folder, a bounded slice per call so the
// frame loop keeps running. Every entry is checked before anything is written: one entry that
// would leave the folder, a link or an encrypted entry refuses the whole package.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;
struct zip_file;

namespace engine::detail {

// The entry's path below the target folder with "/" separators ("\" counts as one too); ""
// for the folder itself; nothing when the entry is absolute or climbs out with "..".
std::optional<std::string> safeEntryPath(std::string_view name);

// True when `path` (as safeEntryPath gives it) is `guarded` or lies below it, without regard
// to case: case-blind file systems would take "Settings/Build.json" for "settings/build.json".
bool isGuardedPath(std::string_view path, std::string_view guarded);

struct UnpackLimits {
    uint64_t maxEntries = 0;       // 0: no cap
    uint64_t maxUnpackedBytes = 0; // 0: no cap
    // Paths no entry may write at or below; such an entry refuses the whole package.
    std::vector<std::string> guardedPaths;
};

// How much one step may do before it hands the frame back.
struct UnpackBudget {
    size_t bytes = 4 << 20;
    size_t files = 64;
    std::chrono::steady_clock::duration time = std::chrono::milliseconds(4);
};

class PackageUnpacker {
public:
    enum class Status { Running, Done, BadPackage, WriteFailed };

    // `reserved` is a top-level name that entries may not use (the caller's own bookkeeping).
    // The limits are checked against the archive's directory before anything is written, and
    // again against what each entry really inflates to.
    PackageUnpacker(const std::filesystem::path& archive, const std::filesystem::path& target,
                    const std::string& reserved, const UnpackLimits& limits = {});
    ~PackageUnpacker();
    PackageUnpacker(const PackageUnpacker&) = delete;
    PackageUnpacker& operator=(const PackageUnpacker&) = delete;

    // Writes until the budget is spent or the package is done.
    Status step(const UnpackBudget& budget = {});
    size_t entryCount() const { return entries_.size(); }
    size_t entriesDone() const { return next_; }
    Status status() const { return status_; }
    const std::string& error() const { return error_; }

private:
    struct Entry {
        long long index;
        std::string path;
        bool isDir;
        uint64_t size; // as the archive's directory declares it
    };
    void checkEntries(const std::string& reserved, const UnpackLimits& limits);
    bool openEntry(const Entry& e);
    void closeEntry();
    void fail(Status status, std::string message);

    std::filesystem::path target_;
    zip* archive_ = nullptr;
    std::vector<Entry> entries_;
    size_t next_ = 0;
    zip_file* current_ = nullptr;
    std::ofstream out_;
    uint64_t entryWritten_ = 0;
    Status status_ = Status::Running;
    std::string error_;
};

} // namespace engine::detail
