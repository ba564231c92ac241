// The vehicle's running sounds in the frame update: the engine loop, the reverse whine, the freewheel clicks
// while coasting, and the wheelspin value of a vehicle without an engine sound.
#include <algorithm>
#include <cmath>

#include "platform/mathf.h"
#include "platform/random.h"
#include "platform/world.h"
#include "vehicle/stunt_rules.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {

void VehicleParent::updateEngineSound() {
  if (!engine) return;
  float timeScale = world().time().timeScale();
  if (oneDrivenGrounded && accelConstant <= 0.0f) {
    if (autoShift) {
      pitchLerp = std::max(0.0f, maxSpeed * 0.5f - std::fabs(forwardSpeed)) / (maxSpeed / 3.0f);
    } else {
      // Neutral has no ratio of its own: it sounds like first gear rather than dividing by zero.
      float ratio = maxSpeed / static_cast<float>(maxGears) * static_cast<float>(gear == 0 ? 1 : gear);
      pitchLerp = std::min(1.5f, std::min(maxSpeed, forwardSpeed) / ratio);
    }
  }
  if (camFollow) {
    Vector3 facing = node().transformDirection(engineDirection);
    Vector3 away = (node().position() - camFollow->position()).normalized();
    camDot = bilateralEngineSound ? std::fabs(dot(facing, away)) : -dot(facing, away);
  }
  targetPitch = clamp(lerp(targetPitch, pitchLerp, pitchT * delta), minPitch, maxPitch);
  tempPitch = engine->pitch;
  engineTime = std::max(0.0f, engineTime - delta);
  engine->volume = volumeFactor;
  engine->pitch = timeScale;
  // Coasting restarts the clip every 45 to 225 game milliseconds.
  if (engineTime == 0.0f && accelConstant <= 0.0f && std::fabs(forwardSpeed) > 0.2f) {
    engineTime = clamp(pitchLerp, 0.3f, 1.5f) * 150.0f;
    engine->play();
  }
  playReverseSound();
}

void VehicleParent::playReverseSound() {
  if (!reverseSnd) return;
  if (gear != -1) {
    reverseSnd->stop();
    reverseSnd->setEnabled(false);
    return;
  }
  reverseSnd->setEnabled(true);
  if (!reverseSnd->isPlaying()) reverseSnd->play();
  float timeScale = world().time().timeScale();
  bool rollingBackOnGround = allDrivenGrounded && forwardSpeed < -1.0f;
  if (rollingBackOnGround) {
    reverseSnd->pitch = timeScale * (engine->pitch / maxPitch * 1.5f);
  } else {
    float pedal = autoShift ? -std::min(0.0f, accelConstant) : std::max(0.0f, accelConstant);
    reverseSnd->pitch = lerp(reverseSnd->pitch, pedal * 1.5f * timeScale, delta * 0.001f);
  }
  reverseSnd->volume = reverseVolume(reverseSnd->pitch, volumeFactor, timeScale);
}

// The wheels spin visibly when driven against the motion or sliding sideways.
void VehicleParent::updateWheelspin() {
  bool spinning = (forwardSpeed < 0.0f && drive > 0.0f) || (forwardSpeed > 0.0f && drive < 0.0f && !autoShift) ||
                  std::fabs(sideSpeed) > std::fabs(forwardSpeed) * 0.5f;
  if (spinning) slip = clamp(std::fabs(accelConstant) - 0.5f, 0.0f, 0.5f) * 20.0f;
}

void VehicleParent::playFreewheelClicks() {
  clickTimeSet = clickInterval(clickTimeSet, oneGrounded, velMag, delta) * clickFactor;
  if (accelConstant != 0.0f || velMag <= 0.2f) {
    clickTime = 0.0f;
    return;
  }
  clickTime = std::max(0.0f, clickTime - delta);
  if (clickTime > 0.0f) return;
  clickTime = clamp(clickTimeSet, 20.0f, 200.0f);
  if (!clickSource || clickSnds.empty()) return;
  const Ref<AudioClip>& clip = clickSnds[static_cast<std::size_t>(world().random().range(0, static_cast<int>(clickSnds.size())))];
  if (!clip) return;
  clickSource->pitch = clamp(velMag * 0.02f, 0.9f, 1.5f) * world().time().timeScale();
  clickSource->playOneShot(*clip);
}

}  // namespace airtime
