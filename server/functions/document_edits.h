#pragma once

#include <boost/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::functions {

// Small readers and editors of document fields, shared by the functions.

// The texts of an array field (other elements and other types are skipped).
std::vector<std::string> textList(const boost::json::object& data, std::string_view field);

boost::json::array toJsonArray(const std::vector<std::string>& texts);

// Removes `value` from the text list `field`; true when it was there.
bool removeFromList(boost::json::object& data, std::string_view field, std::string_view value);

bool listContains(const boost::json::object& data, std::string_view field, std::string_view value);

}  // namespace zorvane::functions
