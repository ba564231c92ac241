/*
 * Starts the end-of-level placement on disabling, provided the active scene is still loaded and an
 * active component can host it.
 */
#include "flow/end_game.h"

#include "ads/ad_placements.h"
#include "platform/node.h"
#include "platform/world.h"

namespace airtime {

void EndGame::onDisable() {
  if (!world().scenes().activeSceneLoaded()) return;
  Component* host = world().findFirstActive<Component>();
  if (!host || !host->node().activeInHierarchy()) return;
  adPlacements().endGame(*host, {});
}

}  // namespace airtime
