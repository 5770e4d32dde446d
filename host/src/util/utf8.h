// UTF-8 repair for texts that come from outside (request paths, command-line arguments).
#pragma once

#include <string>
#include <string_view>

namespace zorvane::util {

// `bytes` with every invalid UTF-8 sequence replaced by U+FFFD, one replacement per maximal
// invalid subpart (as the Unicode standard recommends).
std::string ToValidUtf8(std::string_view bytes);

}  // namespace zorvane::util
