/*
 * Keeps one process-wide list of ad providers and passes cache and show requests to it. Cache,
 * IsCached and Show all call Enable first, so the list is built on demand, also after a Disable.
 * IsCached and Show sort again before use, because the orders can change while the game runs.
 */
#include "ads/global_interstitial_manager.h"

#include <algorithm>

#include "ads/mirrabel_interstitial_impl.h"
#include "ads/ostrel_ads_interstitial_impl.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/world.h"

namespace airtime {

std::vector<std::unique_ptr<GlobalInterstitialInterface>> GlobalInterstitialManager::adProviders;
bool GlobalInterstitialManager::providersEnabled = false;

GlobalInterstitialManager* GlobalInterstitialManager::GetOrCreate(World& world) {
  if (GlobalInterstitialManager* manager = Instance(world)) return manager;
  const Node* prototype = world.loadResource("GlobalInterstitialManager");
  if (prototype == nullptr) return nullptr;
  Node& copy = world.instantiate(*prototype);
  auto* manager = copy.getComponentInChildren<GlobalInterstitialManager>();
  if (manager == nullptr) log::error("the template GlobalInterstitialManager has no GlobalInterstitialManager");
  SetInstance(world, manager);
  return manager;
}

void GlobalInterstitialManager::visitFields(FieldVisitor& f) {
  field(f, "ostrelAdsAndroidID", ostrelAdsAndroidID);
  field(f, "ostrelAdsiOSID", ostrelAdsiOSID);
  field(f, "mirrabelOrder", mirrabelOrder);
  field(f, "ostrelAdsOrder", ostrelAdsOrder);
}

void GlobalInterstitialManager::onCreate() { world().keepAcrossLoads(node()); }

// The empty location stands for the network's default, so a first ad is requested before anyone
// calls Show.
void GlobalInterstitialManager::onStart() { Cache({}); }

void GlobalInterstitialManager::Enable() {
  if (providersEnabled) return;
  providersEnabled = true;
  // An order is compared with 0 only while the list is built. Raising one from 0 to 1 later adds
  // no provider until Disable and another Enable.
  if (mirrabelOrder > 0) adProviders.push_back(std::make_unique<MirrabelInterstitialImpl>(world()));
  if (ostrelAdsOrder > 0)
    adProviders.push_back(std::make_unique<OstrelAdsInterstitialImpl>(world(), ostrelAdsAndroidID, ostrelAdsiOSID));
  for (auto& provider : adProviders) provider->Start();
  SortProviders();
}

void GlobalInterstitialManager::SortProviders() {
  // Stable, so a tie keeps the present sequence. From orders 1 and 2, raising the first to 2
  // changes nothing and raising it to 3 swaps them; if the second then also reaches 3, it stays in
  // front.
  std::stable_sort(adProviders.begin(), adProviders.end(),
                   [](const auto& a, const auto& b) { return a->GetOrder() < b->GetOrder(); });
}

void GlobalInterstitialManager::Disable() {
  providersEnabled = false;
  // Providers are stopped before they are destroyed, so that they can take their handlers off the
  // network's events.
  for (auto& provider : adProviders) provider->Stop();
  adProviders.clear();
}

void GlobalInterstitialManager::Cache(const std::string& location) {
  Enable();
  for (auto& provider : adProviders) provider->Cache(location);
}

bool GlobalInterstitialManager::IsCached(const std::string& location) {
  Enable();
  SortProviders();
  return std::any_of(adProviders.begin(), adProviders.end(),
                     [&location](const auto& provider) { return provider->IsCached(location); });
}

void GlobalInterstitialManager::Show(const std::string& location) {
  Enable();
  SortProviders();
  bool shown = false;
  for (auto& provider : adProviders) {
    if (provider->IsCached(location)) {
      log::info("displaying ad with " + std::string(provider->TypeName()));
      provider->Display(location);
      shown = true;
      break;
    }
    log::info("not yet cached ad " + std::string(provider->TypeName()));
  }
  if (!shown && !adProviders.empty()) {
    // After the sort the front provider has the lowest order.
    log::info("displaying last resort ad with " + std::string(adProviders.front()->TypeName()));
    adProviders.front()->Display(location);
  }
  world().startRoutine(*this, ReCache(location));
}

// Takes the location by value, because the routine outlives the caller's string across the wait.
Routine GlobalInterstitialManager::ReCache(std::string location) {
  co_await waitForSeconds(1.0);
  // Cache would call Enable and rebuild the list, undoing a Disable made during the wait.
  if (providersEnabled) Cache(location);
}

}  // namespace airtime
