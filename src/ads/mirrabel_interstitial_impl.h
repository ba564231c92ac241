// The first interstitial network behind the mediation interface; an empty location is the network's default.
#pragma once

#include "ads/global_interstitial_interface.h"
#include "platform/event.h"

namespace airtime {

class MirrabelSdk;
class World;

class MirrabelInterstitialImpl final : public GlobalInterstitialInterface {
 public:
  explicit MirrabelInterstitialImpl(World& world) : world_(world) {}

  // Subscribes to the network's displayed and failed-to-load notifications (neither needs an answer here).
  void Start() override;
  void Stop() override;
  void Cache(const std::string& location) override;
  void Display(const std::string& location) override;
  bool IsCached(const std::string& location) override;
  // The manager's mirrabelOrder.
  int GetOrder() override;
  std::string_view TypeName() const override { return "MirrabelInterstitialImpl"; }

 private:
  MirrabelSdk& sdk();
  std::string locationOf(const std::string& name);

  World& world_;
  HandlerId displayed_ = 0;
  HandlerId failed_ = 0;
};

}  // namespace airtime
