/*
 * Seats the visible wheel by its distance to the ground and poses the spring parts to match. In
 * the inherited frame update placeOnSuspension or hangInTheAir runs first and sets the
 * compression, which moveSpringParts then reads. Compression jumps to 1 without easing whenever
 * the wheel hangs or the ray misses.
 */
#include "wheels/bkp_car_wheel_script.h"

#include <algorithm>

#include "platform/mathf.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/wheel_rules.h"

namespace airtime {

// The vehicle is a plain field here ("carScript"), where CarWheelScript keeps a cache.
void BKP_CarWheelScript::visitFields(FieldVisitor& f) {
  visitSharedFields(f);
  field(f, "carScript", carScript2);
  field(f, "compression", compression);
  field(f, "spring", spring);
  field(f, "swingSpring", swingSpring);
}

void BKP_CarWheelScript::onStart() {
  // Replaces whatever the field held; without a car it becomes null.
  carScript2 = car ? car->getComponent<VehicleParent>() : nullptr;
  CarWheelScript::onStart();
}

void BKP_CarWheelScript::placeOnSuspension(const WheelHit& hit) {
  float d = 0.0f;
  if (!distanceToGround(hit, d)) {
    compression = 1.0f;
    return;
  }
  Vector3 p = node().localPosition();
  // Radius 0.4 at distance 0.5 gives -0.1; at 0.3 the cap holds the wheel at 0.
  p.y = std::min(0.0f, wheelCol->radius - d);
  node().setLocalPosition(p);
  compression = compressionFromDistance(d, wheelCol->radius, wheelCol->suspensionDistance);
}

void BKP_CarWheelScript::hangInTheAir() {
  Vector3 p = node().localPosition();
  p.y = lerp(p.y, -wheelCol->suspensionDistance, delta * 0.05f);
  node().setLocalPosition(p);
  stopSparks(false);
  compression = 1.0f;
}

void BKP_CarWheelScript::moveSpringParts(const VehicleParent& vehicle) {
  if (spring) {
    Vector3 p = spring->localPosition();
    p.y = compression * -0.2f;
    spring->setLocalPosition(p);
    Vector3 angles = spring->localEulerAngles();
    angles.y = vehicle.steer;
    spring->setLocalEulerAngles(angles);
  }
  if (swingSpring) {
    Vector3 angles = swingSpring->localEulerAngles();
    // A hanging wheel (compression 1) gives 0 degrees, compression 0.5 gives 5.
    angles.x = 10.0f - 10.0f * compression;
    swingSpring->setLocalEulerAngles(angles);
  }
}

}  // namespace airtime
