/*
 * Builds the request from the settings, suspends until it completes, and writes the result through
 * the caller's shield reference. One failure string carries both an unusable address and a failed
 * request, so the two end in the same branch.
 */
#include "ads/shield_lookup.h"

#include <memory>
#include <optional>

#include "ads/geo_ip_reply.h"
#include "ads/shield_rules.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "platform/world.h"

namespace airtime {
namespace {

std::optional<HttpGet> geoIpRequest(const Settings& settings, std::string& failure) {
  std::string base = settings.getString(kGeoIpServiceSetting);
  if (base.empty()) {
    failure = "no geo-IP service is set (text setting " + std::string(kGeoIpServiceSetting) + ")";
    return std::nullopt;
  }
  if (!base.starts_with("https://")) {
    failure = "the geo-IP service is not an https: address: \"" + log::printable(base) + "\"";
    return std::nullopt;
  }
  // One trailing slash is dropped so that appending the path does not give two in a row.
  if (base.ends_with('/')) base.pop_back();
  return HttpGet{base + "/getIp", kGeoIpTimeoutSeconds, kGeoIpMaxReplyBytes,
                 settings.getString(kGeoIpCaFileSetting)};
}

}  // namespace

Routine lookUpShield(World& world, bool& shield, ShieldLookup how) {
  std::string failure;
  std::shared_ptr<const HttpRequest> request;
  if (std::optional<HttpGet> get = geoIpRequest(world.settings(), failure)) {
    request = world.http().get(std::move(*get));
    co_await waitFor(request);
    if (request->httpError() || request->networkError()) failure = request->error();
  }
  // request stays null only when geoIpRequest gave nothing, and that has filled failure, so the
  // else branch can dereference it without a check.
  if (!failure.empty()) {
    if (how.logsFailedRequest) log::warning("下载失败" + log::printable(failure));
    shield = true;
  } else {
    log::info("下载成功！！" + log::printable(request->text()));
    std::string error;
    std::optional<JsonData> reply = readGeoIpReply(request->text(), error);
    if (!reply) {
      // Leaving here also skips the closing line that logs the shield's state.
      log::error(std::string(how.unreadableReplyLine) + error);
      co_return;
    }
    log::info("当前城市" + log::printable(reply->data.city));
    shield = shieldAfterLookup(shield, reply->data, *how.blockedCities);
  }
  log::info(std::string("当前是否白包") + (shield ? "True" : "False"));
}

}  // namespace airtime
