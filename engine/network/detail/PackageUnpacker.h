#pragma once
// Unpacks a resource package (a zip archive) into a folder, a bounded slice per call so the
// frame loop keeps running. Every entry is checked before anything is written: one entry that
// would leave the folder, a link or an encrypted entry refuses the whole package.
#include <cstddef>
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

class PackageUnpacker {
public:
    enum class Status { Running, Done, BadPackage, WriteFailed };

    // `reserved` is a top-level name that entries may not use (the caller's own bookkeeping).
    PackageUnpacker(const std::filesystem::path& archive, const std::filesystem::path& target,
                    const std::string& reserved);
    ~PackageUnpacker();
    PackageUnpacker(const PackageUnpacker&) = delete;
    PackageUnpacker& operator=(const PackageUnpacker&) = delete;

    // Writes until about `budgetBytes` are out or the package is done.
    Status step(size_t budgetBytes);
    Status status() const { return status_; }
    const std::string& error() const { return error_; }

private:
    struct Entry {
        long long index;
        std::string path;
        bool isDir;
    };
    void checkEntries(const std::string& reserved);
    bool openEntry(const Entry& e);
    void closeEntry();
    void fail(Status status, std::string message);

    std::filesystem::path target_;
    zip* archive_ = nullptr;
    std::vector<Entry> entries_;
    size_t next_ = 0;
    zip_file* current_ = nullptr;
    std::ofstream out_;
    Status status_ = Status::Running;
    std::string error_;
};

} // namespace engine::detail
