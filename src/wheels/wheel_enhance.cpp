#include "wheels/wheel_enhance.h"

namespace airtime {

void WheelEnhance::visitFields(FieldVisitor& f) {
  field(f, "car", car);
  field(f, "poppedRadius", poppedRadius);
  field(f, "poppedHeight", poppedHeight);
}

}  // namespace airtime
