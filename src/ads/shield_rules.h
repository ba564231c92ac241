// The shield's rules: where ads are suppressed, and how a reward report names its type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/geo_ip_reply.h"

namespace airtime {

// The province in which ads stay suppressed whatever the city.
inline constexpr std::string_view kBlockedProvince = "广东省";

// The shield after a lookup that answered `where`, starting from `shield`: the blocked cities are walked in
// order; the blocked province stops the walk with the shield as it was, a blocked city turns it on and stops,
// any other city turns it off and goes on. So the shield ends off only for a city outside the list in a
// province other than the blocked one (and stays as it was for an empty list).
bool shieldAfterLookup(bool shield, const GeoIpLocation& where, const std::vector<std::string>& blockedCities);

// The reward type number of an ad SDK report: a decimal 32-bit integer, optionally signed, with nothing
// around it; nullopt for anything else.
std::optional<std::int32_t> parseRewardReport(std::string_view text);

}  // namespace airtime
