// The standard controller's engine sound: the pitch follows the engine model, and four loops (the engine,
// idle, open and idle-open) share it, their levels set by how hard the engine works and by whether the camera
// hears the engine from the front or from behind. The loops play in step, so that crossfading never jumps.
#include <cmath>

#include "platform/mathf.h"
#include "platform/world.h"
#include "vehicle/engine_sound_rules.h"
#include "vehicle/vehicle_parent_standard.h"

namespace airtime {

void VehicleParentStandard::updateEngineSound() {
  if (!engine) return;
  EngineInputs in;
  in.accelConstant = accelConstant;
  in.accelInput = accelInput;
  in.gasInput = gasInput;
  in.forwardSpeed = forwardSpeed;
  in.sideSpeed = sideSpeed;
  in.drive = drive;
  in.maxDrive = maxDrive;
  in.maxSpeed = maxSpeed;
  in.gear = gear;
  in.maxGears = maxGears;
  in.autoShift = autoShift;
  in.shifting = shifting;
  in.handBrakeButton = ebrakeButton;
  in.allDrivenGrounded = allDrivenGrounded;
  in.bikeOnOneWheel = wheels.size() == 2 && onlyOneGrounded;
  in.minPitch = minPitch;
  in.maxPitch = maxPitch;
  in.targetPitch = targetPitch;
  EngineTarget target = engineTarget(in);
  pitchLerp = target.pitchLerp;
  pitchT = target.pitchT;
  if (target.slip > 0.0f) slip = target.slip;

  if (camFollow) {
    Vector3 facing = node().transformDirection(engineDirection);
    Vector3 away = (node().position() - camFollow->position()).normalized();
    camDot = bilateralEngineSound ? std::fabs(dot(facing, away)) : -dot(facing, away);
  }
  targetPitch = clamp(lerp(targetPitch, pitchLerp, pitchT * delta), minPitch, maxPitch);
  float pitch = targetPitch * world().time().timeScale();
  engine->pitch = pitch;
  tempPitch = pitch;
  EngineVolumes volumes = engineVolumes(pitch, minPitch, camDot, volumeFactor, wheels.size() == 2);
  engine->volume = volumes.engine;
  const std::pair<AudioSource*, float> loops[] = {
      {engineIdle.get(), volumes.idle}, {engineOpen.get(), volumes.open}, {engineIdleOpen.get(), volumes.idleOpen}};
  for (const auto& [loop, volume] : loops) {
    if (!loop) continue;
    loop->pitch = pitch;
    loop->volume = volume;
  }
  keepLoopsInStep();
  playReverseSound();
}

// A loop that is all but silent may jump to the engine's place in the clip unheard.
void VehicleParentStandard::keepLoopsInStep() {
  for (AudioSource* loop : {engineIdle.get(), engineOpen.get(), engineIdleOpen.get()})
    if (loop && loop->time() != engine->time() && loop->volume < 0.01f) loop->setTime(engine->time());
}

}  // namespace airtime
