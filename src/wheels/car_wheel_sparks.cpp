// Sparks from the rim of a popped tyre while it slides: thrown from the contact point along the ground's
// travel, more and longer-lived the louder the screech and the faster the vehicle.
#include <algorithm>
#include <cmath>

#include "platform/particles.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/car_wheel_script.h"

namespace airtime {

void CarWheelScript::throwSparks(const VehicleParent& vehicle, const WheelHit& hit) {
  ParticleSystem* emitter = spark ? spark->getComponent<ParticleSystem>() : nullptr;
  if (!emitter) return;
  if (!popped || !skidding || (vehicle.forwardSpeed == 0.0f && vehicle.sideSpeed == 0.0f)) {
    stopSparks(true);
    return;
  }
  sparkPos = hit.point;
  const Node& ground = vehicle.norm ? *vehicle.norm : vehicle.node();
  Vector3 travel = ground.transformDirection({vehicle.sideSpeed, 0.0f, vehicle.forwardSpeed});
  sparkRot = look(vehicle.otherVelocity.normalized() + travel.normalized(), wheelCol->node().up());
  float volume = screech ? screech->volume : 0.0f;
  float speed = std::fabs(vehicle.forwardSpeed * 0.1f);
  emitter->startLifetime = volume * std::min(2.0f, speed);
  emitter->emissionRate = std::max(30.0f, volume * 200.0f * std::min(1.0f, speed));
  if (!emitter->isPlaying()) emitter->play();
}

void CarWheelScript::stopSparks(bool clearParticles) {
  ParticleSystem* emitter = spark ? spark->getComponent<ParticleSystem>() : nullptr;
  if (!emitter || emitter->isStopped()) return;
  emitter->stop();
  if (clearParticles) emitter->clear();
}

}  // namespace airtime
