// The reward types of rewarded videos, by the numbers the ad SDK reports back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace airtime {

enum class AndroidToolEnum : std::int32_t { None = 0, VideoClick = 1, whosyourdaddy = 2, KillAll = 3, TP = 4,
                                            NBWeapon = 5, Respawn = 6 };

inline constexpr std::array<std::string_view, 7> kAndroidToolEnumNames = {
    "None", "VideoClick", "whosyourdaddy", "KillAll", "TP", "NBWeapon", "Respawn"};

// The type's name, or its number for a value without one.
inline std::string nameOf(AndroidToolEnum type) {
  auto n = static_cast<std::int32_t>(type);
  if (n >= 0 && n < static_cast<std::int32_t>(kAndroidToolEnumNames.size()))
    return std::string(kAndroidToolEnumNames[static_cast<std::size_t>(n)]);
  return std::to_string(n);
}

}  // namespace airtime
