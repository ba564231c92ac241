// Settings that outlive the game session, stored under text keys (any UTF-8).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace airtime {

// A stored value keeps its type: reading it as another type gives the caller's fallback.
using SettingValue = std::variant<std::int32_t, float, std::string>;

class Settings {
 public:
  virtual ~Settings() = default;

  bool has(std::string_view key) const { return find(key) != nullptr; }

  int getInt(std::string_view key, int fallback = 0) const {
    const auto* value = std::get_if<std::int32_t>(find(key));
    return value != nullptr ? *value : fallback;
  }
  float getFloat(std::string_view key, float fallback = 0) const {
    const auto* value = std::get_if<float>(find(key));
    return value != nullptr ? *value : fallback;
  }
  std::string getString(std::string_view key, std::string fallback = {}) const {
    const auto* value = std::get_if<std::string>(find(key));
    return value != nullptr ? *value : fallback;
  }

  void setInt(std::string_view key, int value) { set(key, std::int32_t{value}); }
  void setFloat(std::string_view key, float value) { set(key, value); }
  void setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

  virtual void remove(std::string_view key) = 0;

  // Makes the current values permanent. False on failure, which has already been logged.
  virtual bool save() = 0;

 protected:
  // nullptr when the key is not stored.
  virtual const SettingValue* find(std::string_view key) const = 0;
  virtual void set(std::string_view key, SettingValue value) = 0;
};

}  // namespace airtime
