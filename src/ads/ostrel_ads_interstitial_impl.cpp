/*
 * Adapts the second network's SDK to the mediation interface. Start must come first, as it gives
 * the SDK the identifier; after that Display and IsCached pass the placement name on unchanged,
 * even when it is empty.
 */
#include "ads/ostrel_ads_interstitial_impl.h"

#include "ads/global_interstitial_manager.h"
#include "platform/interstitial_networks.h"
#include "platform/world.h"

namespace airtime {
namespace {

#ifdef NDEBUG
// Follows NDEBUG, so a build without that macro initialises the network in test mode.
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

}  // namespace

OstrelAdsInterstitialImpl::OstrelAdsInterstitialImpl(World& world, std::string androidId, const std::string&)
    : androidID(std::move(androidId)), world_(world) {}

OstrelAdsSdk& OstrelAdsInterstitialImpl::sdk() { return world_.interstitialNetworks().ostrelAds(); }

void OstrelAdsInterstitialImpl::Start() {
  if (kDebugBuild) sdk().setDebugLogging(true);
  sdk().initialize(androidID, kDebugBuild);
}

void OstrelAdsInterstitialImpl::Display(const std::string& placement) { sdk().show(placement); }

bool OstrelAdsInterstitialImpl::IsCached(const std::string& placement) { return sdk().isReady(placement); }

int OstrelAdsInterstitialImpl::GetOrder() {
  GlobalInterstitialManager* manager = GlobalInterstitialManager::Instance(world_);
  // Without a manager the order falls back to 2.
  return manager ? manager->ostrelAdsOrder : GlobalInterstitialManager::kDefaultOstrelAdsOrder;
}

}  // namespace airtime
