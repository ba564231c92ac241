// The moments at which the game may show an ad (placements), as the level flow and its screens ask for them.
// A continuation runs when the player may go on. The placements in force are the ad manager's; tests put their
// own in to see what is asked for.
#pragma once

#include "ads/continuation.h"

namespace airtime {

class Component;
class World;

class AdPlacements {
 public:
  virtual ~AdPlacements() = default;
  // Before a level loads; `next` loads it.
  virtual void startGame(World& world, Continuation next) = 0;
  // At a level's end. `host` is an active component that lends its timed routines; `next` may be empty.
  virtual void endGame(Component& host, Continuation next) = 0;
  // A pause screen opened.
  virtual void pause(World& world) = 0;
  // A screen that asks for an interstitial opened.
  virtual void newScene(World& world) = 0;
};

// The placements in force for the whole process.
AdPlacements& adPlacements();
// Null puts the ad manager back.
void setAdPlacements(AdPlacements* placements);

}  // namespace airtime
