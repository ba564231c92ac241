#include "game_components.h"

#include "camera/camera_script2.h"
#include "input/control_script.h"
#include "input/control_script1.h"
#include "input/control_script2.h"
#include "input/etc_test.h"
#include "input/jockstick_direction_bool.h"

namespace airtime {

void registerGameComponents(ComponentRegistry& registry) {
  registry.add<ControlScript>("ControlScript");
  registry.add<ControlScript1>("ControlScript1");
  registry.add<ControlScript2>("ControlScript2");
  registry.add<JockstickDirectionBool>("JockstickDirectionBool");
  registry.add<ETCTest>("ETCTest");
  registry.add<CameraScript2>("CameraScript2");
}

}  // namespace airtime
