/*
 * Turns a finished exchange or a folder check into a short cause for the log; the folder check
 * proves itself by really writing a file.
 */
#include "src/Faults.h"

#include "engine/network/HttpRequest.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

std::string failureCause(const engine::HttpRequest& r)
{
    if (r.getReadyState() != engine::HttpRequest::kDone) return "not done";
    if (r.getStatus() != 0) return "HTTP " + std::to_string(r.getStatus());
    return r.getError().empty() ? "no answer" : r.getError();
}

std::string writeFault(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot create " + folder + ": " + ec.message();
    fs::path probe = fs::path(folder) / ".write-probe";
    std::FILE* f = std::fopen(probe.c_str(), "wb");
    if (!f) return "cannot write in " + folder + ": " + std::strerror(errno);
    // fputs may only fill the buffer; fflush makes a full disk show here.
    bool written = std::fputs("probe", f) >= 0 && std::fflush(f) == 0;
    // Kept now, because fclose and remove may overwrite errno.
    int err = errno;
    std::fclose(f);
    fs::remove(probe, ec);
    if (!written) return "cannot write in " + folder + ": " + std::strerror(err);
    return {};
}
