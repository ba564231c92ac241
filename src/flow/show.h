// A camera switch volume: a trigger volume that hands the view to its own show camera while the level's chase
// camera has been switched off by someone else (the scene's state machine) and no other volume holds it, and
// gives it back in the first frame in which the chase camera is on again. Enter and exit of the volume reach
// it through the trigger forwarders on its node. Whether some volume holds the view is one flag for the whole
// process, kept through scene loads.
#pragma once

#include "platform/component.h"
#include "platform/render.h"
#include "platform/state_machine.h"

namespace airtime {

class Show : public Component {
 public:
  Ref<Camera> mainCamera;  // the level's chase camera
  Ref<Camera> camera;      // this volume's show camera
  Ref<TriggerEnterForwarder> enter;  // found on this node at start
  Ref<TriggerExitForwarder> exit;
  bool open = false;  // this volume's show camera is on
  static inline bool isOpen = false;  // some volume's show camera is on

  void visitFields(FieldVisitor& f) override;
  void onStart() override;
  void onFrame() override;
  void TriggerEvent(Collider& other);
  void TriggerEXit(Collider& other);
  void setCam();
};

}  // namespace airtime
