/*
 * Turns the settings map into JSON text and back, and tells beforehand whether a value can be
 * written. Each value is wrapped in an object whose single member names its type, which keeps the
 * int 1 and the float 1 apart. Reading checks the outer object first and then each entry, and
 * throws at the first fault, so the caller gets the whole map or nothing. settingsToJson makes no
 * checks of its own: values must have passed unwritableReason before they enter the map.
 */
#include "engine/storage/settings_json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/log/printable.h"
#include "engine/storage/json_text.h"

namespace airtime {
namespace {

using nlohmann::json;

// Reading refuses any other number, so raising this also turns away the files already written
// unless settingsFromJson accepts both.
constexpr int kFormat = 1;

// The shortest decimal that reads back as the same float, so files say 0.1 rather than 0.10000000149011612.
double readableDouble(float value) {
  char digits[32];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  double readable = 0;
  // For 0.1f the digits are "0.1"; they read as the double 0.1, which casts back to the same float
  // and is kept.
  std::from_chars(digits, end, readable);
  // Rounding decimal -> double -> float misses for one magnitude (about 7.038531e-26); keep the exact value there.
  return static_cast<float>(readable) == value ? readable : static_cast<double>(value);
}

json typed(const SettingValue& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) return json::object({{"int", *number}});
  if (const auto* number = std::get_if<float>(&value)) return json::object({{"float", readableDouble(*number)}});
  return json::object({{"text", std::get<std::string>(value)}});
}

// The unsigned case must come first, because is_number_integer() is true for unsigned numbers too:
// 18446744073709551615 read as int64 would turn into -1 and pass. 2147483647 is accepted,
// 2147483648 is not, and neither is 1.0, which the library holds as a float.
std::optional<std::int32_t> asInt32(const json& value) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(kMax)) return static_cast<std::int32_t>(number);
  } else if (value.is_number_integer()) {
    auto number = value.get<std::int64_t>();
    if (number >= kMin && number <= kMax) return static_cast<std::int32_t>(number);
  }
  return std::nullopt;
}

// Whole numbers are accepted too, so {"float": 1} gives 1.0f. 1e39 fits a double but becomes
// infinity as a float, and is refused.
std::optional<float> asFloat(const json& value) {
  if (!value.is_number()) return std::nullopt;
  // Converting first: the digits written for the largest float read back as a double just above it.
  auto number = static_cast<float>(value.get<double>());
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

SettingValue untyped(const std::string& key, const json& entry) {
  std::string name = "'" + printable(key, 80) + "'";
  // The size is checked before begin() is used, as an empty object has no first member.
  if (!entry.is_object() || entry.size() != 1) throw std::runtime_error(name + " is not one {type: value} pair");
  const std::string& type = entry.begin().key();
  const json& value = entry.begin().value();
  if (type == "int") {
    if (auto number = asInt32(value)) return *number;
  } else if (type == "float") {
    if (auto number = asFloat(value)) return *number;
  } else if (type == "text") {
    if (value.is_string()) return value.get<std::string>();
  } else {
    throw std::runtime_error(name + " has unknown type '" + printable(type, 80) + "'");
  }
  // Reached when the type is known but the value does not fit it: {"int": 1.5} gives "holds 1.5,
  // not a valid int", and {"int": "x"} gives "holds a string, not a valid int".
  std::string held = value.is_number() ? describeJson(value) : std::string("a ") + value.type_name();
  throw std::runtime_error(name + " holds " + held + ", not a valid " + type);
}

}  // namespace

std::string settingsToJson(const SettingsMap& values) {
  json entries = json::object();
  for (const auto& [key, value] : values) entries[key] = typed(value);
  return json::object({{"format", kFormat}, {"values", entries}}).dump(2) + "\n";
}

SettingsMap settingsFromJson(std::string_view text) {
  json root;
  try {
    root = parseJsonText(text, JsonComments::Refused);
  } catch (const JsonTextError& error) {
    // Said in bytes, not lines: the damage need not be text.
    std::string at = " (at byte " + std::to_string(error.byte()) + ")";
    // Each case throws, so root holds a parsed value below. TooDeep carries no position (its byte
    // is 0) and so keeps its own message.
    switch (error.fault()) {
      case JsonTextError::Fault::Syntax: throw std::runtime_error("not valid JSON" + at);
      case JsonTextError::Fault::NumberOutOfRange: throw std::runtime_error("a number out of range" + at);
      case JsonTextError::Fault::TooDeep: throw std::runtime_error(error.what());
    }
  }
  if (!root.is_object()) throw std::runtime_error("not a JSON object");
  auto format = root.find("format");
  if (format == root.end()) throw std::runtime_error("no \"format\"");
  if (*format != kFormat) throw std::runtime_error("unknown format " + describeJson(*format));
  auto entries = root.find("values");
  if (entries == root.end() || !entries->is_object()) throw std::runtime_error("no \"values\" object");

  SettingsMap values;
  // A key written twice in the file arrives here once, with its last value, because the parser
  // overwrites the earlier one.
  for (const auto& [key, entry] : entries->items()) values.emplace(key, untyped(key, entry));
  return values;
}

std::string unwritableReason(std::string_view key, const SettingValue& value) {
  // nlohmann-json refuses to write invalid UTF-8; refusing it here keeps one bad text from failing every later save.
  auto isUtf8 = [](std::string_view text) {
    try {
      (void)json(text).dump();
      return true;
    } catch (const json::type_error&) {
      return false;
    }
  };
  if (!isUtf8(key)) return "key is not valid UTF-8";  // so not quoted either
  // The key is known to be valid UTF-8 from here on, so the messages may quote it.
  if (const auto* text = std::get_if<std::string>(&value); text != nullptr && !isUtf8(*text)) {
    return "text for '" + std::string(key) + "' is not valid UTF-8";
  }
  if (const auto* number = std::get_if<float>(&value); number != nullptr && !std::isfinite(*number)) {
    return "float for '" + std::string(key) + "' is not finite";  // JSON has no NaN or infinity
  }
  return {};
}

}  // namespace airtime
