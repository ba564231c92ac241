// The tyre pop and its repair. A popped wheel runs on its rim: a smaller wheel collider, rim-sized friction
// capsules that no longer bounce, little grip and no tyre to see.
#include "platform/world.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/car_wheel_script.h"
#include "wheels/wheel_enhance.h"

namespace airtime {

void CarWheelScript::PopTire() {
  if (popped || !tire || !popSound || !wheelCol || !wheelScript) return;
  popped = true;
  wheelCol->radius = poppedRadius;
  if (wheelScript->wideCol && wheelScript->vertCol) {
    WheelEnhance* wide = wheelScript->wideCol->node().getComponent<WheelEnhance>();
    WheelEnhance* vert = wheelScript->vertCol->node().getComponent<WheelEnhance>();
    resizeCapsules({wide ? wide->poppedHeight : wheelScript->wideCol->height(),
                    vert ? vert->poppedHeight : wheelScript->vertCol->height(),
                    wide ? wide->poppedRadius : wheelScript->wideCol->radius(),
                    vert ? vert->poppedRadius : wheelScript->vertCol->radius(), poppedRadius * 0.5f, 0.0f});
  }
  wheelScript->grip = 0.4f;
  wheelScript->sideGrip = 0.4f;
  tire->setActive(false);
  skidding = false;
  popSound->pitch = world().time().timeScale();
  VehicleParent* vehicle = carScript();
  popSound->volume = vehicle ? vehicle->volumeFactor : 1.0f;
  popSound->play();
}

void CarWheelScript::FixTire() {
  if (!popped || !tire || !wheelCol || !wheelScript) return;
  popped = false;
  wheelCol->radius = wheelScript->initialRadius;
  float radius = wheelCol->radius;
  if (wheelScript->wideCol && wheelScript->vertCol)
    resizeCapsules({2.0f * radius, radius, wheelScript->width, wheelScript->width, radius * 0.5f, 0.5f});
  wheelScript->grip = wheelScript->initialGrip;
  wheelScript->sideGrip = wheelScript->initialSideGrip;
  tire->setActive(true);
  skidding = false;
}

// The capsules take their friction again from the grip as it is now, before the caller changes it.
void CarWheelScript::resizeCapsules(const CapsuleSizes& sizes) {
  CapsuleCollider& wide = *wheelScript->wideCol;
  CapsuleCollider& vert = *wheelScript->vertCol;
  wide.setHeight(sizes.wideHeight);
  vert.setHeight(sizes.vertHeight);
  wide.setRadius(sizes.wideRadius);
  vert.setRadius(sizes.vertRadius);
  Vector3 p = vert.node().localPosition();
  p.y = sizes.vertY;
  vert.node().setLocalPosition(p);
  for (CapsuleCollider* capsule : {&wide, &vert}) {
    WheelEnhance* enhance = capsule->node().getComponent<WheelEnhance>();
    if (!enhance) continue;
    enhance->applyGrip();
    if (enhance->mat) enhance->mat->bounciness = sizes.bounciness;
  }
}

}  // namespace airtime
