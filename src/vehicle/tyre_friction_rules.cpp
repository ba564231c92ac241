#include "vehicle/tyre_friction_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/mathf.h"

namespace airtime {
namespace {

// The sideways grip's share of the tyre's full grip, by what the wheel does.
float sidewaysShare(const TyreGripInputs& in) {
  if (in.speedSquared < 5.0f) return 1000.0f / std::max(0.01f, in.speedSquared);
  float fd2 = in.fixedDelta * in.fixedDelta;
  // A locked or spinning wheel slides: little grip, less the faster the vehicle goes.
  float sliding = 100.0f / (in.velMag * 0.5f) * fd2;
  if (in.ebrakeWheel && in.handBrakeOn) return sliding;
  float limit = in.driveFactor * (in.wheelTorque / 70.0f * 13.0f);
  bool pedalAlong = signOrOne(in.pedal) == signOrOne(in.forwardSpeed);
  float speed = std::fabs(in.forwardSpeed);
  if (in.accelConstant != 0.0f && speed < in.accelConstant * limit && in.driven && pedalAlong) {
    // Steered harder than the pedal is pressed, the steering decides how long the wheel spins.
    float a = std::fabs(in.accelConstant) <= std::fabs(in.steerInput)
                  ? std::fabs(in.steerInput) * signOrOne(in.forwardSpeed)
                  : in.accelConstant;
    return speed < limit * a && pedalAlong ? sliding : 0.0f;
  }
  float full = in.steered || in.wheelCount >= 2 ? 1000.0f : 2000.0f;
  float slide = std::fabs(in.sideSlip) * (in.handBrakeButton ? 0.5f : 1.0f);
  // A tyre that does not slide sideways at all keeps its full grip.
  if (slide == 0.0f) return full;
  return full * std::min(1.0f, std::max(0.005f, 0.1f / slide) * fd2);
}

// The forward grip's (ceiling, floor, gain, measure) by friction state.
float forwardShare(const TyreGripInputs& in, int state) {
  float rpm = std::fabs(in.rpm);
  float brake = std::fabs(in.brakeTorque);
  switch (state) {
    case 0: {
      float measure = rpm > 0.0f ? std::max(brake * 4.0f / (rpm * 0.25f), 1.0f) : 100.0f;
      return std::min(6000.0f, std::max(100.0f, 4000.0f * std::min(100.0f, measure)));
    }
    case 1:
      return std::min(2000.0f, std::max(1000.0f, 3000.0f * std::sqrt(rpm * 4.0f) / std::max(brake, 1.0f)));
    case 2:
      return std::min(3000.0f, std::max(1500.0f, 5000.0f * std::sqrt(rpm * in.maxDrive * 0.25f) /
                                                    std::max(std::fabs(in.motorTorque), 1.0f)));
    default:
      return 0.0f;
  }
}

float sidewaysExtremum(const TyreGripInputs& in) {
  float bikeSlide = in.bikeLayout && std::fabs(in.sideSpeed) > 10.0f
                        ? std::min(1.0f, (std::fabs(in.sideSpeed) - 10.0f) * 0.5f)
                        : 1.0f;
  float fewWheels = in.carLayout ? 1.0f : 2.0f;
  float driving = in.driven && in.drive != 0.0f ? 70.0f / in.maxDrive : 1.0f;
  return bikeSlide * fewWheels * driving * in.sideGrip * in.wideFric * in.surface * sidewaysShare(in);
}

float forwardExtremum(const TyreGripInputs& in) {
  int state = forwardFrictionState(in);
  if (state < 0 || in.grip == 0.0f) return 0.0f;
  // Pulling away uphill in gear, a slow wheel grips up to four times harder.
  float pullAway = std::max(1.0f, std::max(1.0f, std::fabs(1.0f / in.grip) * 2.0f) *
                                      std::max(0.0f, in.forwardDot * signOrOne(static_cast<float>(in.gear))) *
                                      (4.0f - std::fabs(in.forwardSpeed)));
  float slope = in.carLayout ? 3.0f - 2.0f * std::fabs(in.normalDot) : 1.0f;
  float driving = in.driven && in.drive != 0.0f ? 70.0f / in.maxDrive : 1.0f;
  float launch = 1.0f;
  if (in.driven && in.gear <= 1 && in.accelConstant != 0.0f) {
    float r = in.maxDrive / (std::fabs(in.accelConstant * in.wheelTorque) + 5.0f);
    launch = r * r;
  }
  return pullAway * slope * driving * launch * in.grip * in.wideFric * in.surface * forwardShare(in, state);
}

}  // namespace

int forwardFrictionState(const TyreGripInputs& in) {
  if (in.handBrakeOn) {
    if (in.ebrakeWheel) return 0;
    return in.oneEBrakeGrounded || in.wheelCount < 2 ? -1 : 1;
  }
  return in.brakedAgainstMotion ? 1 : 2;
}

TyreGrip tyreGrip(const TyreGripInputs& in) {
  TyreGrip grip{sidewaysExtremum(in), forwardExtremum(in)};
  // Standing, or held by the parking brake, on ground: the tyres hold the vehicle where it is.
  bool onGround = std::fabs(in.normalDot) > 0.01f;
  float standing = std::max(0.01f, in.speedSquared);
  if ((in.speedSquared < 5.0f || in.stopBrake) && onGround)
    grip.sideways = in.sideGrip * in.wideFric * in.surface * 1000.0f / standing;
  bool noPedal = in.accelConstant == 0.0f && in.brakeConstant == 0.0f;
  bool brakingForward = in.brakeConstant < 0.0f && in.forwardSpeed > 0.0f;
  if ((in.speedSquared < 1.0f && (noPedal || brakingForward) && onGround) || in.stopBrake)
    grip.forward = in.grip * in.wideFric * in.surface * 10000.0f / standing;
  return grip;
}

}  // namespace airtime
