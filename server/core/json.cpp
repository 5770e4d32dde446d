/*
 * Reads request bodies. Parse errors and wrong field types become invalid-argument ApiErrors that
 * name the field, and stringOr falls back quietly instead of throwing.
 */
#include "core/json.h"

#include "core/api_error.h"

namespace zorvane::core {

json::object parseObject(std::string_view text) {
  boost::system::error_code error;
  json::value value = json::parse(text, error);
  if (error) throw ApiError::invalidArgument("The body is not valid JSON.");
  if (!value.is_object()) throw ApiError::invalidArgument("The body must be a JSON object.");
  // Moves the object out of the parsed value instead of copying it.
  return std::move(value.as_object());
}

const json::object& requireObject(const json::object& object, std::string_view field) {
  const json::value* value = object.if_contains(field);
  if (!value || !value->is_object()) {
    throw ApiError::invalidArgument("The field \"" + std::string(field) + "\" must be an object.");
  }
  // Returns a reference into the caller's object, valid only while that object lives.
  return value->get_object();
}

std::string requireString(const json::object& object, std::string_view field) {
  const json::value* value = object.if_contains(field);
  if (!value || !value->is_string()) {
    throw ApiError::invalidArgument("The field \"" + std::string(field) + "\" must be a string.");
  }
  return std::string(value->get_string());
}

std::string_view stringOr(const json::object& object, std::string_view field,
                          std::string_view fallback) {
  const json::value* value = object.if_contains(field);
  // The view points into the object, so it must not outlive it; the default fallback is an empty
  // view.
  return value && value->is_string() ? std::string_view(value->get_string()) : fallback;
}

}  // namespace zorvane::core
