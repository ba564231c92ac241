/*
 * Each frame moves its node to the spark position and rotation held by the target wheel, or leaves
 * it alone without one.
 */
#include "wheels/spark_script.h"

#include "wheels/car_wheel_script.h"

namespace airtime {

void SparkScript::visitFields(FieldVisitor& f) { field(f, "target", target); }

void SparkScript::onFrame() {
  CarWheelScript* wheel = target ? target->getComponent<CarWheelScript>() : nullptr;
  if (wheel) node().setPositionAndRotation(wheel->sparkPos, wheel->sparkRot);
}

}  // namespace airtime
