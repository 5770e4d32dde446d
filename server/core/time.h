#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvane::core {

// A point in time as microseconds since the Unix epoch (UTC).
using Micros = std::int64_t;

Micros nowMicros();

// "2026-12-15T04:30:48.123456Z": RFC 3339 in UTC with exactly six fractional digits, so that
// texts of different times compare in time order.
std::string formatMicros(Micros time);

// Parses the form written by formatMicros; nullopt for anything else.
std::optional<Micros> parseMicros(std::string_view text);

// "2025-10-30T16:42:52.068Z": the millisecond form the interface writes into documents.
std::string formatMillis(Micros time);

}  // namespace zorvane::core
