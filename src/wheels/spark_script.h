// Carries a wheel's rim spark emitter; the wheel detaches its node at start and names itself the target.
#pragma once

#include "platform/component.h"
#include "platform/node.h"

namespace airtime {

class SparkScript : public Component {
 public:
  Ref<Node> target;  // the wheel whose sparks these are

  void visitFields(FieldVisitor& f) override;
  // Keeps the sparks where the wheel last threw them.
  void onFrame() override;
};

}  // namespace airtime
