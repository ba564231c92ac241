/*
 * Sends the event once the bridge reports the video; the callback holds a Ref, so a step already
 * destroyed or no longer running is left alone.
 */
#include "ads/reward_video.h"

#include "ads/android_tool.h"

namespace airtime {

void RewardVideo::visitFields(FieldVisitor& f) { field(f, "successEvent", successEvent); }

void RewardVideo::onEnter() {
  Ref<StateStep> self(this);
  AndroidTool::single(world()).CallAdEvent(AndroidToolEnum::VideoClick, [self] {
    auto* step = static_cast<RewardVideo*>(self.get());
    if (!step || !step->running()) return;
    if (!step->successEvent.empty()) step->sendEvent(step->successEvent);
    step->finish();
  });
}

}  // namespace airtime
