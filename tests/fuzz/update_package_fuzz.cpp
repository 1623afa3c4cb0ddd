// The update package unpacker on any archive bytes: a clean refusal or a tree
// written inside the target folder, never a crash or a write outside it.
#include "FuzzHarness.h"

#include "engine/network/detail/PackageUnpacker.h"

#include <filesystem>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietLogs();
    const fs::path archive = fuzz::writeScratch("package.zip", fuzz::text(data, size));
    const fs::path target = fuzz::freshScratchFolder("out/tree");
    {
        // Small caps and a bounded number of slices keep a bomb from filling the disk here.
        engine::detail::UnpackLimits limits;
        limits.maxEntries = 1000;
        limits.maxUnpackedBytes = 4 << 20;
        limits.guardedPaths = {"settings"};
        engine::detail::PackageUnpacker unpacker(archive, target, "version.txt", limits);
        engine::detail::UnpackBudget budget;
        budget.bytes = 64 * 1024;
        for (int slice = 0; slice < 64 && unpacker.step(budget) == engine::detail::PackageUnpacker::Status::Running;
             ++slice) {
        }
    }
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(fuzz::scratchDir() / "out", ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const auto rel = it->path().lexically_relative(target);
        if (rel.empty() || *rel.begin() == "..") fuzz::fail("an entry was written outside the target");
        if (rel == "version.txt") fuzz::fail("an entry took the reserved name");
        if (engine::detail::isGuardedPath(rel.generic_string(), "settings")) fuzz::fail("an entry wrote a guarded path");
    }
    return 0;
}
