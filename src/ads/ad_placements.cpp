#include "ads/ad_placements.h"

namespace airtime {
namespace {

class ShieldedStandIn final : public AdPlacements {
 public:
  void startGame(Continuation next) override {
    if (next) next();
  }
  void endGame(Component&, Continuation next) override {
    if (next) next();
  }
  void pause() override {}
  void newScene() override {}
};

ShieldedStandIn standIn;
AdPlacements* inForce = &standIn;

}  // namespace

AdPlacements& adPlacements() { return *inForce; }

void setAdPlacements(AdPlacements* placements) { inForce = placements ? placements : &standIn; }

}  // namespace airtime
