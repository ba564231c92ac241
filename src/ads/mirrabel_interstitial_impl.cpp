/*
 * Adapts the first network's SDK to the mediation interface. The SDK object is fetched from the
 * world for each call, and names pass through locationOf, so caching, showing and the readiness
 * check agree on the location.
 */
#include "ads/mirrabel_interstitial_impl.h"

#include "ads/global_interstitial_manager.h"
#include "platform/interstitial_networks.h"
#include "platform/world.h"

namespace airtime {

MirrabelSdk& MirrabelInterstitialImpl::sdk() { return world_.interstitialNetworks().mirrabel(); }

std::string MirrabelInterstitialImpl::locationOf(const std::string& name) {
  return name.empty() ? sdk().defaultLocation() : name;
}

void MirrabelInterstitialImpl::Start() {
  // The ids are kept for Stop. A second Start without a Stop would overwrite them and leave the
  // first handlers subscribed for good.
  displayed_ = sdk().didDisplayInterstitial().add([](const std::string&) {});
  failed_ = sdk().didFailToLoadInterstitial().add([](const std::string&) {});
}

void MirrabelInterstitialImpl::Stop() {
  sdk().didDisplayInterstitial().remove(displayed_);
  sdk().didFailToLoadInterstitial().remove(failed_);
}

void MirrabelInterstitialImpl::Cache(const std::string& location) { sdk().cacheInterstitial(locationOf(location)); }

void MirrabelInterstitialImpl::Display(const std::string& location) { sdk().showInterstitial(locationOf(location)); }

bool MirrabelInterstitialImpl::IsCached(const std::string& location) {
  return sdk().hasInterstitial(locationOf(location));
}

int MirrabelInterstitialImpl::GetOrder() {
  GlobalInterstitialManager* manager = GlobalInterstitialManager::Instance(world_);
  // Read afresh on each call, so a changed order counts at the next sort; without a manager it is
  // 1.
  return manager ? manager->mirrabelOrder : GlobalInterstitialManager::kDefaultMirrabelOrder;
}

}  // namespace airtime
