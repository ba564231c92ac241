// --spawn, in every mode: the control hub's spawn point and heading, set once the scene has loaded and before
// its first frame, so the vehicle starts there (and the respawn button brings it back there).
#pragma once

#include <string>

#include "command_line.h"

namespace airtime {

class Engine;

// Empty, or why the active scene cannot take it (it has no control hub).
std::string applySpawn(Engine& engine, const Spawn& spawn);

}  // namespace airtime
