// The SDKs of the two interstitial ad networks that the game's mediation layer wraps. On a phone they are the
// networks' own libraries; on desktop, stand-ins whose readiness is a setting.
#pragma once

#include <string>

#include "platform/event.h"

namespace airtime {

// The first network: interstitials cached and shown by location.
class MirrabelSdk {
 public:
  virtual ~MirrabelSdk() = default;
  virtual std::string defaultLocation() const = 0;
  // Raised with the location when an interstitial was shown, and when one failed to load.
  virtual Event<const std::string&>& didDisplayInterstitial() = 0;
  virtual Event<const std::string&>& didFailToLoadInterstitial() = 0;
  virtual void cacheInterstitial(const std::string& location) = 0;
  virtual bool hasInterstitial(const std::string& location) const = 0;
  virtual void showInterstitial(const std::string& location) = 0;
};

// The second network: ads shown by placement name once the SDK is initialised with the game's identifier.
class OstrelAdsSdk {
 public:
  virtual ~OstrelAdsSdk() = default;
  virtual void setDebugLogging(bool on) = 0;
  virtual void initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool isReady(const std::string& placement) const = 0;
  virtual void show(const std::string& placement) = 0;
};

class InterstitialNetworks {
 public:
  virtual ~InterstitialNetworks() = default;
  // Each network's SDK instance, created on first use.
  virtual MirrabelSdk& mirrabel() = 0;
  virtual OstrelAdsSdk& ostrelAds() = 0;
};

}  // namespace airtime
