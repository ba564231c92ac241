/*
 * Answers interstitial requests with log lines, records and cards on the ad screen. Showing asks
 * for readiness again at that moment, so an earlier cache request or readiness check promises
 * nothing. When no ad is ready, the request ends in the log, with no card and no record.
 */
#include "engine/sdk/desktop_interstitial_networks.h"

#include "engine/sdk/desktop_ad_screen.h"
#include "engine/sdk/desktop_ad_sdk.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace airtime {
namespace {

AdCard interstitialCard(std::string network, const std::string& where) {
  return {network + " interstitial", "at \"" + log::printable(where) + "\"", kInterstitialClosableAfter, "Close",
          0.0, nullptr, {}, nullptr};
}

}  // namespace

void DesktopMirrabel::cacheInterstitial(const std::string& location) {
  cached_.push_back(location);
  log::info("Mirrabel (desktop): caching an interstitial for \"" + log::printable(location) + "\"");
  // Only failure has an event here; a caller learns of success by asking hasInterstitial. The
  // location stays in cached() either way.
  if (!hasInterstitial(location)) failed_.raise(location);
}

// The location is not looked at, and a value other than 1, such as 0 or 2, means not ready.
bool DesktopMirrabel::hasInterstitial(const std::string&) const { return settings_.getInt("ads.mirrabel.ready") == 1; }

void DesktopMirrabel::showInterstitial(const std::string& location) {
  if (!hasInterstitial(location)) {
    log::info("Mirrabel (desktop): no interstitial ready for \"" + log::printable(location) + "\"");
    return;
  }
  shown_.push_back(location);
  screen_.show(interstitialCard("Mirrabel", location));
  // Comes last, so a listener already finds the location in shown().
  displayed_.raise(location);
}

void DesktopOstrelAds::setDebugLogging(bool on) {
  log::info(std::string("OstrelAds (desktop): debug logging ") + (on ? "on" : "off"));
}

void DesktopOstrelAds::initialize(const std::string& gameId, bool testMode) {
  log::info("OstrelAds (desktop): initialised for game \"" + log::printable(gameId) + "\"" +
            (testMode ? " in test mode" : ""));
}

bool DesktopOstrelAds::isReady(const std::string&) const { return settings_.getInt("ads.ostrelAds.ready") == 1; }

void DesktopOstrelAds::show(const std::string& placement) {
  if (!isReady(placement)) {
    log::info("OstrelAds (desktop): no ad ready for \"" + log::printable(placement) + "\"");
    return;
  }
  shown_.push_back(placement);
  screen_.show(interstitialCard("OstrelAds", placement));
}

}  // namespace airtime
