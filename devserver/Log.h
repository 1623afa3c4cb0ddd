#pragma once
// The backend's own log: one line per event, to a replaceable sink (standard
// error by default). Lines never carry keys, passwords, signatures, tokens or
// addresses with their queries.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace devserver {

enum class LogLevel { Info, Warn, Error };

using LogSink = std::function<void(LogLevel, std::string_view line)>;

// Replaces the sink; an empty one restores standard error. Not for use while
// the backend runs.
void setLogSink(LogSink sink);
void writeLog(LogLevel level, std::string_view line);

template <typename... Parts> void logLine(LogLevel level, const Parts&... parts)
{
    std::ostringstream out;
    (out << ... << parts);
    writeLog(level, out.str());
}

template <typename... Parts> void logInfo(const Parts&... parts)
{
    logLine(LogLevel::Info, parts...);
}

template <typename... Parts> void logWarn(const Parts&... parts)
{
    logLine(LogLevel::Warn, parts...);
}

template <typename... Parts> void logError(const Parts&... parts)
{
    logLine(LogLevel::Error, parts...);
}

} // namespace devserver
