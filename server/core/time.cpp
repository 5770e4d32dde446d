/*
 * Converts between microseconds since the epoch and fixed-width UTC text. split breaks a time into
 * calendar and clock fields for the two formatters. parseMicros accepts only the 27-character
 * microsecond form and turns it back into a count.
 */
#include "core/time.h"

#include <chrono>
#include <cstdio>

namespace zorvane::core {
namespace {

using namespace std::chrono;

struct Parts {
  int year;
  unsigned month, day, hour, minute, second;
  std::int64_t micros;
};

// Flooring to days keeps the time of day non-negative for instants before 1970, so the clock
// fields never go negative.
Parts split(Micros time) {
  const sys_time<microseconds> point{microseconds{time}};
  const auto day = floor<days>(point);
  const year_month_day date{day};
  const hh_mm_ss<microseconds> clock{point - day};
  return {int(date.year()), unsigned(date.month()), unsigned(date.day()),
          unsigned(clock.hours().count()), unsigned(clock.minutes().count()),
          unsigned(clock.seconds().count()), clock.subseconds().count()};
}

}  // namespace

Micros nowMicros() {
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::string formatMicros(Micros time) {
  const Parts p = split(time);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02u:%02u:%02u.%06lldZ", p.year, p.month, p.day,
                p.hour, p.minute, p.second, static_cast<long long>(p.micros));
  return text;
}

std::string formatMillis(Micros time) {
  const Parts p = split(time);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02u:%02u:%02u.%03lldZ", p.year, p.month, p.day,
                p.hour, p.minute, p.second, static_cast<long long>(p.micros / 1000));
  return text;
}

std::optional<Micros> parseMicros(std::string_view text) {
  // Fixed positions for the separators, e.g. "2026-12-15T04:30:48.123456Z"; any other length or
  // zone form is refused.
  if (text.size() != 27 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != '.' || text[26] != 'Z') {
    return std::nullopt;
  }
  auto number = [&](std::size_t at, std::size_t length) -> std::optional<int64_t> {
    int64_t value = 0;
    for (std::size_t i = at; i < at + length; ++i) {
      // Only digits are accepted, so signs and spaces fail.
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const auto year = number(0, 4), month = number(5, 2), day = number(8, 2), hour = number(11, 2),
             minute = number(14, 2), second = number(17, 2), micros = number(20, 6);
  if (!year || !month || !day || !hour || !minute || !second || !micros) return std::nullopt;
  const year_month_day date{std::chrono::year(int(*year)), std::chrono::month(unsigned(*month)),
                            std::chrono::day(unsigned(*day))};
  // date.ok() rejects dates such as February 30, and second 60 is refused, so leap seconds do not
  // parse.
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  const auto point = sys_days{date} + hours{*hour} + minutes{*minute} + seconds{*second} +
                     microseconds{*micros};
  return duration_cast<microseconds>(point.time_since_epoch()).count();
}

}  // namespace zorvane::core
