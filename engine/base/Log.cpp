#include "engine/base/Log.h"

#include <cstdio>
#include <utility>

namespace engine::logging {
namespace {
Sink& sink()
{
    static Sink s;
    return s;
}
LogLevel& minLevel()
{
    static LogLevel l = LogLevel::Info;
    return l;
}
const char* tag(LogLevel l)
{
    switch (l) {
    case LogLevel::Debug: return "D";
    case LogLevel::Info: return "I";
    case LogLevel::Warn: return "W";
    case LogLevel::Error: return "E";
    }
    return "?";
}
} // namespace

Sink setSink(Sink s) { return std::exchange(sink(), std::move(s)); }
void setMinLevel(LogLevel level) { minLevel() = level; }

std::optional<LogLevel> levelFromName(std::string_view name)
{
    if (name == "debug") return LogLevel::Debug;
    if (name == "info") return LogLevel::Info;
    if (name == "warn") return LogLevel::Warn;
    if (name == "error") return LogLevel::Error;
    return std::nullopt;
}

void write(LogLevel level, const std::string& text)
{
    if (level < minLevel()) return;
    if (sink()) {
        sink()(level, text);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", tag(level), text.c_str());
}

} // namespace engine::logging
