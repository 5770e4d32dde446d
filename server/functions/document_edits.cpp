/*
 * Reads and edits string arrays inside a JSON document object. textList collects the string
 * elements of a field, and listContains searches that copy. toJsonArray rebuilds an array from
 * texts. removeFromList erases matching strings in place. A missing field, or one that is not an
 * array, reads as empty and is never created or written.
 */
#include "functions/document_edits.h"

#include <algorithm>

namespace zorvane::functions {

namespace json = boost::json;

std::vector<std::string> textList(const json::object& data, std::string_view field) {
  std::vector<std::string> texts;
  const auto* list = data.if_contains(field);
  if (!list || !list->is_array()) return texts;
  for (const auto& entry : list->get_array()) {
    if (entry.is_string()) texts.emplace_back(entry.get_string());
  }
  return texts;
}

json::array toJsonArray(const std::vector<std::string>& texts) {
  json::array array;
  for (const auto& text : texts) array.emplace_back(text);
  return array;
}

bool removeFromList(json::object& data, std::string_view field, std::string_view value) {
  auto* list = data.if_contains(field);
  if (!list || !list->is_array()) return false;
  auto& array = list->get_array();
  const auto before = array.size();
  // Every matching element is erased, not only the first, so duplicates all go in one call; the
  // size comparison then tells whether anything was removed.
  array.erase(std::remove_if(array.begin(), array.end(),
                             [&](const json::value& entry) {
                               return entry.is_string() && entry.get_string() == value;
                             }),
              array.end());
  return array.size() != before;
}

bool listContains(const json::object& data, std::string_view field, std::string_view value) {
  const auto texts = textList(data, field);
  return std::find(texts.begin(), texts.end(), value) != texts.end();
}

}  // namespace zorvane::functions
