/*
 * Writes timestamped log lines to standard error when a line's level passes a process-wide
 * threshold. That threshold is held in an atomic, so setLogLevel and log can be called from any
 * thread.
 */
#include "core/log.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "core/time.h"

namespace zorvane::core {
namespace {

// Lines below info are dropped until setLogLevel is called.
std::atomic<LogLevel> threshold{LogLevel::info};

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::debug: return "DEBUG";
    case LogLevel::info: return "INFO";
    case LogLevel::warning: return "WARNING";
    case LogLevel::error: return "ERROR";
  }
  // Reached only for a value outside the four enumerators.
  return "?";
}

}  // namespace

// On false, level is left unchanged.
bool parseLogLevel(std::string_view text, LogLevel& level) {
  if (text == "debug") level = LogLevel::debug;
  else if (text == "info") level = LogLevel::info;
  else if (text == "warning") level = LogLevel::warning;
  else if (text == "error") level = LogLevel::error;
  else return false;
  return true;
}

void setLogLevel(LogLevel level) { threshold = level; }

// Relies on the enumerator order debug < info < warning < error. Relaxed loading is enough,
// because only the level value is read.
bool logEnabled(LogLevel level) { return level >= threshold.load(std::memory_order_relaxed); }

void log(LogLevel level, std::string_view message) {
  if (!logEnabled(level)) return;
  std::string line = formatMicros(nowMicros());
  line += ' ';
  line += levelName(level);
  line += ' ';
  line += message;
  line += '\n';
  // One fwrite per line keeps lines from different threads whole.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace zorvane::core
