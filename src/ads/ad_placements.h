// The moments at which the game may show an ad (placements), as the level flow and its screens ask for them.
// A continuation runs when the player may go on. Until the ad SDK is built in, the placements in force are a
// stand-in that acts as a build whose ads are shielded: every continuation runs at once and no ad shows.
#pragma once

#include <functional>

namespace airtime {

class Component;

using Continuation = std::function<void()>;

class AdPlacements {
 public:
  virtual ~AdPlacements() = default;
  // Before a level loads; `next` loads it.
  virtual void startGame(Continuation next) = 0;
  // At a level's end. `host` is an active component that lends its timed routines; `next` may be empty.
  virtual void endGame(Component& host, Continuation next) = 0;
  // A pause screen opened.
  virtual void pause() = 0;
  // A screen that asks for an interstitial opened.
  virtual void newScene() = 0;
};

// The placements in force for the whole process.
AdPlacements& adPlacements();
// Null puts the stand-in back.
void setAdPlacements(AdPlacements* placements);

}  // namespace airtime
