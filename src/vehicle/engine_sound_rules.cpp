#include "vehicle/engine_sound_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/mathf.h"

namespace airtime {
namespace {

constexpr float kSlow = 0.01f;
constexpr float kPulling = 0.05f;
// Below this speed a start from rest revs high and settles as the vehicle gets going.
constexpr float kStartSpeed = 5.1f;

// The speed one gear spans up to this gear. Neutral has no ratio of its own: it sounds like first gear.
float gearRatio(const EngineInputs& in) {
  return in.maxSpeed / static_cast<float>(in.maxGears) * static_cast<float>(in.gear == 0 ? 1 : in.gear);
}

// How hard the drive works the engine for this speed in this gear (the over-rev rule's measure).
float revRatio(const EngineInputs& in) {
  float speed = in.forwardSpeed;
  float load = signOrOne(in.drive) *
               (in.maxDrive - static_cast<float>(in.gear) * 5.0f + std::fabs(speed) * in.maxSpeed * 0.001f);
  return load == 0.0f ? 0.0f : std::fabs((in.drive + speed * 0.5f) / load);
}

EngineTarget handBrakeRevs(const EngineInputs& in) {
  float a = std::fabs(in.accelConstant);
  return {a == 0.0f ? in.minPitch : a * in.maxPitch, kSlow, 0.0f};
}

EngineTarget onTheGround(const EngineInputs& in) {
  float a = std::fabs(in.accelConstant);
  float speed = in.forwardSpeed;
  if (in.shifting) return {in.minPitch, kSlow, 0.0f};
  if (in.handBrakeButton) return handBrakeRevs(in);
  bool reversePedal = in.autoShift ? in.accelInput != 0.0f : in.gasInput > 0.0f && speed < 0.0f;
  if (in.gear == -1 && reversePedal && speed > -kStartSpeed)
    return {(kStartSpeed - std::fabs(speed)) * 0.5f * a, kSlow, 0.0f};
  bool spinning = (speed < 0.0f && in.drive > 0.0f) || (speed > 0.0f && in.drive < 0.0f && !in.autoShift) ||
                  std::fabs(in.sideSpeed) > std::fabs(speed) * 0.5f;
  if (spinning) return {in.maxPitch * a, kSlow, clamp(a - 0.5f, 0.0f, 0.5f) * 20.0f};
  if (speed > 0.0f && speed < kStartSpeed && in.gear == 1 && in.accelConstant > 0.0f)
    return {(kStartSpeed - speed) * 0.5f * in.accelConstant, kSlow, 0.0f};
  float ratio = gearRatio(in);
  float capped = std::min(in.maxSpeed, speed);
  bool pulling = in.drive * signOrOne(static_cast<float>(in.gear)) > 0.0f;
  if (pulling || speed > in.maxSpeed) {
    float pitch = in.gear == in.maxGears ? in.maxPitch * speed / in.maxSpeed : revRatio(in) * capped / ratio;
    return {pitch, kPulling, 0.0f};
  }
  if (in.gear >= 1) {
    float pitch = capped / ratio;
    return {in.autoShift ? pitch : std::min(1.5f, pitch), kSlow, 0.0f};
  }
  // Neutral and reverse rev with the speed against the top speed of the gear.
  float top = std::fabs(in.maxSpeed - in.maxSpeed * (in.gear == -1 ? 0.7f : 0.0f));
  float pitch = top == 0.0f ? 0.0f : capped / ratio * std::fabs(speed) / top;
  return {pitch, kSlow, 0.0f};
}

}  // namespace

EngineTarget engineTarget(const EngineInputs& in) {
  if (in.allDrivenGrounded) return onTheGround(in);
  if (in.bikeOnOneWheel) return {in.minPitch, 1.0f, 0.0f};
  // Driven wheels in the air: the engine revs freely with the pedal and falls back slowly without it.
  if (in.handBrakeButton) return handBrakeRevs(in);
  float a = std::fabs(in.accelConstant);
  if (a > in.targetPitch / in.maxPitch) return {a * in.maxPitch, kSlow, 0.0f};
  return {in.minPitch, 0.001f, 0.0f};
}

EngineVolumes engineVolumes(float pitch, float minPitch, float camDot, float volumeFactor, bool twoWheeler) {
  EngineVolumes v;
  float revs = pitch * 0.9f - minPitch;
  v.engine = volumeFactor * revs * (1.0f - camDot);
  float loops = twoWheeler ? 0.5f : 1.0f;
  float quiet = std::fabs(1.0f - v.engine);
  v.idle = volumeFactor * quiet * (1.0f - camDot) * loops;
  v.open = revs * camDot * volumeFactor * loops;
  v.idleOpen = quiet * camDot * volumeFactor * loops;
  return v;
}

}  // namespace airtime
