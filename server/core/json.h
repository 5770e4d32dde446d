#pragma once

#include <boost/json.hpp>
#include <string>
#include <string_view>

namespace zorvane::core {

namespace json = boost::json;

// Parses a request body that must be a JSON object; invalid-argument otherwise.
json::object parseObject(std::string_view text);

// Field readers for request bodies; each throws invalid-argument naming the field when it is
// missing or of another type.
const json::object& requireObject(const json::object& object, std::string_view field);
std::string requireString(const json::object& object, std::string_view field);

// The field's text, or an empty string when the field is absent or not a string.
std::string_view stringOr(const json::object& object, std::string_view field,
                          std::string_view fallback = {});

}  // namespace zorvane::core
