/*
 * Keeps the target's CarWheelScript2 once found and copies its spark pose each frame; until then
 * each frame only repeats the lookup.
 */
#include "wheels/spark_script2.h"

#include "wheels/car_wheel_script2.h"

namespace airtime {

void SparkScript2::visitFields(FieldVisitor& f) {
  SparkScript::visitFields(f);
  field(f, "wheelScript", wheelScript);
}

void SparkScript2::onFrame() {
  if (target && !wheelScript) {
    wheelScript = target->getComponent<CarWheelScript2>();
    return;
  }
  if (CarWheelScript2* wheel = wheelScript.get()) node().setPositionAndRotation(wheel->sparkPos, wheel->sparkRot);
}

}  // namespace airtime
