// Directive lines: "{soc: 2}", "{eoc}", "{c: Repeat twice}", "{chorus}".

#include <array>
#include <utility>

#include "sheet/parse_steps.h"

namespace zorvane::sheet {
namespace {

// Short names and the names they stand for (whole name, case-sensitive).
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kAliases{{
    {"soc", "start_of_chorus"},
    {"eoc", "end_of_chorus"},
    {"sov", "start_of_verse"},
    {"eov", "end_of_verse"},
    {"sob", "start_of_bridge"},
    {"eob", "end_of_bridge"},
    {"c", "comment"},
    {"ci", "comment"},
    {"cb", "comment"},
    {"comment_italic", "comment"},
    {"comment_box", "comment"},
}};

std::string_view resolveAlias(std::string_view name) {
  for (const auto& [alias, full] : kAliases) {
    if (name == alias) return full;
  }
  return name;
}

void eraseFirst(std::string& text, std::string_view part) {
  if (const std::size_t at = text.find(part); at != std::string::npos) text.erase(at, part.size());
}

Directive makeDirective(std::string_view writtenName, std::optional<std::string_view> value) {
  const std::string_view name = resolveAlias(writtenName);
  Directive directive;
  directive.isStart = name.find("start_") != std::string_view::npos;
  directive.isEnd = name.find("end_") != std::string_view::npos;
  directive.directive = name;
  // Neither part can be there (even once the first is cut out) without "start_" or "end_".
  if (directive.isStart) eraseFirst(directive.directive, "start_of_");
  if (directive.isStart || directive.isEnd) eraseFirst(directive.directive, "end_of_");
  directive.value = value;
  return directive;
}

}  // namespace

std::optional<Directive> parseDirective(std::string_view line) {
  constexpr auto npos = std::string_view::npos;
  const std::size_t firstOpen = line.find('{');
  if (firstOpen == npos) return std::nullopt;
  const std::size_t lastClose = line.rfind('}');
  if (lastClose == npos || lastClose < firstOpen) return std::nullopt;

  // "{name: value}": the name runs to the first ":" or "}" after the brace. Every "{" inside
  // that run ends its name at the same place, so a failed brace sends the search past it.
  for (std::size_t open = firstOpen; open != npos && open < lastClose;) {
    const std::size_t nameEnd = line.find_first_of(":}", open + 1);
    if (nameEnd == npos) break;
    const std::size_t valueStart = nameEnd + 2;
    if (line[nameEnd] == ':' && valueStart <= lastClose && line[nameEnd + 1] == ' ') {
      return makeDirective(line.substr(open + 1, nameEnd - open - 1),
                           line.substr(valueStart, lastClose - valueStart));
    }
    open = line.find('{', nameEnd + 1);
  }
  return makeDirective(line.substr(firstOpen + 1, lastClose - firstOpen - 1), std::nullopt);
}

}  // namespace zorvane::sheet
