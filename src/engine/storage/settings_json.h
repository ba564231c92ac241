// The settings file's text. A readable, typed JSON object, for example
//   {"format": 1, "values": {"VersionNum": {"text": "1.0.3"}, "YinSi": {"int": 1}, "volume": {"float": 0.8}}}
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/storage.h"

namespace airtime {

using SettingsMap = std::map<std::string, SettingValue, std::less<>>;

std::string settingsToJson(const SettingsMap& values);

// Throws std::exception saying what is wrong when text is not a settings file of a known format.
SettingsMap settingsFromJson(std::string_view text);

// Why this key and value could not be written to the file, or empty when they can.
std::string unwritableReason(std::string_view key, const SettingValue& value);

}  // namespace airtime
