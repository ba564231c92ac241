// Carries the rim spark emitter of a wheel of the second vehicle family: it finds the wheel's CarWheelScript2
// on the frame after it is told its target, and from then on keeps the sparks where the wheel throws them.
#pragma once

#include "wheels/spark_script.h"

namespace airtime {

class CarWheelScript2;

class SparkScript2 : public SparkScript {
 public:
  Ref<CarWheelScript2> wheelScript;  // found from target

  void visitFields(FieldVisitor& f) override;
  void onFrame() override;
};

}  // namespace airtime
