// The second interstitial network behind the mediation interface: ads by placement name.
#pragma once

#include <string>

#include "ads/global_interstitial_interface.h"

namespace airtime {

class OstrelAdsSdk;
class World;

class OstrelAdsInterstitialImpl final : public GlobalInterstitialInterface {
 public:
  // The iOS identifier is of no use on this platform and is dropped.
  OstrelAdsInterstitialImpl(World& world, std::string androidId, const std::string& iosId);

  std::string androidID;

  // Initialises the network with the game's identifier; a debug build logs more and runs in test mode.
  void Start() override;
  void Stop() override {}
  void Cache(const std::string&) override {}
  void Display(const std::string& placement) override;
  bool IsCached(const std::string& placement) override;
  // The manager's ostrelAdsOrder.
  int GetOrder() override;
  std::string_view TypeName() const override { return "OstrelAdsInterstitialImpl"; }

 private:
  OstrelAdsSdk& sdk();

  World& world_;
};

}  // namespace airtime
