// The geo-IP service's reply: {"code": "...", "data": {"country", "province", "city", "ip", "server_time"}},
// every field a text. Members beyond these are ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace airtime {

struct GeoIpLocation {
  std::string country;
  std::string province;
  std::string city;
  std::string ip;
  std::string server_time;
};

struct JsonData {
  std::string code;
  GeoIpLocation data;
};

// The reply's fields, or nullopt with `error` saying what is not of that shape (not JSON, no `data` object,
// a field missing or not a text).
std::optional<JsonData> readGeoIpReply(std::string_view body, std::string& error);

}  // namespace airtime
