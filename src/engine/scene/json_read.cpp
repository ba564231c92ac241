/*
 * Shared checks for reading JSON: the type is tested before a value is converted, and a mismatch
 * throws a JsonFieldError with the path and a description of what was found. member() differs in
 * that it reports an absent key as null, leaving the caller to decide.
 */
#include "engine/scene/json_read.h"

#include <algorithm>
#include <sstream>

namespace airtime {

using nlohmann::json;

std::string jsonPath(const std::string& path, std::string_view key) {
  std::string escaped;
  for (char c : key) {
    // Escaping one character at a time keeps the '~' of an escape from being escaped again:
    // "a/b~c" becomes "a~1b~0c".
    if (c == '~') escaped += "~0";
    else if (c == '/') escaped += "~1";
    else escaped += c;
  }
  return path + "/" + escaped;
}

const json* member(const json& object, std::string_view key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

void checkKeys(const json& object, const std::string& path, std::span<const std::string_view> allowed,
               std::string_view what) {
  if (!object.is_object()) throw JsonFieldError(path, "expected " + std::string(what) + ", got " + describeJson(object));
  for (const auto& [key, value] : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
      throw JsonFieldError(jsonPath(path, key), "unknown key in " + std::string(what));
  }
}

std::string textAt(const json& value, const std::string& path) {
  if (!value.is_string()) throw JsonFieldError(path, "expected a text, got " + describeJson(value));
  return value.get<std::string>();
}

float numberAt(const json& value, const std::string& path, NumberRange range) {
  if (!value.is_number()) throw JsonFieldError(path, "expected a number, got " + describeJson(value));
  // Tested as a double before narrowing, so a number too large for a float is judged by its real
  // size.
  double number = value.get<double>();
  if (!range.holds(number)) throw JsonFieldError(path, "expected a number " + rangeText(range) + ", got " + describeJson(value));
  return static_cast<float>(number);
}

std::string rangeText(NumberRange range) {
  std::ostringstream text;
  if (range.minExcluded) {
    text << "above " << range.min;
    // The default limit goes unsaid: an excluded minimum of 0 reads "above 0", and with a maximum
    // of 5 "above 0 and at most 5".
    if (range.max != kMaxFieldMagnitude) text << " and at most " << range.max;
  } else {
    text << "from " << range.min << " to " << range.max;
  }
  return text.str();
}

}  // namespace airtime
