/*
 * Maps each game moment to calls on the ad bridge or to the reward box, after reading the bridge's
 * shield. Continuations are moved along to the box, which is expected to run them on closing; with
 * the shield on they run directly. StartGame guards itself with isRuning, while EndGame neither
 * reads nor sets it.
 */
#include "ads/game_ad_manager.h"

#include <utility>

#include "ads/android_tool.h"
#include "flow/check_touch.h"
#include "platform/log.h"
#include "platform/world.h"

namespace airtime {

bool GameAdManager::isRuning = false;
std::function<void(World&, Continuation)> GameAdManager::rewardBox = CheckTouch::Show;

void GameAdManager::openRewardBox(World& world, Continuation continuation) {
  if (!rewardBox) {
    log::error("there is no reward box to open: what waits on it will not run");
    return;
  }
  rewardBox(world, std::move(continuation));
}

void GameAdManager::MainBanner(World& world) {
  AndroidTool& bridge = AndroidTool::single(world);
  if (!bridge.ShieldAddress) bridge.ShowBanner();
}

void GameAdManager::NewScene(World& world) {
  AndroidTool& bridge = AndroidTool::single(world);
  if (!bridge.ShieldAddress) bridge.ChaPing(1.0);
}

void GameAdManager::Pause(World& world) {
  AndroidTool& bridge = AndroidTool::single(world);
  if (!bridge.ShieldAddress) bridge.ChaPing(1.0);
}

void GameAdManager::StartGame(World& world, Continuation continuation) {
  if (isRuning) return;
  if (AndroidTool::single(world).ShieldAddress) {
    if (continuation) continuation();
    return;
  }
  // Set before the box opens, because a box that closes at once clears it again inside the call.
  isRuning = true;
  world.time().setTimeScale(1.0f);
  openRewardBox(world, [continuation = std::move(continuation)] {
    // Cleared first, so that the continuation may itself call StartGame without being dropped.
    isRuning = false;
    if (continuation) continuation();
  });
}

void GameAdManager::EndGame(Component& host, Continuation continuation) {
  World& world = host.world();
  AndroidTool& bridge = AndroidTool::single(world);
  if (bridge.ShieldAddress) {
    if (continuation) continuation();
    bridge.ChaPing(0.0);
    return;
  }
  // ShowBox waits in game time, so a time scale left at 0 by a pause would keep the box from ever
  // opening.
  world.time().setTimeScale(1.0f);
  world.startRoutine(host, ShowBox(world, std::move(continuation)));
}

Routine GameAdManager::ShowBox(World& world, Continuation continuation) {
  co_await waitForSeconds(1.0);
  openRewardBox(world, std::move(continuation));
}

}  // namespace airtime
