// Resource package download and unpack over the scripted transport, with packages built here.
#include "engine/network/Downloader.h"
#include "engine/network/detail/PackageUnpacker.h"
#include "support/FakeHttp.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

using engine::Downloader;
using engine::RefPtr;
using testsupport::FakeHttp;
namespace fs = std::filesystem;

namespace {

// One entry for makeZip. A name that ends in '/' becomes a folder and its content is ignored; with
// link set, the entry is marked as a symbolic link and the content is its target.
struct ZipEntry {
    std::string name;
    std::string content;
    bool link = false;
};

// Writes the archive to the file and returns its bytes, ready to be served as a reply body.
std::string makeZip(const fs::path& file, const std::vector<ZipEntry>& entries)
{
    int err = 0;
    // Truncating matters because zipOf builds at the same path each time; entries of the previous
    // archive would otherwise stay in the new one.
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    for (const auto& e : entries) {
        zip_int64_t index;
        if (!e.name.empty() && e.name.back() == '/') {
            index = zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The source does not copy the content and, with the last argument 0, does not free
            // it. libzip reads it in zip_close, so the entries must live until then.
            zip_source_t* src = zip_source_buffer(z, e.content.data(), e.content.size(), 0);
            index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        }
        EXPECT_GE(index, 0) << e.name;
        // Zip keeps the Unix file mode in the upper 16 bits of the external attributes, hence the
        // shift. The mode has meaning only with the Unix system code beside it.
        if (e.link)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    // The archive is written at close, so the file can be read back only after this.
    EXPECT_EQ(zip_close(z), 0);
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The host name "upd" also serves as a marker: tests search the version record and the error
// messages for it to see that no address got in. The storage folder "update" contains the same
// letters, so its path would be caught too.
constexpr const char* kPackage = "http://upd/res/1.2.1/res.zip";
constexpr const char* kVersion = "http://upd/res/1.2.1/version.txt";

// Gives each test a fresh folder and a scripted transport. A test sets the replies with serve,
// then either calls run for a whole download or takes a downloader and polls it by hand to step in
// midway.
class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("dl-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // Only the parent folder is created. The storage folder itself is left to the downloader,
        // and one test puts a plain file in its place.
        storage = root / "writable" / "update";
        fs::create_directories(root / "writable");
    }
    void TearDown() override { fs::remove_all(root); }

    void serve(const std::string& version, const std::string& package, int chunks = 1)
    {
        http->routeExact("GET", kVersion, {200, version});
        http->routeExact("GET", kPackage, {200, package, 1, chunks});
    }
    std::string zipOf(const std::vector<ZipEntry>& entries) { return makeZip(root / "built.zip", entries); }

    // What the callbacks reported. total counts the three kinds of ending and leaves out progress,
    // so it is 0 while a download runs and should be 1 afterwards.
    struct Outcome {
        int success = 0, noNew = 0, errors = 0;
        Downloader::ErrorCode code{};
        std::string message;
        std::vector<float> progress;
        std::vector<std::string> searchPaths;
        int total() const { return success + noNew + errors; }
    };
    // The callbacks hold a reference to the outcome, so the outcome must outlive the downloader.
    // Callers declare it first, which destroys it last.
    RefPtr<Downloader> downloader(Outcome& out, const std::string& package = kPackage)
    {
        auto d = Downloader::create(package, kVersion, storage.string());
        d->setOnProgress([&out](float p) { out.progress.push_back(p); });
        d->setOnSuccess([&out] { ++out.success; });
        d->setOnNoNewVersion([&out] { ++out.noNew; });
        d->setOnError([&out](Downloader::ErrorCode c, const std::string& m) {
            ++out.errors;
            out.code = c;
            out.message = m;
        });
        d->setAddSearchPathFront([&out](const std::string& p) { out.searchPaths.push_back(p); });
        return d;
    }
    // Runs a whole download; the outcome has exactly one report.
    Outcome run(const std::string& package = kPackage)
    {
        Outcome out;
        auto d = downloader(out, package);
        EXPECT_TRUE(d->start());
        EXPECT_TRUE(testsupport::pollUntil([&] { return out.total() > 0; }, 200));
        // A few more polls after the first report give a wrong second one the chance to arrive
        // before the count is checked.
        for (int i = 0; i < 5; ++i) engine::io::pollAll();
        EXPECT_EQ(out.total(), 1);
        EXPECT_FALSE(d->isRunning());
        return out;
    }
    // Nothing of the downloader's scratch work is left behind.
    void expectNoScratch()
    {
        // Only the package and the unpack folder are scratch; versions.json in the same folder is
        // the lasting record of what is installed.
        EXPECT_FALSE(fs::exists(storage / ".download" / "package.zip"));
        EXPECT_FALSE(fs::exists(storage / ".download" / "unpack"));
    }

    testsupport::ScopedFakeHttp http;
    fs::path root, storage;
};

TEST_F(DownloaderTest, InstallsPackageRecordsVersionAndPutsStorageFirst)
{
    fs::create_directories(storage);
    std::ofstream(storage / "a.txt") << "old";
    // The entries cover a file that replaces an old one, an empty folder, a nested path whose
    // folders have no entries of their own, and a name with a backslash, which must come out as
    // win/c.txt.
    serve("1.2.1\n", zipOf({{"a.txt", "new a"}, {"dir/", ""}, {"sub/deep/b.txt", "b"}, {"win\\c.txt", "c"}}),
          4);

    Outcome out = run();
    EXPECT_EQ(out.success, 1) << out.message;
    EXPECT_EQ(readFile(storage / "a.txt"), "new a");
    EXPECT_EQ(readFile(storage / "sub/deep/b.txt"), "b");
    EXPECT_EQ(readFile(storage / "win/c.txt"), "c");
    EXPECT_TRUE(fs::is_directory(storage / "dir"));
    ASSERT_EQ(out.searchPaths.size(), 1u);
    EXPECT_EQ(out.searchPaths[0], storage.string() + "/");
    expectNoScratch();

    ASSERT_GE(out.progress.size(), 4u);
    // Progress must never go back, starts above 0 and ends at 100.
    EXPECT_TRUE(std::is_sorted(out.progress.begin(), out.progress.end()));
    EXPECT_GT(out.progress.front(), 0.f);
    EXPECT_FLOAT_EQ(out.progress.back(), 100.f);

    // The record holds the version but not the address.
    std::string record = readFile(storage / ".download" / "versions.json");
    EXPECT_NE(record.find("1.2.1"), std::string::npos);
    EXPECT_EQ(record.find("upd"), std::string::npos);

    // Connection time-out of 30 s by default, on both requests.
    ASSERT_EQ(http->requests().size(), 2u);
    for (const auto& r : http->requests()) EXPECT_EQ(r.connectTimeoutSeconds, 30);
}

TEST_F(DownloaderTest, SameVersionTextForTheSameAddressIsNoNewVersion)
{
    serve("1.2.1", zipOf({{"a.txt", "a"}}));
    EXPECT_EQ(run().success, 1);

    Outcome again = run();
    EXPECT_EQ(again.noNew, 1);
    // Finding nothing new is also an ending, but it leaves the search paths alone.
    EXPECT_TRUE(again.searchPaths.empty());
    EXPECT_EQ(http->requestsTo(kPackage).size(), 1u) << "the package is not fetched again";

    // Another package address, or another version text, is new.
    http->routeExact("GET", "http://upd/res/1.2.1/other.zip", {200, zipOf({{"o.txt", "o"}})});
    // The version text is still 1.2.1 here, so the changed address alone makes the package new.
    EXPECT_EQ(run("http://upd/res/1.2.1/other.zip").success, 1);
    http->routeExact("GET", kVersion, {200, "1.2.2"});
    EXPECT_EQ(run().success, 1);
    EXPECT_EQ(run().noNew, 1);
}

TEST_F(DownloaderTest, PackageWithoutEntriesInstalls)
{
    // libzip writes no file for an archive without entries, so the bytes are put together by hand:
    // the 4-byte signature of the end record and 18 zero bytes, 22 in all, the smallest zip there
    // is.
    serve("1.2.1", std::string("PK\x05\x06", 4) + std::string(18, '\0')); // an archive of nothing
    Outcome out = run();
    EXPECT_EQ(out.success, 1) << out.message;
    EXPECT_EQ(out.searchPaths.size(), 1u);
}

TEST_F(DownloaderTest, EntriesThatLeaveTheFolderOrLinkRefuseTheWholePackage)
{
    // These are the places where the bad entries would land. Seen from the storage folder,
    // "../evil.txt" is writable/evil.txt.
    fs::path outside = root / "writable" / "evil.txt";
    fs::path absolute = root / "abs-evil.txt";
    // Each package has a sound entry first and the bad one second, so a missing good.txt shows
    // that the refusal covers the whole package. "sub/../../evil.txt" goes down one folder and up
    // two, which ends outside. The last entry stays inside but would replace the downloader's own
    // version record.
    const std::vector<std::vector<ZipEntry>> packages = {
        {{"good.txt", "g"}, {"../evil.txt", "x"}},
        {{"good.txt", "g"}, {absolute.string(), "x"}},
        {{"good.txt", "g"}, {"..\\evil.txt", "x"}},
        {{"good.txt", "g"}, {"sub/../../evil.txt", "x"}},
        {{"good.txt", "g"}, {"C:/evil.txt", "x"}},
        {{"good.txt", "g"}, {"link", "/etc/passwd", true}},
        {{"good.txt", "g"}, {".download/versions.json", "{}"}},
    };
    for (size_t i = 0; i < packages.size(); ++i) {
        SCOPED_TRACE("package " + std::to_string(i) + ": " + packages[i][1].name);
        serve("1.2.1", zipOf(packages[i]));
        Outcome out = run();
        EXPECT_EQ(out.errors, 1);
        EXPECT_EQ(out.code, Downloader::ErrorCode::Uncompress);
        EXPECT_FALSE(out.message.empty());
        EXPECT_FALSE(fs::exists(outside));
        EXPECT_FALSE(fs::exists(absolute));
        EXPECT_FALSE(fs::exists(storage / "good.txt")) << "nothing is moved into place";
        EXPECT_FALSE(fs::exists(storage / "link"));
        EXPECT_TRUE(out.searchPaths.empty());
        expectNoScratch();
    }
    // Nothing was recorded: a sound package with the same version installs.
    serve("1.2.1", zipOf({{"good.txt", "g"}}));
    EXPECT_EQ(run().success, 1);
}

// Sets the size fields of every header of the archive to `size`: an entry that lies about
// what it inflates to.
std::string withDeclaredSize(std::string zipBytes, uint32_t size)
{
    // Writes the size as four bytes, lowest first, the byte order of zip: 10 becomes 0a 00 00 00.
    auto put32 = [&](size_t at) {
        for (int i = 0; i < 4; ++i) zipBytes[at + i] = static_cast<char>((size >> (8 * i)) & 0xff);
    };
    // The uncompressed size is at offset 22 of a local header and at 24 of a central directory
    // header. The bound of 30 keeps the last byte written, at + 27, inside the string. The scan
    // goes byte by byte, so the packed data must not contain either signature.
    for (size_t at = 0; at + 30 <= zipBytes.size(); ++at) {
        if (zipBytes.compare(at, 4, "PK\x03\x04") == 0) put32(at + 22);
        if (zipBytes.compare(at, 4, "PK\x01\x02") == 0) put32(at + 24);
    }
    return zipBytes;
}

TEST_F(DownloaderTest, PackagesOverTheirCapsOrAimedAtProtectedFilesAreRefusedAndNothingIsInstalled)
{
    // The caps are 65536 bytes for the download, 10 entries, and 1048576 bytes unpacked.
    engine::PackageLimits limits;
    limits.package.maxBodyBytes = 64 << 10;
    limits.unpack.maxEntries = 10;
    limits.unpack.maxUnpackedBytes = 1 << 20;
    limits.unpack.guardedPaths = {"settings"};
    // Two MiB of zeros pack far below the download cap, so such a package arrives whole and is
    // refused only while it is unpacked.
    const std::string zeros(2 << 20, '\0'); // a few kilobytes once compressed
    std::vector<ZipEntry> many;
    for (int i = 0; i < 11; ++i) many.push_back({"f" + std::to_string(i) + ".txt", "x"});
    std::string noise;
    uint32_t x = 7;
    // A fixed generator gives bytes that hardly compress and are the same on each run. 102400 of
    // them stay above the 65536-byte download cap even when zipped.
    for (int i = 0; i < (100 << 10); ++i) noise += static_cast<char>((x = x * 1103515245 + 12345) >> 24);

    // The two files of 600 KiB are each under the unpack cap, but together make 1228800 bytes,
    // over 1048576. The lying entry holds 524288 bytes, within the cap, but declares 10. The cut
    // body is under the download cap and its reply is complete as far as the transport goes; it
    // has lost the directory at the archive's end, so the error is Uncompress and not Network.
    struct Case {
        const char* what;
        std::string package;
        Downloader::ErrorCode code;
    } cases[] = {
        {"inflates past the cap", zipOf({{"good.txt", "g"}, {"bomb.bin", zeros}}), Downloader::ErrorCode::Uncompress},
        {"entries together past the cap",
         zipOf({{"good.txt", "g"}, {"a.bin", zeros.substr(0, 600 << 10)}, {"b.bin", zeros.substr(0, 600 << 10)}}),
         Downloader::ErrorCode::Uncompress},
        {"an entry larger than it declares",
         withDeclaredSize(zipOf({{"good.txt", zeros.substr(0, 512 << 10)}}), 10), Downloader::ErrorCode::Uncompress},
        {"too many entries", zipOf(many), Downloader::ErrorCode::Uncompress},
        {"the settings file", zipOf({{"good.txt", "g"}, {"settings/build.json", "{}"}}),
         Downloader::ErrorCode::Uncompress},
        {"the settings file in other case", zipOf({{"good.txt", "g"}, {"./Settings//Build.JSON", "{}"}}),
         Downloader::ErrorCode::Uncompress},
        {"the settings folder itself", zipOf({{"good.txt", "g"}, {"settings/", ""}}),
         Downloader::ErrorCode::Uncompress},
        {"a body past the download cap", zipOf({{"good.txt", noise}}), Downloader::ErrorCode::Network},
        {"a cut body", zipOf({{"good.txt", noise.substr(0, 30000)}}).substr(0, 20000), Downloader::ErrorCode::Uncompress},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        serve("1.2.1", c.package, 3);
        Outcome out;
        auto d = downloader(out);
        // The limits have to be set before start, which is why this test does not use run.
        d->setLimits(limits);
        ASSERT_TRUE(d->start());
        ASSERT_TRUE(testsupport::pollUntil([&] { return out.total() > 0; }, 2000));
        EXPECT_EQ(out.errors, 1);
        EXPECT_EQ(out.code, c.code) << out.message;
        EXPECT_FALSE(out.message.empty());
        EXPECT_FALSE(fs::exists(storage / "good.txt")) << "nothing is moved into place";
        EXPECT_FALSE(fs::exists(storage / "settings"));
        EXPECT_FALSE(fs::exists(storage / "Settings"));
        // A record left after a refusal would make the next check answer that there is no new
        // version, though nothing was installed.
        EXPECT_FALSE(fs::exists(storage / ".download" / "versions.json")) << "nothing is counted installed";
        EXPECT_TRUE(out.searchPaths.empty());
        expectNoScratch();
    }
    // Within the caps the same downloader settings install.
    serve("1.2.1", zipOf({{"good.txt", "g"}, {"ui/settings/a.png", "p"}}));
    Outcome out;
    auto d = downloader(out);
    d->setLimits(limits);
    ASSERT_TRUE(d->start());
    ASSERT_TRUE(testsupport::pollUntil([&] { return out.total() > 0; }, 2000));
    EXPECT_EQ(out.success, 1) << out.message;
    // The guarded path counts from the storage folder's root, so a folder named settings further
    // down is allowed.
    EXPECT_EQ(readFile(storage / "ui" / "settings" / "a.png"), "p");
}

TEST(PackageUnpacker, ManySmallFilesAreSpreadOverSteps)
{
    fs::path dir = fs::temp_directory_path() / ("unpack-steps-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    std::vector<ZipEntry> files;
    for (int i = 0; i < 300; ++i) files.push_back({"d/f" + std::to_string(i), "x"});
    makeZip(dir / "p.zip", files);

    engine::detail::PackageUnpacker unpacker(dir / "p.zip", dir / "out", ".download");
    engine::detail::UnpackBudget budget;
    budget.files = 64;
    budget.time = std::chrono::hours(1); // only the file count ends a step here
    int steps = 0;
    while (unpacker.step(budget) == engine::detail::PackageUnpacker::Status::Running) ++steps;
    EXPECT_EQ(unpacker.status(), engine::detail::PackageUnpacker::Status::Done) << unpacker.error();
    // Four steps of 64 unpack 256 files and return Running. The fifth does the other 44 and
    // returns Done, which ends the loop uncounted.
    EXPECT_EQ(steps, 4); // 300 files, 64 a step
    EXPECT_EQ(readFile(dir / "out" / "d" / "f299"), "x");
    fs::remove_all(dir);
}

TEST_F(DownloaderTest, DamagedPackagesAreUncompressErrors)
{
    // Data that hardly compresses keeps a.txt near 20000 bytes in the archive, so the archive's
    // middle falls inside that entry.
    std::string noise;
    uint32_t x = 12345;
    for (int i = 0; i < 20000; ++i) noise += static_cast<char>((x = x * 1103515245 + 12345) >> 24);
    std::string sound = zipOf({{"a.txt", noise}, {"b.txt", "b"}});
    std::string flipped = sound;
    flipped[sound.size() / 2] ^= 0x55; // inside a.txt's data: found only when it is read
    // An empty body, plain text, an archive cut before its directory, and one whose structure is
    // whole but whose data is not.
    const std::string packages[] = {"", "not a zip at all", sound.substr(0, sound.size() / 2), flipped};
    for (const auto& package : packages) {
        serve("1.2.1", package);
        Outcome out = run();
        EXPECT_EQ(out.errors, 1);
        EXPECT_EQ(out.code, Downloader::ErrorCode::Uncompress) << out.message;
        EXPECT_FALSE(fs::exists(storage / "a.txt"));
        expectNoScratch();
    }
}

TEST_F(DownloaderTest, NetworkFailuresAreNetworkErrors)
{
    // Besides the two replies, a case says how many package requests it expects: when the version
    // request fails, the package must not be asked for at all.
    struct Case {
        FakeHttp::Reply version, package;
        size_t packageRequests;
    } cases[] = {
        {{404, "no"}, {200, "x"}, 0},
        {{0, ""}, {200, "x"}, 0},
        {{200, "1.2.1"}, {500, "oops"}, 1},
        {{200, "1.2.1"}, {0, ""}, 1},
    };
    for (const auto& c : cases) {
        http->clearRoutes();
        http->routeExact("GET", kVersion, c.version);
        http->routeExact("GET", kPackage, c.package);
        // The transport's request list runs on through the cases, so the count from before is
        // subtracted to get this case's own.
        size_t before = http->requestsTo(kPackage).size();
        Outcome out = run();
        EXPECT_EQ(out.errors, 1);
        EXPECT_EQ(out.code, Downloader::ErrorCode::Network);
        EXPECT_EQ(out.message.find("upd"), std::string::npos) << "no address in the message";
        EXPECT_EQ(http->requestsTo(kPackage).size() - before, c.packageRequests);
        expectNoScratch();
    }
}

TEST_F(DownloaderTest, StorageThatCannotBeCreatedIsACreateFileError)
{
    // A plain file at the storage path keeps the folder from being created there.
    std::ofstream(root / "writable" / "update") << "a file where the folder should be";
    serve("1.2.1", zipOf({{"a.txt", "a"}}));
    Outcome out = run();
    EXPECT_EQ(out.errors, 1);
    EXPECT_EQ(out.code, Downloader::ErrorCode::CreateFile);
}

TEST_F(DownloaderTest, CancelAndDroppingStopWithoutCallbacks)
{
    serve("1.2.1", zipOf({{"a.txt", "a"}}), 5);
    Outcome out;
    auto d = downloader(out);
    d->start();
    EXPECT_FALSE(d->start()) << "already running";
    engine::io::pollAll(); // version answered, package started
    engine::io::pollAll();
    d->cancel();
    // Work that survived the cancel would show up in these polls as a late callback.
    for (int i = 0; i < 10; ++i) engine::io::pollAll();
    EXPECT_EQ(out.total(), 0);
    EXPECT_EQ(http->pendingCount(), 0u);
    expectNoScratch();

    // Dropped mid-way: the same.
    d->start();
    engine::io::pollAll();
    d.reset();
    for (int i = 0; i < 10; ++i) engine::io::pollAll();
    EXPECT_EQ(out.total(), 0);
    EXPECT_EQ(http->pendingCount(), 0u);
}

TEST_F(DownloaderTest, CancelledWhileFilesArePutInPlaceLeavesTheWholePackageNotHalf)
{
    std::vector<ZipEntry> files;
    for (int i = 0; i < 600; ++i) files.push_back({"d/f" + std::to_string(i), std::to_string(i)});
    serve("1.2.1", zipOf(files));
    Outcome out;
    auto d = downloader(out);
    ASSERT_TRUE(d->start());
    // Counts the files already in their final place; the folder does not exist until the first of
    // them is moved.
    auto placed = [&] {
        std::error_code ec;
        if (!fs::exists(storage / "d", ec)) return 0;
        return static_cast<int>(std::distance(fs::directory_iterator(storage / "d"), fs::directory_iterator()));
    };
    // Stops at the first sign of files in place. An ending also stops the polling, so that an
    // install done within one poll fails the next check instead of running into the limit.
    ASSERT_TRUE(testsupport::pollUntil([&] { return placed() > 0 || out.total() > 0; }, 2000));
    ASSERT_EQ(out.total(), 0) << "the files go into place over several polls";
    EXPECT_LT(placed(), 600);
    // Once files have begun to move, cancel completes the move before it returns: all 600 are
    // there with no further poll. Stopping at once would leave a mix of old and new files.
    d->cancel();
    EXPECT_EQ(placed(), 600);
    EXPECT_EQ(readFile(storage / "d" / "f599"), "599");
    expectNoScratch();
    EXPECT_EQ(run().noNew, 1) << "recorded as installed";
    // Although the install was completed, the cancelled downloader made no report.
    EXPECT_EQ(out.total(), 0);
}

TEST_F(DownloaderTest, OwnerMayDropTheDownloaderFromItsCallbacks)
{
    serve("1.2.1", zipOf({{"a.txt", "a"}}), 3);
    RefPtr<Downloader> d = Downloader::create(kPackage, kVersion, storage.string());
    int progress = 0;
    d->setOnProgress([&](float) {
        // Counted before the reset, because dropping the last reference may destroy this callback
        // along with the downloader; nothing it captured may be used after that.
        ++progress;
        d.reset(); // the first report ends it
    });
    d->setOnSuccess([] { ADD_FAILURE() << "dropped before success"; });
    d->start();
    EXPECT_TRUE(testsupport::pollUntil([&] { return !d; }, 20));
    for (int i = 0; i < 10; ++i) engine::io::pollAll();
    EXPECT_EQ(progress, 1);

    bool done = false;
    d = Downloader::create(kPackage, kVersion, storage.string());
    d->setOnSuccess([&] {
        // Set before the reset for the same reason as in the progress callback above.
        done = true;
        d.reset();
    });
    d->start();
    EXPECT_TRUE(testsupport::pollUntil([&] { return done; }, 50));
    EXPECT_TRUE(fs::exists(storage / "a.txt"));
}

TEST(PackageEntryPath, StaysInsideTheTargetFolder)
{
    using engine::detail::safeEntryPath;
    // Pairs of an entry name and its cleaned form. Dots inside a longer name, as in "..a/b..", are
    // ordinary characters, and "./" gives an empty path, the target folder itself, which is not a
    // refusal.
    const std::pair<const char*, const char*> allowed[] = {
        {"a.txt", "a.txt"},      {"dir/", "dir"},        {"./a//b.txt", "a/b.txt"},
        {"a\\b.txt", "a/b.txt"}, {"..a/b..", "..a/b.."}, {"./", ""},
    };
    for (auto [in, out] : allowed) EXPECT_EQ(safeEntryPath(in), std::optional<std::string>(out)) << in;
    // "a/.." is refused although it would end inside the folder, and "c:a" although it has no
    // slash after the drive letter.
    const char* refused[] = {"../a",  "a/../../b", "a/..", "/etc/passwd", "\\a",
                             "..\\a", "C:\\a",     "c:a",  ".."};
    for (const char* in : refused) EXPECT_EQ(safeEntryPath(in), std::nullopt) << in;
}

} // namespace
