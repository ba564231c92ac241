/*
 * Parses the geo-IP service's reply and checks it strictly before handing it on. Fields are read
 * in a fixed order and the first failure ends the reading, so the error names one problem and no
 * half-filled reply gets out. On success the error text is left as it was.
 */
#include "ads/geo_ip_reply.h"

#include <nlohmann/json.hpp>

namespace airtime {
namespace {

// The prefix in `where` only serves the message: a numeric code gives "code is number, not a
// text", and a missing city gives "no data.city".
bool readText(const nlohmann::json& object, const char* key, std::string_view where, std::string& out,
              std::string& error) {
  auto it = object.find(key);
  if (it == object.end()) {
    error = "no " + std::string(where) + key;
    return false;
  }
  if (!it->is_string()) {
    error = std::string(where) + key + " is " + it->type_name() + ", not a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

std::optional<JsonData> readGeoIpReply(std::string_view body, std::string& error) {
  // With exceptions switched off, malformed input comes back as a discarded value, which has to be
  // tested before anything else.
  nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  if (doc.is_discarded()) {
    error = "the reply is not JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error = std::string("the reply is ") + doc.type_name() + ", not an object";
    return std::nullopt;
  }
  JsonData reply;
  if (!readText(doc, "code", "", reply.code, error)) return std::nullopt;
  auto data = doc.find("data");
  if (data == doc.end() || !data->is_object()) {
    error = data == doc.end() ? "the reply has no data" : std::string("data is ") + data->type_name() + ", not an object";
    return std::nullopt;
  }
  GeoIpLocation& where = reply.data;
  if (!readText(*data, "country", "data.", where.country, error) ||
      !readText(*data, "province", "data.", where.province, error) ||
      !readText(*data, "city", "data.", where.city, error) || !readText(*data, "ip", "data.", where.ip, error) ||
      !readText(*data, "server_time", "data.", where.server_time, error))
    return std::nullopt;
  return reply;
}

}  // namespace airtime
