// The one place that decides what each ad placement shows. Scene components and the scene state machine only
// say which moment has come; while the bridge's shield is on, most placements show nothing and continuations
// run at once.
//
//   placement    shield off                                         shield on
//   MainBanner   the banner                                         nothing
//   NewScene     an interstitial 1 s later                          nothing
//   Pause        an interstitial 1 s later                          nothing
//   StartGame    the reward box, then the continuation               the continuation at once
//   EndGame      time scale 1; 1 s later the reward box, then the    the continuation, then an interstitial
//                continuation                                        at once
//
// While a box opened by StartGame shows (isRuning), further StartGame requests are dropped unrun.
#pragma once

#include <functional>

#include "ads/continuation.h"
#include "platform/routine.h"

namespace airtime {

class Component;
class World;

class GameAdManager {
 public:
  // A reward box asked for by StartGame is showing and its continuation has not run yet.
  static bool isRuning;
  // How the reward box opens with a continuation it runs when it closes: the chest of CheckTouch, unless a test
  // puts its own in. Unset, no box opens (logged) and the continuation never runs.
  static std::function<void(World&, Continuation)> rewardBox;

  static void MainBanner(World& world);
  static void NewScene(World& world);
  static void Pause(World& world);
  static void StartGame(World& world, Continuation continuation);
  // The continuation may be empty: nothing runs at the end, the ads still follow.
  static void EndGame(Component& host, Continuation continuation);
  // What EndGame runs on its host: 1 s of game time, then the reward box with the continuation.
  static Routine ShowBox(World& world, Continuation continuation);

 private:
  static void openRewardBox(World& world, Continuation continuation);
};

}  // namespace airtime
