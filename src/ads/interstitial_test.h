// The mediation's debug panel: at start it asks for a full-screen picture of half the current width and
// height at 60 Hz; each GUI pass shows the location it works on and buttons that cache and show an
// interstitial there through the mediation manager and raise each network's order by one.
#pragma once

#include <string>

#include "platform/component.h"

namespace airtime {

class GlobalInterstitialManager;

class InterstitialTest final : public Component {
 public:
  std::string location;

  void visitFields(FieldVisitor& f) override;
  void onStart() override;
  void onGui() override;

  // What the panel's buttons do.
  void cache();
  void show();
  void raiseOstrelAdsOrder();
  void raiseMirrabelOrder();

 private:
  // The manager, made from its template when there is none; null (logged) when it cannot be made.
  GlobalInterstitialManager* manager();
};

}  // namespace airtime
