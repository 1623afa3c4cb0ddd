#include "engine/render/Font.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool isFontFile(const std::string& path)
{
    if (path.empty()) return false;
    const std::string ext = lower(fs::path(path).extension().string());
    if (ext != ".ttf" && ext != ".ttc" && ext != ".otf") return false;
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Asks fontconfig for its Chinese sans face. Runs the tool directly (no shell)
// with fixed arguments, so nothing from outside reaches the command line.
std::string askFontconfig()
{
    int out[2];
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char prog[] = "fc-match", fmt[] = "-f", pattern[] = "%{file}", query[] = "sans-serif:lang=zh-cn";
    char* argv[] = {prog, fmt, pattern, query, nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, prog, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string path;
    if (rc == 0) {
        char buf[512];
        ssize_t n;
        while ((n = ::read(out[0], buf, sizeof buf)) > 0)
            if (path.size() < 4096) path.append(buf, size_t(n));
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) path.clear();
    }
    ::close(out[0]);
    return isFontFile(path) ? path : std::string();
}

// Any font at all, so that text still draws (perhaps without the CJK glyphs).
std::string anyInstalledFont()
{
    std::vector<std::string> found;
    for (const char* dir : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (isFontFile(it->path().string())) found.push_back(it->path().string());
        }
    }
    std::sort(found.begin(), found.end()); // the same choice on every run
    return found.empty() ? std::string() : found.front();
}

FontFile findSystemFont()
{
    for (const std::string& p : FontRegistry::candidatePaths())
        if (isFontFile(p)) return {p, 0, false};
    if (std::string p = askFontconfig(); !p.empty()) return {p, 0, false};
    if (std::string p = anyInstalledFont(); !p.empty()) {
        logWarn("fonts: no CJK font installed; Chinese text may not show (using ", p, ")");
        return {p, 0, false};
    }
    logWarn("fonts: no font installed; text is measured by estimate and not drawn");
    return {};
}

bool asksForBold(const std::string& name)
{
    const std::string n = lower(fs::path(name).stem().string());
    // "msyh-bolt" is how the game spells its bold face.
    return n.find("bold") != std::string::npos || n.find("bolt") != std::string::npos;
}

} // namespace

FontRegistry& FontRegistry::getInstance()
{
    static FontRegistry registry;
    return registry;
}

const std::vector<std::string>& FontRegistry::candidatePaths()
{
    static const std::vector<std::string> paths = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    };
    return paths;
}

void FontRegistry::setResolver(Resolver resolver)
{
    resolver_ = std::move(resolver);
    found_.clear();
    ++generation_;
}

void FontRegistry::registerFont(const std::string& name, const FontFile& file)
{
    pinned_[name] = file;
    ++generation_;
}

FontFile FontRegistry::lookup(const std::string& name)
{
    if (auto it = pinned_.find(name); it != pinned_.end()) return it->second;
    if (auto it = found_.find(name); it != found_.end()) return it->second;
    FontFile file;
    std::string shipped = resolver_ && !name.empty() ? resolver_(name) : std::string();
    if (isFontFile(shipped)) {
        file.path = shipped;
    } else {
        file = systemFont();
        file.bold = asksForBold(name);
    }
    found_[name] = file;
    return file;
}

const FontFile& FontRegistry::systemFont()
{
    if (!system_) system_ = findSystemFont();
    return *system_;
}

void FontRegistry::reset()
{
    pinned_.clear();
    found_.clear();
    resolver_ = nullptr;
    system_.reset();
    ++generation_;
}

} // namespace engine
