// Four direction flags of an on-screen stick, set and read by the scene's wiring.
#pragma once

#include "platform/component.h"

namespace airtime {

class JockstickDirectionBool : public Component {
 public:
  bool Up = false;
  bool Down = false;
  bool Left = false;
  bool Right = false;

  void visitFields(FieldVisitor& f) override {
    field(f, "Up", Up);
    field(f, "Down", Down);
    field(f, "Left", Left);
    field(f, "Right", Right);
  }
};

}  // namespace airtime
