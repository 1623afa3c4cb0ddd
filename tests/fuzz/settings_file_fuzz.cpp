// The build settings file: any file is read whole or refused with nothing changed.
#include "FuzzHarness.h"

#include "src/config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietLogs();
    config::setSettingsFile(fuzz::writeScratch("settings/build.json", fuzz::text(data, size)).string());
    const std::string keyBefore = g_serverConfigDESKey;
    if (!config::loadClientSettings() && g_serverConfigDESKey != keyBefore)
        fuzz::fail("refused settings changed the key");
    if (!g_serverConfigDESKey.empty() && g_serverConfigDESKey.size() != 8) fuzz::fail("a key of the wrong size");
    (void)config::loadAppSettings();
    return 0;
}
