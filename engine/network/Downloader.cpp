/*
 * Carries one run through a chain of states, with each stage starting the next from its completion
 * callback. The version text arrives first and is compared with a record kept on disk; if it
 * differs, the package is streamed to a work folder, and a single poller then unpacks it and moves
 * its files into place in short slices. What is unpacked reaches the live folder only after the
 * whole package has unpacked without error. Runs that end by themselves go through finish() or
 * fail(), which clean up with stop() before they call back.
 */
#include "engine/network/Downloader.h"
#include "engine/base/Guard.h"

#include "engine/base/IoPoll.h"
#include "engine/base/Log.h"
#include "engine/network/Url.h"
#include "engine/network/detail/PackageUnpacker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The downloader's own files live in this folder of the storage folder; packages may not use it.
constexpr const char* kWorkFolder = ".download";
// One poll of unpacking or installing stays well inside a frame.
constexpr auto kStepTime = std::chrono::milliseconds(4);
// A second bound beside the time limit: a poll ends at whichever of the two is reached first.
constexpr size_t kInstallFilesPerPoll = 256;
// Unpacking inflates and writes; installing only renames, so it gets the smaller share.
constexpr float kUnpackShare = 80.f;

// Accepts 200 to 299 only, so a redirect status left as the final answer, or status 0, counts as a
// failed transfer.
bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

// Status 0 means no HTTP answer came, so the transport's own error text is used if there is one.
std::string describe(const HttpResult& r)
{
    if (r.status != 0) return "HTTP status " + std::to_string(r.status);
    return r.error.empty() ? "no answer" : r.error;
}

// Lets a version file end in a line break without changing the version: " 1.2\n" has its first
// kept character at 1 and its last at 3, giving the 3 characters "1.2". Text that is all blanks
// becomes "", which the callers treat as no version.
std::string trim(const std::string& s)
{
    const char* space = " \t\r\n";
    size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Records are keyed by a digest of the package address, so that no address (and no query it
// may carry) is written down.
std::string recordKey(const std::string& url)
{
    uint64_t h = 0xcbf29ce484222325ull; // FNV-1a
    // The bytes must be unsigned: a negative char would be sign-extended and flip the upper bits
    // of the hash, giving other keys where char is signed.
    for (unsigned char c : url) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    // 64 bits make 16 hex digits, plus the terminating null.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// With exceptions off, a missing or damaged file parses to a discarded value, which is not an
// object. It then counts as no records, so the package is simply fetched again.
nlohmann::json readRecords(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    auto records = nlohmann::json::parse(in, nullptr, false);
    return records.is_object() ? records : nlohmann::json::object();
}

// Writes a temporary file and renames it over the old one, so a failed write leaves the earlier
// records intact. The inner block closes the stream before the rename.
bool writeRecords(const fs::path& file, const nlohmann::json& records)
{
    fs::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << records.dump();
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    return !ec;
}

// Lists every file below `from` and makes its folders below `to`; false on a failure.
bool listTree(const fs::path& from, const fs::path& to, std::vector<std::string>& files)
{
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(from, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Paths are kept relative to the unpack folder so that the same string serves as source
        // and destination in moveFile().
        fs::path rel = it->path().lexically_relative(from);
        if (it->is_directory(ec))
            fs::create_directories(to / rel, ec);
        else
            files.push_back(rel.generic_string());
        // The loop's increment would overwrite ec, so an error from this entry has to end the walk
        // here.
        if (ec) break;
    }
    return !ec;
}

// Puts one unpacked file in place of the storage folder's own, replacing a file already there.
bool moveFile(const fs::path& from, const fs::path& to, const std::string& rel)
{
    // The source lies in the work folder below the destination, so a rename is enough and no
    // contents are copied. A folder standing where the file should go is reported as an error.
    std::error_code ec;
    fs::path dest = to / rel;
    fs::create_directories(dest.parent_path(), ec);
    if (!ec && fs::is_directory(dest)) ec = std::make_error_code(std::errc::is_a_directory);
    if (!ec) fs::rename(from / rel, dest, ec);
    return !ec;
}

} // namespace

RefPtr<Downloader> Downloader::create(std::string packageUrl, std::string versionFileUrl,
                                      std::string storagePath, int connectionTimeoutSeconds)
{
    return RefPtr<Downloader>(new Downloader(std::move(packageUrl), std::move(versionFileUrl),
                                             std::move(storagePath), connectionTimeoutSeconds));
}

Downloader::Downloader(std::string packageUrl, std::string versionFileUrl, std::string storagePath,
                       int timeout)
    : packageUrl_(std::move(packageUrl)), versionUrl_(std::move(versionFileUrl)),
      storage_(std::move(storagePath)), timeoutSeconds_(timeout)
{
    // Paths are compared and handed out with the trailing slash: "data" becomes "data/". An empty
    // path stays empty, since adding a slash would turn it into the root.
    if (!storage_.empty() && storage_.back() != '/') storage_ += '/';
}

Downloader::~Downloader()
{
    // Must come before stop(), which deletes the unpacked files and clears the list of those still
    // to move. Neither call reports to the owner, so no reference to the dying object is taken.
    completeInstall();
    stop();
}

HttpTransfer Downloader::transferFor(const std::string& url, const HttpLimits& limits) const
{
    HttpTransfer t;
    t.url = url;
    t.applyLimits(limits);
    if (t.connectTimeoutSeconds <= 0) t.connectTimeoutSeconds = timeoutSeconds_;
    // A transfer that stops moving fails like one that never connects, so the screen can retry.
    t.stallTimeoutSeconds = timeoutSeconds_;
    return t;
}

bool Downloader::start()
{
    if (state_ != State::Idle) return false;
    // Held for the whole run, because the transfer id is cancelled on the same transport that
    // issued it.
    transport_ = currentHttpTransport();
    state_ = State::Version;
    version_.clear();
    // -1 matches no real percentage, so a first report of 0 still gets through.
    lastPercent_ = -1;
    HttpTransferHandler handler;
    // The handlers hold a bare pointer to this object; the destructor's stop() cancels a transfer
    // that is still pending.
    handler.onData = [this](std::string_view chunk) { version_.append(chunk); };
    handler.onDone = [this](const HttpResult& r) { onVersion(r); };
    logInfo("Downloader: checking ", urlForLog(versionUrl_));
    transfer_ = transport_->start(transferFor(versionUrl_, limits_.version), std::move(handler));
    return true;
}

void Downloader::cancel()
{
    completeInstall();
    stop();
}

void Downloader::onVersion(const HttpResult& result)
{
    // The transfer is over, so its id is dropped first; otherwise the stop() inside finish() or
    // fail() would cancel it.
    transfer_.reset();
    if (!isSuccess(result.status)) return fail(ErrorCode::Network, "version file: " + describe(result));
    version_ = trim(version_);
    auto records = readRecords(fs::path(storage_) / kWorkFolder / "versions.json");
    auto it = records.find(recordKey(packageUrl_));
    // An empty version text never matches, so such a package is fetched on every run.
    if (!version_.empty() && it != records.end() && it->is_string() && it->get<std::string>() == version_) {
        logInfo("Downloader: version ", version_, " is already installed");
        return finish(onNoNewVersion_);
    }
    startPackage();
}

void Downloader::startPackage()
{
    fs::path work = fs::path(storage_) / kWorkFolder;
    std::error_code ec;
    fs::create_directories(work, ec);
    if (ec) return fail(ErrorCode::CreateFile, "cannot create the storage folder");
    // Leftovers from an interrupted run would otherwise be listed and installed along with the new
    // package.
    fs::remove_all(work / "unpack", ec);
    package_.open(work / "package.zip", std::ios::binary | std::ios::trunc);
    if (!package_) return fail(ErrorCode::CreateFile, "cannot create the package file");

    state_ = State::Package;
    HttpTransferHandler handler;
    handler.onData = [this](std::string_view chunk) { onPackageData(chunk); };
    handler.onProgress = [this](uint64_t received, uint64_t total) { onPackageProgress(received, total); };
    handler.onDone = [this](const HttpResult& r) { onPackageDone(r); };
    logInfo("Downloader: fetching ", urlForLog(packageUrl_));
    transfer_ = transport_->start(transferFor(packageUrl_, limits_.package), std::move(handler));
}

void Downloader::onPackageData(std::string_view chunk)
{
    if (!package_.write(chunk.data(), static_cast<std::streamsize>(chunk.size())))
        fail(ErrorCode::CreateFile, "cannot write the package file");
}

void Downloader::onPackageProgress(uint64_t received, uint64_t total)
{
    // A total of 0 gives no percentage to work out. Otherwise 50 of 200 bytes reports 25, and an
    // unchanged value is not reported twice.
    if (total == 0 || !onProgress_) return;
    float percent = std::min(
        100.f, static_cast<float>(100.0 * static_cast<double>(received) / static_cast<double>(total)));
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    RefPtr<Downloader> keep(this);
    guarded("download progress", onProgress_, percent);
}

void Downloader::onPackageDone(const HttpResult& result)
{
    RefPtr<Downloader> keep(this); // the progress report below may drop us
    transfer_.reset();
    // Closing flushes the last buffered bytes and marks the stream failed if that goes wrong, so
    // the check of package_ below only means something after it.
    package_.close();
    if (!isSuccess(result.status)) return fail(ErrorCode::Network, "package: " + describe(result));
    if (!package_) return fail(ErrorCode::CreateFile, "cannot write the package file");
    // Without a known total no progress was reported, so 1 of 1 stands in for the final 100.
    if (lastPercent_ < 100.f) {
        onPackageProgress(1, 1);
        if (state_ != State::Package) return; // cancelled from the progress callback
    }

    fs::path work = fs::path(storage_) / kWorkFolder;
    std::error_code ec;
    fs::create_directories(work / "unpack", ec);
    if (ec) return fail(ErrorCode::CreateFile, "cannot create the unpack folder");
    unpacker_ = std::make_unique<detail::PackageUnpacker>(work / "package.zip", work / "unpack", kWorkFolder,
                                                          limits_.unpack);
    // The unpacker can already have failed on construction, before any step is taken.
    if (unpacker_->status() != detail::PackageUnpacker::Status::Running)
        return fail(ErrorCode::Uncompress, unpacker_->error());
    state_ = State::Unpack;
    lastUnpackPercent_ = -1;
    poller_ = io::addPoller([this] {
        RefPtr<Downloader> keep(this); // the progress report may drop us
        if (state_ == State::Unpack)
            unpackStep();
        else if (state_ == State::Install)
            installStep();
        // A step that ended the run has left both states, and its unpacker is gone, so nothing
        // more is reported.
        if (state_ == State::Unpack || state_ == State::Install) reportUnpackProgress();
    });
}

void Downloader::unpackStep()
{
    using Status = detail::PackageUnpacker::Status;
    detail::UnpackBudget budget;
    budget.time = kStepTime;
    Status status = unpacker_->step(budget);
    if (status == Status::Running) return;
    if (status == Status::BadPackage) return fail(ErrorCode::Uncompress, unpacker_->error());
    if (status == Status::WriteFailed) return fail(ErrorCode::CreateFile, unpacker_->error());
    unpacker_.reset();
    prepareInstall();
}

// Unpacking 30 of 120 entries gives 80 * 30 / 120 = 20; installing 50 of 200 files gives 80 + 20 *
// 50 / 200 = 85. In the Unpack state unpacker_ is always set, because unpackStep() releases it
// only on the way to another state.
void Downloader::reportUnpackProgress()
{
    if (!onUnpackProgress_) return;
    float percent = 0;
    if (state_ == State::Unpack) {
        size_t count = unpacker_->entryCount();
        if (count > 0)
            percent = kUnpackShare * static_cast<float>(unpacker_->entriesDone()) / static_cast<float>(count);
    } else {
        percent = kUnpackShare;
        if (!installFiles_.empty())
            percent += (100.f - kUnpackShare) * static_cast<float>(installed_) /
                       static_cast<float>(installFiles_.size());
    }
    if (percent == lastUnpackPercent_) return;
    lastUnpackPercent_ = percent;
    guarded("unpack progress", onUnpackProgress_, percent);
}

// Lists everything before the first move, so installed_ is a plain index from which either
// installStep() or completeInstall() can carry on.
void Downloader::prepareInstall()
{
    fs::path work = fs::path(storage_) / kWorkFolder;
    installFiles_.clear();
    installed_ = 0;
    if (!listTree(work / "unpack", storage_, installFiles_))
        return fail(ErrorCode::CreateFile, "cannot prepare the storage folder");
    state_ = State::Install;
    // The same poller carries on, now moving files into place.
}

void Downloader::installStep()
{
    fs::path from = fs::path(storage_) / kWorkFolder / "unpack";
    const auto deadline = std::chrono::steady_clock::now() + kStepTime;
    for (size_t n = 0; installed_ < installFiles_.size() && n < kInstallFilesPerPoll; ++n) {
        const std::string& rel = installFiles_[installed_];
        // The message is built before fail() runs, as stop() clears the list that rel refers to.
        // Files already moved stay where they are, and the new version is not recorded.
        if (!moveFile(from, storage_, rel)) return fail(ErrorCode::CreateFile, "cannot put " + rel + " in place");
        ++installed_;
        // Checked after a move, so each poll places at least one file however slow the disk is.
        if (std::chrono::steady_clock::now() >= deadline) break;
    }
    if (installed_ == installFiles_.size()) finishInstall();
}

void Downloader::recordVersion()
{
    fs::path work = fs::path(storage_) / kWorkFolder;
    if (!version_.empty()) {
        // Reads the file again and changes one key, which keeps the records of other package
        // addresses.
        auto records = readRecords(work / "versions.json");
        records[recordKey(packageUrl_)] = version_;
        // The package is in place either way; without the record the next run fetches it again.
        if (!writeRecords(work / "versions.json", records)) logWarn("Downloader: cannot record the version");
    }
    logInfo("Downloader: installed version ", version_);
}

// The search path hook runs before the success callback, so the owner can load the new files from
// there.
void Downloader::finishInstall()
{
    recordVersion();
    if (addSearchPathFront_) addSearchPathFront_(storage_);
    finish(onSuccess_);
}

// Finishes the remaining moves in one blocking go, with no time slice, and calls neither the hook
// nor the success callback. In any other state it does nothing.
void Downloader::completeInstall()
{
    if (state_ != State::Install) return;
    // Half a package in the live folder would be worse than the whole of it.
    fs::path from = fs::path(storage_) / kWorkFolder / "unpack";
    for (; installed_ < installFiles_.size(); ++installed_) {
        if (!moveFile(from, storage_, installFiles_[installed_])) {
            logWarn("Downloader: cannot put ", installFiles_[installed_], " in place");
            return;
        }
    }
    recordVersion();
}

// Can be called repeatedly: each resource is released only if held, and the disk is touched only
// when a run was under way. The package file is closed before removal because some platforms
// refuse to delete an open file. The version records stay.
void Downloader::stop()
{
    if (transfer_) transport_->cancel(*transfer_);
    transfer_.reset();
    if (poller_) io::removePoller(*poller_);
    poller_.reset();
    unpacker_.reset();
    installFiles_.clear();
    if (package_.is_open()) package_.close();
    if (state_ != State::Idle && !storage_.empty()) {
        fs::path work = fs::path(storage_) / kWorkFolder;
        std::error_code ec;
        fs::remove(work / "package.zip", ec);
        fs::remove_all(work / "unpack", ec);
    }
    state_ = State::Idle;
}

// Stopping first leaves the state Idle, so the callback may call start() again. The callback is
// taken by value, so replacing the member from inside it does not destroy the function being run.
void Downloader::finish(std::function<void()> report)
{
    stop();
    RefPtr<Downloader> keep(this); // the owner may drop us from the callback
    if (report) guarded("download callback", report);
}

// The message is a copy because it may come from the unpacker, which stop() destroys before the
// message is passed on.
void Downloader::fail(ErrorCode code, std::string message)
{
    logWarn("Downloader: ", message);
    stop();
    RefPtr<Downloader> keep(this);
    if (onError_) guarded("download callback", onError_, code, message);
}

} // namespace engine
