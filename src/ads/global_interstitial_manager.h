// Interstitial mediation: the providers of the networks whose order is above 0, tried by order (lower first);
// the first with an ad ready shows it, and with none ready the first provider is asked to show anyway. Every
// Show re-caches its location a second later. The provider list is the process's, built by the first Enable
// and kept through scene loads until Disable; the manager object is kept through scene loads too.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/global_interstitial_interface.h"
#include "ads/singleton.h"
#include "platform/routine.h"

namespace airtime {

class GlobalInterstitialManager final : public Singleton<GlobalInterstitialManager> {
 public:
  static constexpr int kDefaultMirrabelOrder = 1;
  static constexpr int kDefaultOstrelAdsOrder = 2;

  std::string ostrelAdsAndroidID;
  // The second network's iOS identifier: handed to its provider, which has no use for it on Android.
  std::string ostrelAdsiOSID;
  int mirrabelOrder = kDefaultMirrabelOrder;
  int ostrelAdsOrder = kDefaultOstrelAdsOrder;

  static std::vector<std::unique_ptr<GlobalInterstitialInterface>> adProviders;
  static bool providersEnabled;

  // The manager; with none, one made from the resource template "GlobalInterstitialManager" (null when that
  // cannot be loaded).
  static GlobalInterstitialManager* GetOrCreate(World& world);

  void visitFields(FieldVisitor& f) override;
  void onCreate() override;
  void onStart() override;

  void Enable();
  void SortProviders();
  void Disable();
  void Cache(const std::string& location);
  bool IsCached(const std::string& location);
  void Show(const std::string& location);
  Routine ReCache(std::string location);
};

}  // namespace airtime
