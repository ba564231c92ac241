/*
 * Decides on entry whether to load directly or to hand the load to the ad placement as a callback;
 * both ways lead to loadLenevl. The step waits for neither, so loadedEvent does not mean that the
 * scene is there.
 */
#include "flow/load_level.h"

#include "ads/ad_placements.h"
#include "flow/flow_rules.h"
#include "platform/world.h"

namespace airtime {

void LoadLevel::visitFields(FieldVisitor& f) {
  field(f, "levelName", levelName);
  field(f, "additive", additive);
  field(f, "async", async);
  field(f, "loadedEvent", loadedEvent);
  field(f, "dontDestroyOnLoad", dontDestroyOnLoad);
  field(f, "failedEvent", failedEvent);
}

void LoadLevel::onEnter() {
  // Tested first, so that an unknown name neither starts an ad placement nor keeps the machine's
  // node.
  if (!world().scenes().isInBuild(levelName)) {
    if (!failedEvent.empty()) sendEvent(failedEvent);
    finish();
    return;
  }
  if (dontDestroyOnLoad) world().keepAcrossLoads(machine().node());
  if (loadsWithoutAd(levelName)) {
    loadLenevl();
  } else {
    // The placement may run the load later (after the reward box), when this step may be gone.
    Ref<StateStep> self(this);
    adPlacements().startGame(world(), [self] {
      // If the step is gone by now, the load is dropped. The cast holds because self was made from
      // this LoadLevel.
      if (auto* step = static_cast<LoadLevel*>(self.get())) step->loadLenevl();
    });
  }
  log("LOAD COMPLETE");
  if (!loadedEvent.empty()) sendEvent(loadedEvent);
  finish();
}

void LoadLevel::loadLenevl() {
  Scenes& scenes = world().scenes();
  LoadMode mode = additive ? LoadMode::Additive : LoadMode::Single;
  if (async) pendingLoad = scenes.loadInBackground(levelName, mode);
  else scenes.load(levelName, mode);
  log(std::string(loadLogLine(additive, async)) + levelName);
}

}  // namespace airtime
