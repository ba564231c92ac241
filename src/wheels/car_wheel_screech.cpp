// The tyre screech of a sliding wheel: louder and higher the more it slides, and silent once the slide ends.
#include "input/control_script.h"
#include "platform/random.h"
#include "platform/world.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/car_wheel_script.h"

namespace airtime {

void CarWheelScript::screechWhileSkidding() {
  slip = clamp(slip, 0.0f, 0.5f);
  if (!screech) return;
  // Starting at a random point keeps four wheels that start together from sounding as one.
  if (!screech->isPlaying()) {
    screech->play();
    float clipLength = screech->clip ? screech->clip->length() : 0.0f;
    screech->setTime(world().random().range(0.0f, clipLength));
  }
  screech->setEnabled(true);
  // Far from the camera it stays audible at 0.3 of its volume.
  float distance = std::max(0.3f, 0.9f * carScript()->volumeFactor);
  screech->volume = lerp(screech->volume, 2.0f * slip, std::max(0.1f, slip) * fixedDelta) * distance;
  float timeScale = world().time().timeScale();
  targetPitch = lerp(targetPitch, 2.0f * slip + 0.5f, fixedDelta * 0.1f);
  screech->pitch = targetPitch * timeScale;
}

void CarWheelScript::silenceScreech() {
  float timeScale = world().time().timeScale();
  targetPitch = timeScale;
  if (!screech) return;
  screech->volume = 0.0f;
  screech->setEnabled(false);
  screech->pitch = timeScale;
  screech->stop();
}

}  // namespace airtime
