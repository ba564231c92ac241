#include "engine/scene/json_read.h"

#include <algorithm>

namespace airtime {

using nlohmann::json;

std::string describeJson(const json& value) {
  std::string text = value.dump();
  return text.size() > 40 ? text.substr(0, 37) + "..." : text;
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
      throw JsonFieldError(path + "/" + key, "unknown key in " + std::string(what));
  }
}

std::string textAt(const json& value, const std::string& path) {
  if (!value.is_string()) throw JsonFieldError(path, "expected a text, got " + describeJson(value));
  return value.get<std::string>();
}

}  // namespace airtime
