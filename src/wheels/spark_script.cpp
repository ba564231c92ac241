#include "wheels/spark_script.h"

namespace airtime {

void SparkScript::visitFields(FieldVisitor& f) { field(f, "target", target); }

}  // namespace airtime
