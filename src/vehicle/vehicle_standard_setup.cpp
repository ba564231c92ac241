// The standard controller's fields and start: an engine needs all four loops, the exhaust flames take the boost
// type's material, and the Doppler level is cleared only for the vehicle the chase camera follows.
#include "camera/camera_script.h"
#include "platform/particles.h"
#include "vehicle/vehicle_parent_standard.h"

namespace airtime {

void VehicleParentStandard::visitFields(FieldVisitor& f) {
  visitSharedFields(f);
  field(f, "engineIdle", engineIdle);
  field(f, "engineOpen", engineOpen);
  field(f, "engineIdleOpen", engineIdleOpen);
}

void VehicleParentStandard::onStart() {
  VehicleParent::onStart();
  const std::vector<Ref<Material>>& materials = controls().boostMaterials;
  if (boostType < 0 || static_cast<std::size_t>(boostType) >= materials.size()) return;
  for (const Ref<Node>& flame : boostFlames)
    if (auto* emitter = flame ? flame->getComponent<ParticleSystem>() : nullptr)
      emitter->material = materials[static_cast<std::size_t>(boostType)];
}

bool VehicleParentStandard::hasEngineSources() const {
  return engine && engineIdle && engineOpen && engineIdleOpen;
}

void VehicleParentStandard::startDoppler() {
  CameraScript* camera = chaseCamera();
  if (camera && camera->target == &node()) SetDoppler(0.0f);
}

}  // namespace airtime
