// A diagnostic of the retained widgets: every frame it logs, for each element the last drawing laid out anew and
// then for each one it drew anew, "{0}引起{1}网格重建" ({0} causes a mesh rebuild of {1}) with the element's object
// name and the name of its canvas.
#pragma once

#include "platform/component.h"
#include "platform/gui.h"

namespace airtime {

class NewBehaviourScript final : public Component {
 public:
  // The UI's two rebuild queues, read-only, taken at creation.
  const UiRebuildQueues* queues = nullptr;

  void onCreate() override;
  void onFrame() override;
};

}  // namespace airtime
