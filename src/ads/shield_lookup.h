// The geo-IP lookup that decides a shield: an HTTPS GET of "/getIp" on the service whose base address is the
// text setting ads.geoIpService (e.g. "https://127.0.0.1:8443"), given 2 s in all, the server's certificate
// checked against the system's authorities and those of the PEM file named by the text setting
// ads.geoIpCaFile, if any. With no service set, or one that is not an https: address, the lookup fails at once.
// A failed request turns the shield on; a reply not of the expected shape leaves it as it was (on, until a
// lookup has turned it off) with a log line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/routine.h"

namespace airtime {

class World;

inline constexpr std::string_view kGeoIpServiceSetting = "ads.geoIpService";
inline constexpr std::string_view kGeoIpCaFileSetting = "ads.geoIpCaFile";
inline constexpr double kGeoIpTimeoutSeconds = 2.0;
// A reply is a few hundred bytes; anything much longer is not one.
inline constexpr std::size_t kGeoIpMaxReplyBytes = 16 * 1024;

struct ShieldLookup {
  const std::vector<std::string>* blockedCities;
  // The bridge logs a failed request ("下载失败" and the reason); the second probe does not.
  bool logsFailedRequest;
  // Logged before the reason when the reply is not of the expected shape.
  std::string_view unreadableReplyLine;
};

// Runs on the component that owns `shield` (a routine ends with its host, so the reference stays good).
Routine lookUpShield(World& world, bool& shield, ShieldLookup how);

}  // namespace airtime
