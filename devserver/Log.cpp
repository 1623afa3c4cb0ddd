#include "devserver/Log.h"

#include <cstdio>
#include <mutex>

namespace devserver {

namespace {

std::mutex& sinkMutex()
{
    static std::mutex m;
    return m;
}

LogSink& currentSink()
{
    static LogSink sink;
    return sink;
}

const char* levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warn:
        return "warn";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

} // namespace

void setLogSink(LogSink sink)
{
    std::lock_guard lock(sinkMutex());
    currentSink() = std::move(sink);
}

void writeLog(LogLevel level, std::string_view line)
{
    // Lines come from the HTTP pool, the socket thread and embedding callers at once.
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(level, line);
        return;
    }
    std::fprintf(stderr, "[devserver %s] %.*s\n", levelName(level), static_cast<int>(line.size()),
                 line.data());
}

} // namespace devserver
