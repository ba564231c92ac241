// Hides its own object whenever the tracked object is active (checked at creation and every frame).
#pragma once

#include "platform/component.h"
#include "platform/node.h"

namespace airtime {

class Hidden : public Component {
 public:
  Ref<Node> trackObject;

  void visitFields(FieldVisitor& f) override;
  void onCreate() override;
  void onFrame() override;

 private:
  void hideWhileTracked();
};

}  // namespace airtime
