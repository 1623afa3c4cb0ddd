// Unpacking an update package of many small files: the longest single step is what one
// frame stalls for. Budgeted as the downloader runs it, and in one step as a whole.
#include <benchmark/benchmark.h>

#include "engine/network/detail/PackageUnpacker.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <zip.h>

namespace fs = std::filesystem;
using engine::detail::PackageUnpacker;
using engine::detail::UnpackBudget;

namespace {

// Removed with the program.
struct BenchFolder {
    fs::path dir = fs::temp_directory_path() / ("package-bench-" + std::to_string(::getpid()));
    ~BenchFolder()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Both statics are set on the first call, so the archive is written once and shared by both
// benchmarks. The folder comes before the file because the lambda that writes the archive needs
// its path.
const fs::path& packageOfSmallFiles()
{
    static BenchFolder folder;
    static const fs::path file = [] {
        const fs::path& dir = folder.dir;
        fs::create_directories(dir);
        fs::path zipFile = dir / "small.zip";
        int err = 0;
        zip_t* z = zip_open(zipFile.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        // The zip source refers to this buffer without copying it, and the data is read only in
        // zip_close, so it must live until then. All entries share the same 200 bytes.
        static const std::string content(200, 'x');
        for (int i = 0; i < 20000; ++i) {
            // Spreads the files over 100 folders of 200 each: file 12345 becomes ui/45/f12345.txt.
            std::string name = "ui/" + std::to_string(i % 100) + "/f" + std::to_string(i) + ".txt";
            zip_file_add(z, name.c_str(), zip_source_buffer(z, content.data(), content.size(), 0), 0);
        }
        zip_close(z);
        return zipFile;
    }();
    return file;
}

void unpack(benchmark::State& state, const UnpackBudget& budget)
{
    const fs::path& zipFile = packageOfSmallFiles();
    fs::path out = zipFile.parent_path() / "out";
    double longest = 0;
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass unpacks into an empty folder, and clearing it stays out of the measured time.
        fs::remove_all(out);
        fs::create_directories(out);
        state.ResumeTiming();
        PackageUnpacker unpacker(zipFile, out, ".download");
        // Any status but Running ends the loop.
        for (;;) {
            auto begin = std::chrono::steady_clock::now();
            auto status = unpacker.step(budget);
            // Keeps the worst step over all passes, whereas the step count below is averaged per
            // pass.
            longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - begin).count());
            ++steps;
            if (status != PackageUnpacker::Status::Running) break;
        }
    }
    state.counters["longest_step_ms"] = longest;
    state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
    fs::remove_all(out);
}

void BM_Unpack20000SmallFiles_FrameBudget(benchmark::State& state)
{
    // Only the time limit is replaced; the limits on files and bytes keep their defaults.
    UnpackBudget budget;
    budget.time = std::chrono::milliseconds(4); // as the downloader runs it
    unpack(state, budget);
}

void BM_Unpack20000SmallFiles_OneStep(benchmark::State& state)
{
    // All three limits are raised, since any one of them could end a step early. With none
    // reached, the longest step is the whole unpacking.
    UnpackBudget whole;
    whole.files = SIZE_MAX;
    whole.bytes = SIZE_MAX;
    whole.time = std::chrono::hours(1);
    unpack(state, whole);
}

} // namespace

BENCHMARK(BM_Unpack20000SmallFiles_FrameBudget)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Unpack20000SmallFiles_OneStep)->Unit(benchmark::kMillisecond)->Iterations(2);
