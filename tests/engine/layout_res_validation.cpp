// Every layout the game ships must follow the format, so that a broken layout fails
// here rather than on a player's screen.
#include "engine/layout/LayoutDocument.h"
#include "engine/layout/LayoutLoader.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(ResLayouts, EveryLayoutFollowsTheFormat)
{
    const fs::path res = TEST_RES_DIR;
    const fs::path layouts = res / "layouts";
    if (!fs::is_directory(layouts)) return; // nothing shipped yet

    // Nested layouts are looked up in res/ by the loader's own name rule.
    auto exists = [&](const std::string& name) {
        std::string file = engine::LayoutLoader::fileNameFor(name);
        return !file.empty() && fs::is_regular_file(res / file);
    };
    int files = 0;
    for (auto& entry : fs::recursive_directory_iterator(layouts)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        ++files;
        for (auto& p : engine::validateLayoutFile(entry.path().string(), exists))
            ADD_FAILURE() << fs::relative(entry.path(), res).string() << ": " << p.text();
    }
    RecordProperty("layouts", files);
}

} // namespace
