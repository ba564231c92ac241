// Connects the scene's followers to the driven vehicle: whenever the control hub's vehicle appears or is
// replaced, every VehicleFollower component on the listed nodes (the chase camera, the display) is pointed at
// it and runs its start routine. Scenes whose hub creates the vehicle on its first frame need this; the hub
// itself only connects the offset follow camera.
#pragma once

#include <vector>

#include "input/control_hub.h"
#include "platform/component.h"
#include "platform/node.h"

namespace airtime {

class VehicleWatcher : public Component {
 public:
  // The hub whose vehicle is followed; the scene's first active hub when not set.
  Ref<ControlHub> hub;
  // Nodes carrying the followers.
  std::vector<Ref<Node>> followers;

  void visitFields(FieldVisitor& f) override;
  void onStart() override;
  // After the hub's frame hook, so a vehicle spawned this frame is followed before its first physics step.
  void onFrame() override;

 private:
  Ref<Node> followed_;
};

}  // namespace airtime
