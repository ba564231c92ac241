// The hub's care for the driven vehicle: the first spawn and the return from a fall out of the world.
#include "camera/camera_script2.h"
#include "input/control_hub.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "vehicle/vehicle_parent.h"

namespace airtime {

void ControlHub::keepVehicleInWorld() {
  if (Node* car = newVehicle.get()) {
    if (car->position().y < fallLimit) returnFallenVehicle(*car);
  } else if (spawnsFirstVehicle()) {
    spawnFirstVehicle();
  }
}

void ControlHub::returnFallenVehicle(Node& car) {
  // Every vehicle template has a body; a node without one is left where it is.
  auto* body = car.getComponent<RigidBody>();
  if (body == nullptr) return;
  const ControlValues& values = published();
  body->movePosition(values.spawnPoint);
  body->moveRotation(look(values.spawnRot, Vector3::up()));
  body->setVelocity(Vector3::zero());
  body->setAngularVelocity(Vector3::zero());
  // The fall out of the world is no jump, and neither is the drop back from the spawn point; a crash on the
  // way down is over, as after a respawn, so the engine the crash stopped runs again.
  if (auto* controller = car.getComponent<VehicleParent>()) {
    controller->crashing = false;
    controller->DropStunts();
  }
}

void ControlHub::spawnFirstVehicle() {
  if (vehicles.empty() || !vehicles.front()) return;  // reported at start
  Node& car = world().instantiate(*vehicles.front(), spawnPointSet, look(spawnRotation, Vector3::up()));
  newVehicle = &car;
  if (Node* cam = published().cam.get())
    if (auto* follow = cam->getComponent<CameraScript2>()) follow->target = &car;
}

}  // namespace airtime
