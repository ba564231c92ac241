// Pins its object to a world position: put there at start and put back in every frame it has moved.
#pragma once

#include "platform/component.h"
#include "platform/vector.h"

namespace airtime {

class FixedPosition : public Component {
 public:
  Vector3 position;  // world coordinates

  void visitFields(FieldVisitor& f) override;
  void onStart() override;
  void onFrame() override;
};

}  // namespace airtime
