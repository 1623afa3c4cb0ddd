// The data tables: any item and colour files load their good records, and every
// lookup answers or misses cleanly. The item file comes first, then "\n--\n".
#include "FuzzHarness.h"

#include "core/game/LocalDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietLogs();
    const auto [items, colors] = fuzz::cut(fuzz::text(data, size), "\n--\n");
    fuzz::freshScratchFolder("tables");
    fuzz::writeScratch(std::string("tables/") + tolv::LocalDataManager::kItemTableFile, items);
    fuzz::writeScratch(std::string("tables/") + tolv::LocalDataManager::kColorTableFile, colors);
    auto* tables = tolv::LocalDataManager::getInstance();
    (void)tables->loadTables((fuzz::scratchDir() / "tables").string());
    for (int id : {-1, 0, 1, 2, 100, 1001}) {
        if (const auto* item = tables->lookupItemInfo(id); item && item->getItemID() != id)
            fuzz::fail("an item under another id");
        if (const auto* color = tables->lookupColorInfo(id); color && color->getColorID() != id)
            fuzz::fail("a colour under another id");
    }
    return 0;
}
