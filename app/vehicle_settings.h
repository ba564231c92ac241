// `airtime run --set FIELD=VALUE`: vehicle fields set through the controller's field list before the vehicle
// starts, as a scene file would set them.
#pragma once

#include <string>
#include <vector>

#include "command_line.h"

namespace airtime {

class Node;

// Sets the fields on the vehicle controller of `vehicle` (a scene object or the template the control hub
// creates the vehicle from). Returns what is wrong in one line, or an empty text.
std::string applyVehicleSettings(Node& vehicle, const std::vector<FieldSetting>& settings);

}  // namespace airtime
