/*
 * Gives the fuzz targets files on disk, silent logs and simple cuts of their input. The file
 * helpers work below one folder per process, which scratchDir() makes on first use. Harness errors
 * and the targets' broken checks both end in fail(), which aborts.
 */
#include "FuzzHarness.h"

#include "devserver/Log.h"
#include "engine/base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace fuzz {

namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path path;
    Scratch()
    {
        std::error_code ec;
        path = fs::temp_directory_path(ec) / ("fuzz-" + std::to_string(getpid()));
        // An aborted run skips the destructor, so a folder with the same process id may still be
        // there.
        fs::remove_all(path, ec);
        fs::create_directories(path, ec);
        if (ec) fail("cannot make the scratch folder");
    }
    ~Scratch()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

} // namespace

void quietLogs()
{
    // The static's initialiser runs once, so later calls cost next to nothing.
    static const bool once = [] {
        engine::logging::setSink([](engine::LogLevel, const std::string&) {});
        devserver::setLogSink([](devserver::LogLevel, std::string_view) {});
        return true;
    }();
    (void)once;
}

const fs::path& scratchDir()
{
    static Scratch scratch;
    return scratch.path;
}

fs::path writeScratch(const std::string& name, std::string_view bytes)
{
    const fs::path file = scratchDir() / name;
    // Not checked here: if the folder is missing, the stream fails to open and the test below
    // stops the run.
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("cannot write a scratch file");
    return file;
}

fs::path freshScratchFolder(const std::string& name)
{
    const fs::path folder = scratchDir() / name;
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    if (ec) fail("cannot make a scratch folder");
    return folder;
}

Split split(const std::uint8_t* data, std::size_t size)
{
    // An empty input has no first byte to read; it counts as pick 0 with an empty rest.
    if (size == 0) return {};
    return {data[0], text(data + 1, size - 1)};
}

std::pair<std::string_view, std::string_view> cut(std::string_view body, std::string_view separator)
{
    const auto at = body.find(separator);
    // Without a separator the whole body is the head and the tail is empty.
    if (at == std::string_view::npos) return {body, {}};
    return {body.substr(0, at), body.substr(at + separator.size())};
}

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

} // namespace fuzz
