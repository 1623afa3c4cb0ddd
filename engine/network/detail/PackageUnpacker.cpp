#include "engine/network/detail/PackageUnpacker.h"

#include <array>
#include <sys/stat.h>
#include <zip.h>

namespace engine::detail {

namespace fs = std::filesystem;

std::optional<std::string> safeEntryPath(std::string_view name)
{
    std::string s(name);
    for (char& c : s)
        if (c == '\\') c = '/';
    if (!s.empty() && s[0] == '/') return std::nullopt;
    if (s.size() >= 2 && s[1] == ':') return std::nullopt; // drive letter
    std::string out;
    size_t pos = 0;
    while (pos <= s.size()) {
        size_t end = s.find('/', pos);
        if (end == std::string::npos) end = s.size();
        std::string_view part(s.data() + pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") return std::nullopt;
        if (!out.empty()) out += '/';
        out += part;
    }
    return out;
}

bool isGuardedPath(std::string_view path, std::string_view guarded)
{
    auto lower = [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    while (!guarded.empty() && guarded.back() == '/') guarded.remove_suffix(1);
    if (guarded.empty() || path.size() < guarded.size()) return false;
    for (size_t i = 0; i < guarded.size(); ++i)
        if (lower(path[i]) != lower(guarded[i])) return false;
    return path.size() == guarded.size() || path[guarded.size()] == '/';
}

PackageUnpacker::PackageUnpacker(const fs::path& archive, const fs::path& target, const std::string& reserved,
                                 const UnpackLimits& limits)
    : target_(target)
{
    int code = 0;
    archive_ = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive_) {
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        fail(Status::BadPackage, std::string("package cannot be opened: ") + zip_error_strerror(&err));
        zip_error_fini(&err);
        return;
    }
    checkEntries(reserved, limits);
}

PackageUnpacker::~PackageUnpacker()
{
    closeEntry();
    if (archive_) zip_discard(archive_);
}

void PackageUnpacker::checkEntries(const std::string& reserved, const UnpackLimits& limits)
{
    zip_int64_t count = zip_get_num_entries(archive_, 0);
    if (limits.maxEntries && count > 0 && static_cast<uint64_t>(count) > limits.maxEntries)
        return fail(Status::BadPackage, "package has " + std::to_string(count) + " entries, over the cap of " +
                                            std::to_string(limits.maxEntries));
    uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!raw) return fail(Status::BadPackage, "package entry without a name");
        std::string name = raw;
        auto path = safeEntryPath(name);
        if (!path) return fail(Status::BadPackage, "package entry leaves the folder: " + name);
        if (isGuardedPath(*path, reserved))
            return fail(Status::BadPackage, "package entry uses a reserved name: " + name);
        for (const auto& guarded : limits.guardedPaths)
            if (isGuardedPath(*path, guarded))
                return fail(Status::BadPackage, "package entry would replace a protected file: " + name);

        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive_, static_cast<zip_uint64_t>(i), 0, &system,
                                             &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX) {
            // Only plain files and folders: a link could point anywhere.
            mode_t type = (attributes >> 16) & S_IFMT;
            if (type != 0 && type != S_IFREG && type != S_IFDIR)
                return fail(Status::BadPackage, "package entry is a link or device, not a file: " + name);
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            return fail(Status::BadPackage, "package entry cannot be read: " + name);
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return fail(Status::BadPackage, "package entry is encrypted: " + name);

        if (!(st.valid & ZIP_STAT_SIZE))
            return fail(Status::BadPackage, "package entry does not declare its size: " + name);
        total += st.size;
        if (limits.maxUnpackedBytes && (st.size > limits.maxUnpackedBytes || total > limits.maxUnpackedBytes))
            return fail(Status::BadPackage, "package unpacks to more than the cap of " +
                                                std::to_string(limits.maxUnpackedBytes) + " bytes");

        bool isDir = !name.empty() && (name.back() == '/' || name.back() == '\\');
        if (path->empty()) continue;
        entries_.push_back({i, *path, isDir, st.size});
    }
}

bool PackageUnpacker::openEntry(const Entry& e)
{
    std::error_code ec;
    fs::path dest = target_ / e.path;
    if (e.isDir) {
        fs::create_directories(dest, ec);
        if (ec) fail(Status::WriteFailed, "cannot create folder " + e.path);
        return false;
    }
    fs::create_directories(dest.parent_path(), ec);
    if (ec) {
        fail(Status::WriteFailed, "cannot create folder for " + e.path);
        return false;
    }
    out_.open(dest, std::ios::binary | std::ios::trunc);
    if (!out_) {
        fail(Status::WriteFailed, "cannot create file " + e.path);
        return false;
    }
    entryWritten_ = 0;
    current_ = zip_fopen_index(archive_, static_cast<zip_uint64_t>(e.index), 0);
    if (!current_) {
        fail(Status::BadPackage, "package entry cannot be read: " + e.path);
        return false;
    }
    return true;
}

void PackageUnpacker::closeEntry()
{
    if (current_) zip_fclose(current_);
    current_ = nullptr;
    if (out_.is_open()) out_.close();
}

void PackageUnpacker::fail(Status status, std::string message)
{
    closeEntry();
    status_ = status;
    error_ = std::move(message);
}

PackageUnpacker::Status PackageUnpacker::step(const UnpackBudget& budget)
{
    std::array<char, 64 * 1024> buffer;
    const auto deadline = std::chrono::steady_clock::now() + budget.time;
    size_t written = 0;
    size_t files = 0;
    while (status_ == Status::Running && written < budget.bytes) {
        if (!current_) {
            if (next_ == entries_.size()) {
                status_ = Status::Done;
                break;
            }
            // Many small files cost their opening, not their bytes.
            if (files == budget.files || (files > 0 && std::chrono::steady_clock::now() >= deadline)) break;
            ++files;
            const Entry& e = entries_[next_];
            if (!openEntry(e)) {
                if (status_ == Status::Running) ++next_; // a folder, done at once
                continue;
            }
        }
        // A damaged entry or a checksum mismatch shows up as a failed read, at the latest at its end.
        zip_int64_t n = zip_fread(current_, buffer.data(), buffer.size());
        if (n < 0) {
            fail(Status::BadPackage, "package entry is damaged: " + entries_[next_].path);
        } else if (n == 0) {
            out_.flush();
            bool ok = out_.good();
            closeEntry();
            if (!ok) fail(Status::WriteFailed, "cannot write file " + entries_[next_].path);
            ++next_;
        } else if (entryWritten_ + static_cast<uint64_t>(n) > entries_[next_].size) {
            // The directory's sizes were checked against the caps: an entry may not inflate past its own.
            fail(Status::BadPackage, "package entry is larger than it declares: " + entries_[next_].path);
        } else if (!out_.write(buffer.data(), n)) {
            fail(Status::WriteFailed, "cannot write file " + entries_[next_].path);
        } else {
            entryWritten_ += static_cast<uint64_t>(n);
            written += static_cast<size_t>(n);
            if (std::chrono::steady_clock::now() >= deadline) break;
        }
    }
    return status_;
}

} // namespace engine::detail
