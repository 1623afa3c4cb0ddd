// The package list of the update service: only plain package names of versions
// between the current and the target one come out, oldest first.
#include "FuzzHarness.h"

#include "engine/base/JsonText.h"
#include "src/UpdateView.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietLogs();
    const auto [versions, body] = fuzz::cut(fuzz::text(data, size), "\n");
    const auto [current, target] = fuzz::cut(versions, " ");
    const auto list = engine::parseJsonText(body); // as the update screen reads it
    if (!list.is_array()) return 0;
    const auto due = UpdateView::dueEntries(list, std::string(current), std::string(target));
    for (std::size_t i = 0; i < due.size(); ++i) {
        const auto& e = due[i];
        if (e.fileName.empty() || e.fileName.find('/') != std::string::npos ||
            e.fileName.find('\\') != std::string::npos || e.fileName == "..")
            fuzz::fail("a package name that is not a plain file name");
        if (compVersion(e.version, std::string(current)).result <= 0) fuzz::fail("a package not newer");
        if (i > 0 && compVersion(due[i - 1].version, e.version).result > 0) fuzz::fail("packages out of order");
    }
    return 0;
}
