// A level debugging aid on the vehicle: while the "Debug End Level" button (key T) is held it puts the
// vehicle 2 m above and 3 m short of the object named "EndLevel Trigger", and from then on holds the
// on-screen accelerator of the scene's control hub at full.
#pragma once

#include "input/control_script.h"
#include "platform/component.h"
#include "platform/node.h"

namespace airtime {

class Game : public Component {
 public:
  Ref<Node> endLevel;               // looked up at start
  Ref<ControlScript> controlScript;  // may be set in the scene; looked up with the key

  static constexpr const char* kDebugButton = "Debug End Level";

  void visitFields(FieldVisitor& f) override;
  void onStart() override;
  void onFrame() override;
};

}  // namespace airtime
