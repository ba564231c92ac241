/*
 * Holds no state: both results depend only on the arguments and the blocked province constant.
 */
#include "ads/shield_rules.h"

#include <charconv>

namespace airtime {

bool shieldAfterLookup(bool shield, const GeoIpLocation& where, const std::vector<std::string>& blockedCities) {
  for (const std::string& city : blockedCities) {
    if (where.province == kBlockedProvince) break;
    if (where.city == city) {
      shield = true;
      break;
    }
    // For a list of A then B, an answer of B turns the shield off at A and on again at B.
    shield = false;
  }
  return shield;
}

std::optional<std::int32_t> parseRewardReport(std::string_view text) {
  // from_chars takes a minus but no plus.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12x" yields 12 but stops short of the end, so it is refused.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace airtime
