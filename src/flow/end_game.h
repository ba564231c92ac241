// Put on a level-end screen: when it goes away (the component is disabled or its object deactivated) the
// end-of-level ad placement runs, hosted by the scene's first active component, since a disabled component
// cannot run timed routines itself. Nothing happens while the scene is being torn down.
#pragma once

#include "platform/component.h"

namespace airtime {

class EndGame : public Component {
 public:
  void onDisable() override;
};

}  // namespace airtime
