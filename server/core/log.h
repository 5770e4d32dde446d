#pragma once

#include <string_view>

namespace zorvane::core {

// Severity of a log line; a line is written when its level is at or above the configured one.
enum class LogLevel { debug, info, warning, error };

// Parses "debug", "info", "warning" or "error"; false for anything else.
bool parseLogLevel(std::string_view text, LogLevel& level);

void setLogLevel(LogLevel level);
bool logEnabled(LogLevel level);

// Writes one line to standard error: time, level, message. Callers never pass passwords,
// tokens or reset codes.
void log(LogLevel level, std::string_view message);

inline void logDebug(std::string_view message) { log(LogLevel::debug, message); }
inline void logInfo(std::string_view message) { log(LogLevel::info, message); }
inline void logWarning(std::string_view message) { log(LogLevel::warning, message); }
inline void logError(std::string_view message) { log(LogLevel::error, message); }

}  // namespace zorvane::core
