#include "ads/ad_placements.h"

#include "ads/game_ad_manager.h"

namespace airtime {
namespace {

// The placements of the ad manager, which asks the ad bridge whether ads are shielded.
class AdManagerPlacements final : public AdPlacements {
 public:
  void startGame(World& world, Continuation next) override { GameAdManager::StartGame(world, std::move(next)); }
  void endGame(Component& host, Continuation next) override { GameAdManager::EndGame(host, std::move(next)); }
  void pause(World& world) override { GameAdManager::Pause(world); }
  void newScene(World& world) override { GameAdManager::NewScene(world); }
};

AdManagerPlacements adManager;
AdPlacements* inForce = &adManager;

}  // namespace

AdPlacements& adPlacements() { return *inForce; }

void setAdPlacements(AdPlacements* placements) { inForce = placements ? placements : &adManager; }

}  // namespace airtime
