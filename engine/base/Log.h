#pragma once
// Plain console logging with a sink that tests and the debug window can hook.
// Never pass keys, passwords, signatures, tokens or URLs with queries here.
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

namespace logging {
using Sink = std::function<void(LogLevel, const std::string&)>;
// Replaces the sink; returns the previous one. A null sink restores stderr.
Sink setSink(Sink sink);
void write(LogLevel level, const std::string& text);
void setMinLevel(LogLevel level);
// "debug", "info", "warn" or "error"; none for any other name.
std::optional<LogLevel> levelFromName(std::string_view name);
} // namespace logging

namespace detail {
template <class... A>
std::string concat(const A&... a)
{
    std::ostringstream os;
    (os << ... << a);
    return os.str();
}
} // namespace detail

template <class... A> void logDebug(const A&... a) { logging::write(LogLevel::Debug, detail::concat(a...)); }
template <class... A> void logInfo(const A&... a) { logging::write(LogLevel::Info, detail::concat(a...)); }
template <class... A> void logWarn(const A&... a) { logging::write(LogLevel::Warn, detail::concat(a...)); }
template <class... A> void logError(const A&... a) { logging::write(LogLevel::Error, detail::concat(a...)); }

} // namespace engine
