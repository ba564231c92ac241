#include "game_components.h"

#include "camera/camera_script2.h"
#include "input/control_script.h"

namespace airtime {

void registerGameComponents(ComponentRegistry& registry) {
  registry.add<ControlScript>("ControlScript");
  registry.add<CameraScript2>("CameraScript2");
}

}  // namespace airtime
