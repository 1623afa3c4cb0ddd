#pragma once
// Fetches a resource package, unpacks it into the storage folder and puts that folder first
// among the search paths. Every step runs on the poll loop, so the screen never freezes; the
// package's files are data and are only ever written, never run.
#include "engine/base/IoPoll.h"
#include "engine/base/Ref.h"
#include "engine/network/HttpTransport.h"
#include "engine/network/detail/PackageUnpacker.h"

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What a run may fetch and write. The time-outs of a zero field fall back to the
// connection time-out the downloader was made with.
struct PackageLimits {
    HttpLimits version{0, 15, 64u << 10};
    HttpLimits package{0, 900, 256ull << 20};
    detail::UnpackLimits unpack{50000, 1ull << 30, {}};
};

class Downloader : public Ref {
public:
    enum class ErrorCode { CreateFile, Network, Uncompress };

    // The version file's text names the package's version: once a package address has been
    // installed with a version text, the same text again means there is nothing new.
    static RefPtr<Downloader> create(std::string packageUrl, std::string versionFileUrl,
                                     std::string storagePath, int connectionTimeoutSeconds = 30);
    // Stops a run still under way; no callback follows.
    ~Downloader() override;

    void setOnProgress(std::function<void(float percent)> callback) { onProgress_ = std::move(callback); }
    // After each slice of unpacking and installing: how far the two together are, 0 to 100.
    void setOnUnpackProgress(std::function<void(float percent)> callback)
    {
        onUnpackProgress_ = std::move(callback);
    }
    void setOnSuccess(std::function<void()> callback) { onSuccess_ = std::move(callback); }
    void setOnNoNewVersion(std::function<void()> callback) { onNoNewVersion_ = std::move(callback); }
    void setOnError(std::function<void(ErrorCode, const std::string& message)> callback)
    {
        onError_ = std::move(callback);
    }
    // Called with the storage folder after a package was installed.
    void setAddSearchPathFront(std::function<void(const std::string& path)> hook)
    {
        addSearchPathFront_ = std::move(hook);
    }

    // Takes effect at the next start().
    void setLimits(PackageLimits limits) { limits_ = std::move(limits); }
    const PackageLimits& getLimits() const { return limits_; }

    // Begins a run; false when one is already under way. Exactly one of success, no new version
    // or error ends it. The owner keeps the downloader while it runs, and may drop it from any
    // of its callbacks.
    bool start();
    // Ends a run without a callback and removes its temporary files. A package already being
    // put in place is put in place whole (and recorded) first.
    void cancel();
    bool isRunning() const { return state_ != State::Idle; }
    // Ends in "/".
    const std::string& getStoragePath() const { return storage_; }

private:
    enum class State { Idle, Version, Package, Unpack, Install };
    Downloader(std::string packageUrl, std::string versionFileUrl, std::string storagePath, int timeout);

    HttpTransfer transferFor(const std::string& url, const HttpLimits& limits) const;
    void onVersion(const HttpResult& result);
    void startPackage();
    void onPackageData(std::string_view chunk);
    void onPackageProgress(uint64_t received, uint64_t total);
    void onPackageDone(const HttpResult& result);
    void unpackStep();
    void reportUnpackProgress();
    void prepareInstall();
    void installStep();
    void finishInstall();
    void recordVersion();
    void completeInstall();
    void stop();
    void finish(std::function<void()> report);
    void fail(ErrorCode code, std::string message);

    std::string packageUrl_, versionUrl_, storage_;
    int timeoutSeconds_;
    PackageLimits limits_;
    std::function<void(float)> onProgress_, onUnpackProgress_;
    std::function<void()> onSuccess_, onNoNewVersion_;
    std::function<void(ErrorCode, const std::string&)> onError_;
    std::function<void(const std::string&)> addSearchPathFront_;

    State state_ = State::Idle;
    std::shared_ptr<HttpTransport> transport_;
    std::optional<HttpTransport::Id> transfer_;
    std::optional<io::PollerId> poller_;
    std::string version_;
    std::ofstream package_;
    std::unique_ptr<detail::PackageUnpacker> unpacker_;
    std::vector<std::string> installFiles_; // relative paths still to move into place
    size_t installed_ = 0;
    float lastPercent_ = -1;
    float lastUnpackPercent_ = -1;
};

} // namespace engine
