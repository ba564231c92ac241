// A diagnostic for the on-screen touch controls: logs the "Lean" and "Vertical" touch-pack axes every frame.
#pragma once

#include "platform/component.h"

namespace airtime {

class ETCTest : public Component {
 public:
  void onFrame() override;
};

}  // namespace airtime
