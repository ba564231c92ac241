// The blob shadow: at its grounded pose under a vehicle on its wheels, laid on the ground below once the
// vehicle has been in the air for 0.1 s or tilts against the last ground normal.
#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/projector.h"
#include "platform/world.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {

namespace {

// Layers 0 (ground and scenery) and 3 (ramps and jumps).
constexpr std::uint32_t kShadowLayers = (1u << 0) | (1u << 3);

}  // namespace

void VehicleParent::placeShadow() {
  if (!shadow || !shadow->activeInHierarchy()) return;
  auto* projector = shadow->getComponent<Projector>();
  if (!projector) return;
  Node& root = node();
  float forwardShare = std::fabs(forwardDot);

  if (groundedTimer >= 10.0f || dot(root.up(), lastNormal) <= 0.7f) {
    float reach = initialShadowPos.y + (averageSusDistance + averageWheelRadius * 2.0f) + 1.5f;
    RaycastHit hit;
    if (!world().physics().raycast(root.position(), Vector3::down(), hit, reach, kShadowLayers)) {
      projector->setEnabled(false);
      return;
    }
    projector->setEnabled(true);
    float tilt = 1.0f - std::max(0.0f, dot(root.up(), Vector3::up()));
    shadow->setPosition(hit.point + Vector3{0.0f, reach - hit.distance - tilt, 0.0f});
    Vector3 up = std::fabs(dot(Vector3::up(), root.up())) >= 0.5f ? root.right() : root.up();
    shadow->setRotation(look(Vector3::down(), up));
    projector->farClipPlane = groundedShadowFarClip * 2.0f - hit.distance;
    projector->nearClipPlane = 2.0f - std::min(2.0f, hit.distance);
    projector->aspectRatio = forwardShare + (1.0f - forwardShare) * initialShadowAspect;
    return;
  }
  projector->setEnabled(true);
  shadow->setLocalEulerAngles({90.0f, 90.0f, 0.0f});
  shadow->setLocalPosition(initialShadowPos);
  projector->farClipPlane = groundedShadowFarClip;
  projector->nearClipPlane = groundedShadowNearClip;
  projector->aspectRatio = initialShadowAspect;
}

}  // namespace airtime
