#pragma once
// Names the cause of a failure for the log, so that a developer reading it knows
// what failed without a debugger: the HTTP status or the transport's text, the
// path and the system's reason.
#include <string>

namespace engine {
class HttpRequest;
}

// "HTTP 500", or the transport's text for an exchange that got no answer.
std::string failureCause(const engine::HttpRequest& request);

// Why a folder cannot take files ("cannot write in <path>: <reason>"); "" when it can.
// Creates the folder when it is missing, as the downloader would.
std::string writeFault(const std::string& folder);
