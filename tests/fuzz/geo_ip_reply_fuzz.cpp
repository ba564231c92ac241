// Fuzz target: any reply body must be read into the reply's fields or refused with a reason, never crash, and
// what of it goes to the log must be a single line without control characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ads/ad_manager1.h"
#include "ads/android_tool.h"
#include "ads/geo_ip_reply.h"
#include "ads/shield_rules.h"
#include "platform/log.h"

namespace {

void checkPrintable(std::string_view text) {
  for (unsigned char c : airtime::log::printable(text))
    if (c < 0x20 || c == 0x7f) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace airtime;
  static const std::vector<std::string> bridgeCities = AndroidTool().PinBiAddress;
  static const std::vector<std::string> probeCities = AdManager1().PinBiAddress;
  std::string_view body(reinterpret_cast<const char*>(data), size);
  checkPrintable(body);
  std::string error;
  std::optional<JsonData> reply = readGeoIpReply(body, error);
  if (!reply) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  checkPrintable(reply->data.city);
  // Off only for a city outside both the list and the blocked province.
  bool shield = shieldAfterLookup(true, reply->data, bridgeCities);
  bool listed = reply->data.province == kBlockedProvince;
  for (const std::string& city : bridgeCities) listed = listed || reply->data.city == city;
  if (shield != listed) __builtin_trap();
  shieldAfterLookup(true, reply->data, probeCities);
  return 0;
}
