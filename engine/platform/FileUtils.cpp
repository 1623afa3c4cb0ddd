#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {
namespace {

std::unique_ptr<FileUtils>& instanceSlot()
{
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

std::string withSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isAbsolute(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

// A ".." component could lead out of the folder the name is meant for.
bool leavesRoot(const std::string& name)
{
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (end - start == 2 && name.compare(start, 2, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

bool isRegularFile(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool isDirectory(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string defaultWritablePath()
{
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Relative values are not valid for these variables and are ignored.
    if (xdg && isAbsolute(xdg)) {
        base = xdg;
    } else if (home && isAbsolute(home)) {
        base = std::string(home) + "/.local/share";
    } else {
        std::error_code ec;
        base = fs::current_path(ec).string();
    }
    return withSlash(base) + FileUtils::kAppFolder + "/";
}

// Writes to a temporary file and renames it over the target, so that readers and a
// crash see either the old or the new content.
bool writeWhole(const fs::path& target, const std::string& text)
{
    fs::path tmp = target;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = text.data();
    size_t left = text.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    std::error_code ec;
    if (ok) fs::rename(tmp, target, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace

FileUtils& FileUtils::getInstance()
{
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new FileUtils());
    return *slot;
}

void FileUtils::destroyInstance()
{
    instanceSlot().reset();
}

FileUtils::FileUtils() : writablePath_(defaultWritablePath())
{
    placeUpdateFolderFirst();
}

void FileUtils::setResourceRoot(const std::string& dir)
{
    root_ = withSlash(dir);
    found_.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front)
{
    std::string entry = withSlash(path);
    found_.clear();
    std::erase(searchPaths_, entry);
    if (front)
        searchPaths_.insert(searchPaths_.begin(), entry);
    else
        searchPaths_.push_back(entry);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    searchPaths_.clear();
    updateSearchPath_.clear();
    found_.clear();
    for (const auto& p : paths) addSearchPath(p);
}

std::string FileUtils::searchDir(const std::string& searchPath) const
{
    return isAbsolute(searchPath) ? searchPath : root_ + searchPath;
}

std::optional<std::string> FileUtils::resolve(const std::string& name) const
{
    if (auto it = found_.find(name); it != found_.end()) return it->second;
    std::optional<std::string> path = lookUp(name);
    if (found_.size() >= kMostRemembered) found_.clear();
    found_.emplace(name, path);
    return path;
}

std::optional<std::string> FileUtils::lookUp(const std::string& name) const
{
    if (name.empty() || name.find('\0') != std::string::npos) return std::nullopt;
    if (isAbsolute(name)) {
        if (isRegularFile(name)) return name;
        return std::nullopt;
    }
    if (leavesRoot(name)) {
        logWarn("refused resource name with '..': ", name);
        return std::nullopt;
    }
    for (const auto& sp : searchPaths_) {
        std::string candidate = searchDir(sp) + name;
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = root_ + name;
    if (isRegularFile(candidate)) return candidate;
    return std::nullopt;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (auto found = resolve(name)) return *found;
    if (popupNotify_) logWarn("file not found: ", name);
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const
{
    return resolve(name).has_value();
}

void FileUtils::purgeCachedEntries()
{
    found_.clear();
}

std::string FileUtils::getStringFromFile(const std::string& name) const
{
    std::string path = fullPathForFilename(name);
    if (path.empty()) return "";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string& FileUtils::getWritablePath()
{
    std::error_code ec;
    fs::create_directories(writablePath_, ec);
    if (ec) logError("cannot create the writable folder ", writablePath_, ": ", ec.message());
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& dir)
{
    if (dir.empty()) {
        writablePath_ = defaultWritablePath();
    } else {
        std::error_code ec;
        fs::path abs = fs::absolute(dir, ec);
        writablePath_ = withSlash(ec ? dir : abs.lexically_normal().string());
    }
    placeUpdateFolderFirst();
}

void FileUtils::placeUpdateFolderFirst()
{
    found_.clear();
    if (!updateSearchPath_.empty()) std::erase(searchPaths_, updateSearchPath_);
    updateSearchPath_.clear();
    std::string update = writablePath_ + kUpdateFolder;
    if (isDirectory(update)) {
        addSearchPath(update, true);
        updateSearchPath_ = update;
    }
}

std::optional<std::string> FileUtils::writableTarget(const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
    if (isAbsolute(path)) return path;
    if (leavesRoot(path)) {
        logWarn("refused writable path with '..': ", path);
        return std::nullopt;
    }
    return getWritablePath() + path;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path)
{
    auto target = writableTarget(path);
    if (!target) return false;
    fs::path p(*target);
    std::error_code ec;
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    found_.clear();
    if (ec || !writeWhole(p, text)) {
        logError("cannot write file ", *target);
        return false;
    }
    return true;
}

bool FileUtils::createDirectory(const std::string& path)
{
    auto target = writableTarget(path);
    if (!target) return false;
    std::error_code ec;
    fs::create_directories(*target, ec);
    return isDirectory(*target);
}

bool FileUtils::isDirectoryExist(const std::string& path)
{
    auto target = writableTarget(path);
    return target && isDirectory(*target);
}

bool FileUtils::removeFile(const std::string& path)
{
    auto target = writableTarget(path);
    if (!target) return false;
    std::error_code ec;
    auto st = fs::symlink_status(*target, ec);
    if (ec || fs::is_directory(st) || !fs::exists(st)) return false;
    found_.clear();
    return fs::remove(*target, ec) && !ec;
}

} // namespace engine
