// The frame update of the visible wheel, on every second frame: it sits the wheel on its suspension, moves
// the optional spring parts, applies the camber law (which feeds back into the friction capsules), and
// thumps on landing. Sparks and the tyre pop have files of their own.
#include <cmath>

#include "platform/mathf.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/world.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/car_wheel_script.h"
#include "wheels/wheel_rules.h"

namespace airtime {

bool CarWheelScript::takesFrame() {
  bool skipped = isUpdate;
  isUpdate = !isUpdate;
  return !skipped;
}

void CarWheelScript::onFrame() {
  if (!takesFrame()) return;
  VehicleParent* vehicle = carScript();
  if (!wheelCol || !wheelScript || !vehicle) return;
  delta = controls().delta;
  Vector3 angles = node().localEulerAngles();
  angles.x = wheelScript->camber;
  node().setLocalEulerAngles(angles);

  WheelHit hit;
  if (wheelCol->getGroundHit(hit)) {
    if (hit.collider && hit.collider->node().tag() == "Spikes" && !popped && tire) PopTire();
    placeOnSuspension(hit);
    throwSparks(*vehicle, hit);
  } else {
    hangInTheAir();
  }
  moveSpringParts(*vehicle);
  applyCamberLaw();
  alignCapsules();
  playLandingThump(*vehicle);
  wasGrounded = wheelCol->isGrounded();
}

bool CarWheelScript::distanceToGround(const WheelHit& hit, float& distance) const {
  Node& mount = wheelCol->node();
  RaycastHit ray;
  if (!hit.collider || !hit.collider->raycast(mount.position(), -mount.up(), ray,
                                              wheelCol->suspensionDistance + wheelCol->radius))
    return false;
  distance = ray.distance;
  return true;
}

void CarWheelScript::placeOnSuspension(const WheelHit& hit) {
  float radius = wheelCol->radius;
  float travel = wheelCol->suspensionDistance;
  Vector3 p = node().localPosition();
  float d = 0.0f;
  if (distanceToGround(hit, d)) {
    p.y = std::min(0.0f, radius - d);
    compression = compressionFromDistance(d, radius, travel);
    if (spring) p.z = (1.0f - compression) * 0.1f;
  } else {
    // The wheel rests on an edge the straight ray misses: it keeps its height.
    compression = lerp(compression, 1.0f, delta * 0.05f);
    p.z = 0.0f;
  }
  node().setLocalPosition(p);
}

void CarWheelScript::hangInTheAir() {
  Vector3 p = node().localPosition();
  p.y = lerp(p.y, -wheelCol->suspensionDistance, delta * 0.05f);
  node().setLocalPosition(p);
  stopSparks(false);
  compression = lerp(compression, 1.0f, delta * 0.05f);
}

void CarWheelScript::moveSpringParts(const VehicleParent& vehicle) {
  if (spring) {
    Vector3 p = spring->localPosition();
    p.y = compression * -0.2f + 0.15f;
    spring->setLocalPosition(p);
    Vector3 angles = spring->localEulerAngles();
    angles.y = vehicle.steer;
    spring->setLocalEulerAngles(angles);
  }
  if (swingSpring) {
    Vector3 angles = swingSpring->localEulerAngles();
    angles.x = compression * -22.0f + 18.0f;
    swingSpring->setLocalEulerAngles(angles);
  }
}

void CarWheelScript::applyCamberLaw() {
  std::optional<float> camber =
      camberFromLaw(suspensionType, camberFactor, wheelCol->suspensionDistance, node().localPosition().y);
  if (camber) wheelScript->camber = *camber;
}

void CarWheelScript::alignCapsules() {
  if (!wheelScript->wideCol || !wheelScript->vertCol) return;
  float c = wheelScript->camber * 0.017453292f;
  Vector3 wheel = node().localPosition();
  Node& wide = wheelScript->wideCol->node();
  Vector3 p = wide.localPosition();
  p.y = wheel.y;
  wide.setLocalPosition(p);
  // The vertical capsule stands on the wheel's centre, leaning with the camber.
  float h = wheelScript->vertCol->height();
  Node& vert = wheelScript->vertCol->node();
  p = vert.localPosition();
  p.x = wheel.x + std::sin(c) * (h * -0.5f);
  p.y = wheel.y + std::cos(c) * (h * 0.5f);
  vert.setLocalPosition(p);
}

void CarWheelScript::playLandingThump(const VehicleParent& vehicle) {
  if (!wheelCol->isGrounded() || wasGrounded || !hitSnd || airTime <= 50.0f) return;
  Ref<AudioClip> clip;
  if (popped) {
    clip = rimSnd;
  } else if (!tireSnd.empty()) {
    // The last clip of the list is never drawn; a list of one always gives its clip.
    clip = tireSnd[static_cast<std::size_t>(world().random().range(0, static_cast<int>(tireSnd.size()) - 1))];
  }
  if (!clip) return;
  hitSnd->clip = clip;
  hitSnd->play();
  Thump thump = landingThump(vehicle.velMag, world().time().timeScale(), vehicle.volumeFactor);
  hitSnd->volume = thump.volume;
  hitSnd->pitch = thump.pitch;
}

}  // namespace airtime
