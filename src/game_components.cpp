#include "game_components.h"

#include "input/control_script.h"

namespace airtime {

void registerGameComponents(ComponentRegistry& registry) {
  registry.add<ControlScript>("ControlScript");
}

}  // namespace airtime
