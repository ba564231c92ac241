// The two interstitial networks on desktop. Whether a network has an ad ready is the integer setting
// ads.mirrabel.ready or ads.ostrelAds.ready (1 = ready, read at every question); a shown ad is an
// interstitial card on the ad screen.
#pragma once

#include <string>
#include <vector>

#include "platform/interstitial_networks.h"

namespace airtime {

class DesktopAdScreen;
class Settings;

class DesktopMirrabel final : public MirrabelSdk {
 public:
  DesktopMirrabel(Settings& settings, DesktopAdScreen& screen) : settings_(settings), screen_(screen) {}

  std::string defaultLocation() const override { return "Default"; }
  Event<const std::string&>& didDisplayInterstitial() override { return displayed_; }
  Event<const std::string&>& didFailToLoadInterstitial() override { return failed_; }
  void cacheInterstitial(const std::string& location) override;
  bool hasInterstitial(const std::string& location) const override;
  void showInterstitial(const std::string& location) override;

  // Locations asked to cache and shown, in order.
  const std::vector<std::string>& cached() const { return cached_; }
  const std::vector<std::string>& shown() const { return shown_; }

 private:
  Settings& settings_;
  DesktopAdScreen& screen_;
  Event<const std::string&> displayed_;
  Event<const std::string&> failed_;
  std::vector<std::string> cached_;
  std::vector<std::string> shown_;
};

class DesktopOstrelAds final : public OstrelAdsSdk {
 public:
  DesktopOstrelAds(Settings& settings, DesktopAdScreen& screen) : settings_(settings), screen_(screen) {}

  void setDebugLogging(bool on) override;
  void initialize(const std::string& gameId, bool testMode) override;
  bool isReady(const std::string& placement) const override;
  void show(const std::string& placement) override;

  const std::vector<std::string>& shown() const { return shown_; }

 private:
  Settings& settings_;
  DesktopAdScreen& screen_;
  std::vector<std::string> shown_;
};

class DesktopInterstitialNetworks final : public InterstitialNetworks {
 public:
  DesktopInterstitialNetworks(Settings& settings, DesktopAdScreen& screen)
      : mirrabel_(settings, screen), ostrelAds_(settings, screen) {}

  DesktopMirrabel& mirrabel() override { return mirrabel_; }
  DesktopOstrelAds& ostrelAds() override { return ostrelAds_; }

 private:
  DesktopMirrabel mirrabel_;
  DesktopOstrelAds ostrelAds_;
};

}  // namespace airtime
