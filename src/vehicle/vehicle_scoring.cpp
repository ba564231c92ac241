// The stunt score in the frame update. A jump's points grow in tempScore while the vehicle is in the air and
// are banked into score, times the boost chain, on landing; a crash in the air loses them. Drift points go
// straight into score and keep coming for 500 game milliseconds after the sliding stops. A vehicle put somewhere
// else (respawn, upright reset, fall reset) or just created banks nothing until it has stood on the ground.
#include <cmath>

#include "platform/world.h"
#include "vehicle/boost_rules.h"
#include "vehicle/stunt_rules.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {

void VehicleParent::scoreAir() {
  float now = static_cast<float>(world().time().time());
  Vector3 position = node().position();
  if (oneGrounded) {
    groundedSincePlaced_ = true;
    inAirPrev = false;
    airTimer = 0.0f;
    leaveAirTime = now;
    leaveAirPos = position;
    airDistance = 0.0f;
    airHeight = 0.0f;
    score += bankedScore(tempScore, boostChain);
    fillBoostFromLanding();
    tempScore = 0.0f;
    return;
  }
  if (!inAirPrev) {
    leaveAirTime = now;
    leaveAirPos = position;
  }
  inAirPrev = true;
  // A crash loses the jump; a vehicle that has not been on the ground since it was placed is not jumping.
  if (crashing || !groundedSincePlaced_) {
    dropJump();
    return;
  }
  if (airTimer > kJumpStartSeconds) {
    float h = airValue(velMag, airTimer, airDistance, airHeight, upDot);
    fillBoostFromAir(h);
    Vector3 travelled = position - leaveAirPos;
    airDistance = std::sqrt(travelled.x * travelled.x + travelled.z * travelled.z);
    airHeight = std::max(airHeight, position.y - leaveAirPos.y);
    tempScore += airScoreGain(h, delta, angVel.sqrMagnitude(), angVelMag);
  }
  airTimer = now - leaveAirTime;
}

void VehicleParent::dropJump() {
  tempScore = 0.0f;
  airTimer = 0.0f;
  airDistance = 0.0f;
  airHeight = 0.0f;
}

void VehicleParent::DropStunts() {
  dropJump();
  groundedSincePlaced_ = false;
  // The wheels last felt the ground where the vehicle was: until they look again, it is in the air.
  wheelsReportOldPlace_ = true;
  clearContactFlags();
  drifting = false;
  driftingActual = false;
  driftTimer = 0.0f;
  endDriftTimer = 0.0f;
  driftDist = 0.0f;
}

void VehicleParent::scoreDrift() {
  endDriftTimer = std::max(0.0f, endDriftTimer - delta);
  bool slidingOnGround = !crashing && sliding(forwardSpeed, sideSpeed) && oneGrounded;
  if (slidingOnGround) {
    drifting = true;
    driftTimer += delta * 0.1f;
    endDriftTimer = kDriftGraceMs;
  } else if (endDriftTimer == 0.0f) {
    drifting = false;
    driftTimer = 0.0f;
    driftingActual = false;
    driftDist = 0.0f;
    return;
  } else if (!drifting) {
    driftingActual = false;
    driftDist = 0.0f;
    return;
  }
  if (driftTimer <= kDriftStartTimer) {
    driftingActual = false;
    driftDist = 0.0f;
    return;
  }
  driftingActual = true;
  if (slidingOnGround) driftDist += velMag * world().time().deltaTime();
  float d = driftValue(sideSpeed, forwardSpeed, velMag, driftTimer, boostChain);
  fillBoostFromDrift(d);
  score += driftScoreGain(d, delta);
}

}  // namespace airtime
